#pragma once

#include "editors/EditSequenceModel.h"
#include "sequence/ClSequence.h"
#include "sequence/SequenceClipboard.h"

#include <QAbstractScrollArea>
#include <QRect>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class QMenu;

// The sequence editor control: edits one sequence as a row of tokens, one per element, in one
// of the four representations.
//
// Showing. Every element is a token in the edit mode: ASCII shows a byte as its character
// (control characters as "<CR>", invisible ones as "<A0>") and a special character as "<?>";
// HEX, Decimal and Binary show fixed-width numbers, a special character as its symbol repeated
// ("??", "&&&"). Tokens wrap at the right edge. Switching the edit mode at any time shows the
// same elements anew; nothing is lost. With colour mode 0 wildcards are blue, function
// characters red, match operators ("^", "~") purple, operands brown and, in ASCII, control
// characters teal; special characters are bold. Colour mode 1 keeps the text colour and only
// the bold.
//
// Typing. In HEX, Decimal and Binary a byte is typed as its digits: the number closes by itself
// at its full width (2, 3 or 8 digits) or at a blank, ",", ";", ":", ".", "-" or "_", so "4142"
// and "41 42" both give 41h 42h; a digit that would take a Decimal number past 255 is refused.
// A special character is typed as its symbol ("?", "#", "&", "%", "!", "^", "~"), if the host
// allows it. In ASCII every character is one byte of its Windows-1252 code; a backslash starts
// an escape: "\\" is the backslash itself, "\" and a symbol the special character, "\" and a
// control character's editor letter that character ("\r", "\n" by default). In every mode a
// control-character shortcut (by default Ctrl+Enter for CR, Ctrl+Shift+Enter for LF) inserts
// its character. A refused key beeps.
//
// Operands. A special character that takes operands ("&" delay or gap, "!" line control, "~"
// and "^") is inserted with them as zeros, and the caret waits in front of the first one: the
// next bytes typed replace them. Clicking an operand puts the caret in front of it to replace
// it. The caret otherwise never stands inside such a group; Left, Right, Backspace, Delete and
// selections move over or remove the whole group.
//
// Editing keys. Left and Right (with Shift to select), Home and End, Ctrl+A selects all,
// Backspace (also takes back the last digit of a number being typed) and Delete. The host
// decides the longest sequence; what would make it longer is refused. A longer sequence handed in
// (from a project file) is shown whole and may be changed and shortened, never lengthened.
//
// Clipboard. Ctrl+C / Ctrl+Insert, Ctrl+X / Shift+Delete and Ctrl+V / Shift+Insert, also in
// the context menu. Copying puts the selection's text in the edit mode on the system clipboard
// and keeps the elements in the control's own clipboard; pasting that same text brings back the
// elements, special characters included; any other text is read in the edit mode. Special
// characters the host does not allow are dropped and a paste is cut to fit the length. The host
// hands its clipboard over with setClipboard and takes it back with getClipboard.
//
// Undo. Ctrl+Z takes back the last change (a number typed digit by digit is one change), Ctrl+Y
// or Ctrl+Shift+Z does it again; setSequence and clearSequence start a fresh history.
//
// Styles: 2 is the sequence editor; 1 enters the value of wildcards, data bytes only, whatever
// specialCharactersAllowed says. Enter and Escape are left to the host's window (an Escape
// first drops a pending backslash).
//
// GUI thread only.
class EditSequence final : public QAbstractScrollArea, public EditSequenceClipboard
{
    Q_OBJECT

public:
    explicit EditSequence(QWidget *parent = nullptr);

    void setSpecialCharactersAllowed(const QString &symbols);
    QString specialCharactersAllowed() const { return m_model.specialCharactersAllowed(); }
    void setMaxSequenceLength(int16_t maximum);
    int16_t maxSequenceLength() const { return static_cast<int16_t>(m_model.maxSequenceLength()); }
    void setEditorStyle(int32_t style);
    int32_t editorStyle() const { return m_editorStyle; }
    // A SequenceRepresentation; the elements stay.
    void setEditMode(int16_t representation);
    int16_t editMode() const { return static_cast<int16_t>(m_model.editMode()); }
    void setCharacterColorMode(int16_t mode);
    int16_t characterColorMode() const { return m_colorMode; }
    int16_t sequenceLength() const { return static_cast<int16_t>(m_model.size()); }

    // Elements up to the first -1; the caret goes behind the last.
    void setSequence(std::span<const SequenceElement> elements);
    // The elements followed by -1.
    void getSequence(std::vector<SequenceElement> &elements) const;
    // The elements as a sequence of their own.
    ClSequence sequence() const;
    // Empties the control; reports sequenceChanged even when it was empty.
    void clearSequence();
    void setShortcuts(const QString &text);
    void setClipboard(QString &text, std::span<const SequenceElement> elements) override;
    void getClipboard(QString &text, std::vector<SequenceElement> &elements) override;
    // Takes the focus; with a position the caret goes there.
    void focusEditor(std::optional<int32_t> position = std::nullopt);

    const EditSequenceModel &model() const { return m_model; }

signals:
    // After every change of the elements.
    void sequenceChanged();
    // The caret's 0-based position, after it moved or the elements changed.
    void cursorMoved(int32_t position);
    void focusLost();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    QSize sizeHint() const override;

private:
    // One drawn item: an element's token, or the pending backslash (element -1).
    struct Item
    {
        int32_t element;
        QRect rect;
    };

    // Runs an operation of the model and reports what it changed.
    template <class Operation> void edit(Operation operation);
    bool handleCommandKey(QKeyEvent &event);
    bool isOwnKey(QKeyEvent &event) const;
    void layoutTokens();
    int32_t boundaryAt(QPoint point, int32_t &elementHit) const;
    QRect caretRect() const;
    QColor colorOf(EditSequenceModel::Role role) const;
    void ensureCaretVisible();
    void buildMenu();

    EditSequenceModel m_model;
    std::vector<EditSequenceModel::Token> m_tokens;
    std::vector<Item> m_items;
    int m_rowHeight = 0;
    int m_contentHeight = 0;
    int32_t m_editorStyle = 2;
    int16_t m_colorMode = 0;
    QMenu *m_menu = nullptr;
};
