#pragma once

#include <QPlainTextEdit>

// A multi-line plain-text box that takes at most maxLength characters from the user, a line
// break counting as the two characters of CR LF, the form the text is stored in: a key that
// would go beyond does nothing, and of a paste, a drop or an input-method text only what fits
// is inserted. Text the program sets is taken whole. GUI thread only.
class MaxLengthTextEdit final : public QPlainTextEdit
{
public:
    MaxLengthTextEdit(int maxLength, QWidget *parent);

    // The text with CR LF line breaks.
    QString text() const;
    // Takes text with CR LF or LF line breaks, however long.
    void setText(const QString &text);
    int maxLength() const { return m_maxLength; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // What the user may still add, the selection (which an insertion replaces) counting as free.
    int room() const;
    // The longest beginning of text that fits into the room.
    QString fitting(const QString &text) const;

    int m_maxLength;
};
