#pragma once

#include "sequence/modShortcutManagement.h"

#include <QString>
#include <cstdint>

// The control-character shortcut page of the options dialog: a working copy of the shortcut
// table, shown as a grid of the control characters 0 to 31 and the characters 127 to 255, in
// which the user gives a character a key combination (Ctrl or Alt, Shift may be added) and a
// control character a letter for the sequence editor. A key combination and an editor letter
// belong to one character at most: giving one to a character takes it from any other. The
// grid's rows: 0 the header, 1 to 32 the codes 0 to 31, 33 a separator, 34 to 162 the codes 127
// to 255. The window shows cellText() and asks the model what a double click or a key does.
// GUI thread only.
class ShortcutGridModel
{
public:
    static constexpr int rowCount = 163;
    static constexpr int columnCount = 6;
    static constexpr int separatorRow = 33;
    static constexpr int tooltipColumn = 3;
    static constexpr int editorColumn = 4;
    static constexpr int shortcutColumn = 5;

    // The row of a code of 0 to 31 or 127 to 255; any other code is an internal error.
    static int charCodeToRow(int code);
    // The code of a row; -1 for the header, the separator and rows outside the grid.
    static int rowToCharCode(int row);
    // "Shift+", "Ctrl+", "Alt+" as held, then the key's name; empty without Ctrl or Alt.
    static QString shortcutText(const modShortcutManagement::ShortcutEntry &entry);
    // The letter an editor-character key gives: A to Z, lower case unless Shift is held; -1
    // with Ctrl or for any other key.
    static int keyToEditorChar(int16_t keyCode, int16_t modifiers);

    // The working copy becomes a copy of table; no cell is being edited.
    void load(const modShortcutManagement::ShortcutTable &table);
    const modShortcutManagement::ShortcutTable &working() const { return m_working; }

    // The content of a cell; the cell being edited shows its prompt until the next refresh.
    QString cellText(int row, int column) const;
    bool cellHighlighted(int row, int column) const;
    // The tool tip over a cell: the character's description, and over the two editable
    // columns what a double click does there.
    static QString toolTip(int row, int column);

    // A double click on a cell: ends the highlight of a cell edited before, then starts editing
    // the editor or the shortcut cell of a character row. The editor cell of a character from
    // 127 on is refused with a message. True when an edit started.
    bool beginCellEdit(int row, int column);
    bool editing() const { return m_editedRow > 0 && m_editedColumn > 0; }
    int editedRow() const { return m_editedRow; }
    int editedColumn() const { return m_editedColumn; }

    // A key pressed while a cell is edited (virtual-key code and modifier bits). True when it
    // changed the grid; keys that make no shortcut or editor letter are ignored and the edit
    // goes on. Delete or Backspace clears the cell; in the shortcut column the edit then goes
    // on, so the next combination still goes to this row.
    bool keyDown(int16_t keyCode, int16_t modifiers);

    // Gives the row's character this key combination, taking it from any other character; a
    // control character without an editor letter also gets the key's letter when that is free.
    void assignShortcut(int row, int16_t keyCode, int16_t modifiers);
    // Gives the row's character the editor letter (empty: none). With force the letter is taken
    // from any other character; without, nothing changes while another character has it.
    void assignEditorChar(int row, const QString &letter, bool force);

private:
    void endEdit() { m_editedColumn = -1; }
    void refresh() { m_highlightRow = -1; }

    modShortcutManagement::ShortcutTable m_working;
    int m_editedRow = -1;
    int m_editedColumn = -1;
    int m_highlightRow = -1; // the edited cell shows its prompt
};
