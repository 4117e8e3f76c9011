/*
 * Limits what the user can add to a plain-text box. Keys, input-method text and pasted or dropped
 * text each arrive through their own override, and all three measure against room(), where a line
 * break costs two characters. Text set by the program skips the limit, so room() can be negative;
 * nothing more then goes in until enough is deleted or selected.
 */
#include "platform/widgets/MaxLengthTextEdit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

namespace {

// toPlainText() breaks lines with a line feed, but a cursor's selectedText() uses the paragraph
// separator, and room() measures both.
bool isLineBreak(QChar character)
{
    return character == u'\n' || character == QChar::ParagraphSeparator;
}

// The length of text stored with CR LF line breaks.
int storedLength(const QString &text)
{
    int length = 0;
    for (const QChar character : text)
        length += isLineBreak(character) ? 2 : 1;
    return length;
}

QString withLineFeeds(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The characters a key press types into the box, as the box's own handling inserts them;
// empty for a key that edits, moves or runs a shortcut.
QString typedText(const QKeyEvent &event)
{
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        return QStringLiteral("\n");
    const QString text = event.text();
    const Qt::KeyboardModifiers commands = event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (text.isEmpty() || commands != Qt::NoModifier)
        return QString();
    return text.at(0).isPrint() || text.at(0) == u'\t' ? text : QString();
}

} // namespace

MaxLengthTextEdit::MaxLengthTextEdit(int maxLength, QWidget *parent)
    : QPlainTextEdit(parent)
    , m_maxLength(maxLength)
{
}

QString MaxLengthTextEdit::text() const
{
    return toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

void MaxLengthTextEdit::setText(const QString &text)
{
    setPlainText(withLineFeeds(text));
}

void MaxLengthTextEdit::keyPressEvent(QKeyEvent *event)
{
    const QString typed = typedText(*event);
    // With one character of room left a letter still goes in, but Enter, which needs two, does
    // not.
    if (!isReadOnly() && !typed.isEmpty() && storedLength(typed) > room()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MaxLengthTextEdit::inputMethodEvent(QInputMethodEvent *event)
{
    const QString commit = fitting(event->commitString());
    if (commit.size() == event->commitString().size()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // The commit string is not a constructor argument, so it is set afterwards, with the
    // replacement range kept.
    QInputMethodEvent fitted(event->preeditString(), event->attributes());
    fitted.setCommitString(commit, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&fitted);
}

void MaxLengthTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (source->hasText())
        insertPlainText(fitting(withLineFeeds(source->text())));
}

int MaxLengthTextEdit::room() const
{
    // With a limit of 10, "ab", a break and "cd" take 6; selecting "b", the break and "c" frees 4,
    // leaving room for 8.
    return m_maxLength - storedLength(toPlainText()) + storedLength(textCursor().selectedText());
}

QString MaxLengthTextEdit::fitting(const QString &text) const
{
    int left = room();
    qsizetype count = 0;
    for (const QChar character : text) {
        left -= isLineBreak(character) ? 2 : 1;
        if (left < 0)
            break;
        ++count;
    }
    return text.left(count);
}
