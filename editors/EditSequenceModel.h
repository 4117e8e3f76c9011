#pragma once

#include "sequence/SequenceElement.h"
#include "sequence/modShortcutManagement.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

// The sequence editor control without its widget: the elements, the caret and selection, and
// every rule of entry, deletion, clipboard and undo that EditSequence describes at its top. The
// widget turns keys and clicks into these calls and draws tokens(); tests call them directly.
// A refused input beeps (Beeper). GUI thread only.
class EditSequenceModel
{
public:
    // What a token shows, for its colour.
    enum class Role { data, controlCharacter, wildcard, functionCharacter, matchOperator, operand };

    struct Token
    {
        QString text;
        Role role = Role::data;
        bool open = false; // a number still being typed
    };

    EditSequenceModel();

    // --- Configuration ---------------------------------------------------------------------
    // Elements stay; an open number is closed and a pending escape dropped.
    void setEditMode(int32_t representation);
    int32_t editMode() const { return m_editMode; }
    // The symbols of the special characters that may be typed or pasted; an "R" in front marks
    // a receive sequence, where "&" is a minimum gap rather than a delay.
    void setSpecialCharactersAllowed(const QString &text);
    const QString &specialCharactersAllowed() const { return m_allowedText; }
    bool receiveSide() const { return m_receiveSide; }
    // Longest sequence that typing and pasting may build (at least 1). A sequence set that is
    // longer already is kept whole: it may be changed and shortened, never lengthened.
    void setMaxSequenceLength(int32_t maximum);
    int32_t maxSequenceLength() const { return m_maxLength; }
    // Data bytes only, whatever specialCharactersAllowed says (values of wildcards).
    void setDataOnly(bool dataOnly) { m_dataOnly = dataOnly; }
    // The shortcut text form of modShortcutManagement: key combinations and editor letters.
    void setShortcuts(const QString &text);
    const modShortcutManagement::ShortcutTable &shortcuts() const { return m_shortcuts; }

    // --- Content ---------------------------------------------------------------------------
    const std::vector<SequenceElement> &elements() const { return m_elements; }
    int32_t size() const { return static_cast<int32_t>(m_elements.size()); }
    // Replaces the content by the entries up to the first -1; caret at the end, no history.
    void setElements(std::span<const SequenceElement> elements);
    void clear() { setElements({}); }
    // Counts every change of the elements; the widget compares it to report changes.
    uint64_t revision() const { return m_revision; }

    // --- Caret and selection ---------------------------------------------------------------
    // The caret stands between elements (0 to size()), never inside a special character's
    // group, except in front of an operand that the next typed byte replaces.
    int32_t caret() const { return m_caret; }
    int32_t selectionStart() const { return std::min(m_anchor, m_caret); }
    int32_t selectionEnd() const { return std::max(m_anchor, m_caret); }
    bool hasSelection() const { return m_anchor != m_caret; }
    // Places the caret at position (held in 0..size()); select keeps the anchor.
    void moveCaret(int32_t position, bool select);
    // Places the caret in front of the element at index: for an operand, ready to replace it.
    void placeAtElement(int32_t index, bool select);
    void moveLeft(bool select);
    void moveRight(bool select);
    void selectAll();
    // Ends a number being typed and a pending escape (focus lost, caret moved by a click).
    void finishEntry();

    // --- Entry -----------------------------------------------------------------------------
    // One typed character, as the representation reads it.
    void typeCharacter(QChar character);
    // A control-character shortcut: inserts the byte code.
    void insertByte(int16_t code);
    // The element of a control character's editor letter, or -1.
    int16_t editorLetterCode(QChar letter) const;
    void backspace();
    void deleteForward();

    // --- Clipboard (its own, exchanged with the program's) ----------------------------------
    void copy();
    void cut();
    void paste();
    void setClipboard(const QString &text, std::span<const SequenceElement> elements);
    const QString &clipboardText() const { return m_clipboardText; }
    const std::vector<SequenceElement> &clipboardElements() const { return m_clipboardElements; }

    // --- Undo ------------------------------------------------------------------------------
    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    void undo();
    void redo();

    // --- Display ---------------------------------------------------------------------------
    // One token per element, in the edit mode.
    std::vector<Token> tokens() const;
    // A backslash typed in ASCII waits for its letter or symbol.
    bool escapePending() const { return m_escapePending; }
    // The element whose digits are being typed, or -1.
    int32_t openElement() const { return m_open; }
    // Index of the special character whose operand the element at index is; -1 for none.
    int32_t operandOwner(int32_t index) const;

private:
    struct Snapshot
    {
        std::vector<SequenceElement> elements;
        int32_t caret = 0;
    };

    // The most elements an edit may leave: the maximum, or the present size when that is more.
    int32_t lengthLimit() const;
    // The group of a special character with its operands starting at start, its end (exclusive).
    int32_t groupEnd(int32_t start) const;
    // The start of the group holding index (index itself when none holds it).
    int32_t groupStart(int32_t index) const;
    int32_t snapToGroup(int32_t position) const;

    void typeDigit(int32_t digit);
    void typeSeparator();
    void typeSpecial(SequenceElement special);
    void typeAsciiCharacter(QChar character);
    void typeEscaped(QChar character);
    // Inserts a whole group (a byte, or a special character and its zero operands) at the caret,
    // replacing the selection; beeps when it does not fit.
    bool insertGroup(std::vector<SequenceElement> group, bool openNumber);
    // Writes a byte over the operand the caret is in front of.
    void replaceOperand(SequenceElement value, bool openNumber);
    void closeNumber();
    void removeRange(int32_t begin, int32_t end);
    bool isAllowedSpecial(QChar symbol) const;
    bool fillingOperand() const { return m_caret < size() && operandOwner(m_caret) >= 0; }
    void remember();
    void restore(Snapshot &snapshot);
    // Undo and redo: the latest snapshot of from comes back, the present goes onto to.
    void stepThroughHistory(std::vector<Snapshot> &from, std::vector<Snapshot> &to);
    void changed() { ++m_revision; }
    static void refuse();

    std::vector<SequenceElement> m_elements;
    int32_t m_caret = 0;
    int32_t m_anchor = 0;
    int32_t m_open = -1;
    QString m_openDigits;
    bool m_escapePending = false;

    int32_t m_editMode = 0;
    QString m_allowedText;
    QString m_allowed;
    bool m_receiveSide = false;
    bool m_dataOnly = false;
    int32_t m_maxLength = 1024;
    modShortcutManagement::ShortcutTable m_shortcuts;

    QString m_clipboardText;
    std::vector<SequenceElement> m_clipboardElements;
    std::vector<Snapshot> m_undo;
    std::vector<Snapshot> m_redo;
    uint64_t m_revision = 0;
};
