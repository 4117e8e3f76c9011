/*
 * Shows the text of one representation and moves pending buffer text into it. A flush trims the
 * front, converts and inserts the new text at the end, then places the caret and, where there is a
 * mark, the selection. Soft breaks are remembered as the user state of the block behind them;
 * plain text and RTF taken from a selection leave those breaks out, while documentText keeps them
 * so that its positions match the window's.
 */
#include "display/CommWindowView.h"

#include "display/CommWindowBuffer.h"
#include "display/CommWindowText.h"
#include "platform/widgets/RtfTextDocument.h"

#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <algorithm>

CommWindowView::CommWindowView(int representation, QWidget *parent)
    : QPlainTextEdit(parent)
    , m_representation(representation)
{
    setObjectName(QStringLiteral("rtfWin_%1").arg(representation));
    setUndoRedoEnabled(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

int32_t CommWindowView::textLength() const
{
    // A document counts a closing paragraph separator that is no text, so an empty window gives 0.
    return document()->characterCount() - 1;
}

QString CommWindowView::windowText() const
{
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    return plainText(all);
}

QString CommWindowView::documentText() const
{
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

std::vector<int32_t> CommWindowView::softBreaks() const
{
    std::vector<int32_t> positions;
    // The first block has no break before it, so the walk starts at the second. A block at 1025
    // stands for a soft break at 1024.
    for (QTextBlock block = document()->begin().next(); block.isValid(); block = block.next()) {
        if (block.userState() == continuedLine)
            positions.push_back(block.position() - 1);
    }
    return positions;
}

QByteArray CommWindowView::selectionRtf(const QTextCursor &selection) const
{
    QTextDocument copy;
    copy.setDefaultFont(font());
    QTextCursor(&copy).insertFragment(QTextDocumentFragment(selection));
    // The copy has a block for each the selection spans; those that continue a line after a
    // soft break are joined to the block before them again, from the last on.
    std::vector<int> continued;
    // Block 0 of the copy matches the block the selection starts in, so counting from there gives
    // the block numbers in the copy.
    const QTextBlock last = document()->findBlock(selection.selectionEnd());
    int number = 0;
    for (QTextBlock block = document()->findBlock(selection.selectionStart());
         block.isValid() && block != last;) {
        block = block.next();
        ++number;
        if (block.userState() == continuedLine)
            continued.push_back(number);
    }
    // Joining a block lowers the numbers of those behind it; going backwards keeps the numbers
    // still to come valid.
    for (auto joined = continued.rbegin(); joined != continued.rend(); ++joined)
        QTextCursor(copy.findBlockByNumber(*joined)).deletePreviousChar();
    return RtfTextDocument::toRtf(copy);
}

void CommWindowView::insertRichText(QTextDocument &text)
{
    const QString lineSeparator(QChar::LineSeparator);
    // The found separator is selected, so the new block replaces it.
    for (QTextCursor found = text.find(lineSeparator); !found.isNull();
         found = text.find(lineSeparator, found))
        found.insertBlock();
    QTextCursor cursor = textCursor();
    cursor.insertFragment(QTextDocumentFragment(&text));
    setTextCursor(cursor);
}

QString CommWindowView::plainText(const QTextCursor &selection) const
{
    // Raw text keeps every character as it is (a plain-text copy would turn the code page's
    // no-break space into a blank) and has one paragraph separator per block boundary it spans.
    const QString text = QTextDocumentFragment(selection).toRawText();
    QString out;
    out.reserve(text.size());
    // Kept in step with the separators: this is the block that begins behind the next one met.
    QTextBlock next = document()->findBlock(selection.selectionStart()).next();
    for (const QChar c : text) {
        if (c == QChar::ParagraphSeparator) {
            const bool soft = next.isValid() && next.userState() == continuedLine;
            next = next.next();
            if (!soft)
                out.append(QLatin1Char('\n'));
        } else {
            out.append(c);
        }
    }
    return out;
}

bool CommWindowView::flushPending(
    CommWindowBuffer &buffer, const CommWindowFormats &formats, bool holdBack, bool snapshotArmed)
{
    const bool pending = buffer.length() > 0;
    const bool visible = isVisible();
    if (pending && !holdBack) {
        setUpdatesEnabled(false);
        QTextCursor edit(document());
        edit.beginEditBlock();
        // Trimmed before inserting, because insertPending takes the window's length as the place
        // of the new text and of the mark. With 3000 pending bytes, 125000 characters may stay.
        trimWindowControl(buffer.snapshot(), textLimit - buffer.length());
        insertPending(buffer, formats);
        // Positions are set, not moved to: a move lays out the line it starts from.
        edit.setPosition(textLength());
        edit.endEditBlock();
        buffer.clear();
        // Placing the caret lays out its line; a hidden window does that once it is shown.
        if (visible)
            setTextCursor(edit);
        m_caretToEnd = !visible;
        setUpdatesEnabled(true);
    }
    // A mark still in the buffer belongs to text the window does not show yet.
    if (buffer.snapshot().hasMark() && buffer.snapshot().inWindow && visible)
        restoreWindowSelection(buffer.snapshot(), snapshotArmed);
    return pending;
}

void CommWindowView::showEvent(QShowEvent *event)
{
    // Catches up on the caret that a flush left unplaced while the window was hidden.
    if (m_caretToEnd) {
        moveCursor(QTextCursor::End);
        m_caretToEnd = false;
    }
    QPlainTextEdit::showEvent(event);
}

void CommWindowView::mousePressEvent(QMouseEvent *event)
{
    const QTextCursor selection = textCursor();
    if (event->button() == Qt::LeftButton && !event->modifiers().testFlag(Qt::ShiftModifier)
        && selection.hasSelection()) {
        // Setting the caret drops the selection, so the base class finds nothing to drag. With
        // Shift held the press extends the selection and goes through unchanged.
        const int at = cursorForPosition(event->position().toPoint()).position();
        if (at >= selection.selectionStart() && at <= selection.selectionEnd())
            setTextCursor(cursorForPosition(event->position().toPoint()));
    }
    QPlainTextEdit::mousePressEvent(event);
}

void CommWindowView::trimWindowControl(SnapshotWindowState &mark, int32_t room)
{
    // Negative when the pending text alone exceeds the limit; 0 then empties the window.
    room = std::max(room, 0);
    const int32_t length = textLength();
    if (room >= length)
        return;
    // With room for 125000 and 127000 characters present, 2000 go plus trimMargin, so that the
    // next passes need not trim each time.
    const int32_t removed = length - std::max(room - CommWindowBuffer::trimMargin, 0);
    QTextCursor front(document());
    front.setPosition(removed, QTextCursor::KeepAnchor);
    front.removeSelectedText();
    // A mark not yet in the window counts in the buffer and must not move with the window's text.
    if (mark.inWindow)
        mark.shiftSelectionMark(removed);
}

void CommWindowView::insertPending(CommWindowBuffer &buffer, const CommWindowFormats &formats)
{
    SnapshotWindowState &mark = buffer.snapshot();
    // Only a mark still in buffer positions is converted; one already in the window would be moved
    // twice.
    const bool carryMark = mark.hasMark() && !mark.inWindow;
    CommWindowText::Options options;
    options.formFeedBreaks = !formats.plainText;
    options.mark = carryMark ? mark.markStart : -1;
    // A block's length includes its separator. Passing the count on lets a line that grows over
    // several passes still break at the limit.
    options.lineLength = document()->lastBlock().length() - 1;
    options.breakAtBlank = m_representation != 0;
    const CommWindowText text = CommWindowText::convert(
        buffer.text(), formats.plainText ? nullptr : buffer.colours(), buffer.length(), options);
    const int32_t start = textLength();
    QTextCursor cursor(document());
    cursor.setPosition(start);
    if (formats.plainText) {
        cursor.insertText(text.text, formats.plain);
    } else {
        // Each run goes in once in its own colour, behind the text before it: colouring runs
        // afterwards would split the document's fragments at every run.
        int32_t runStart = 0;
        // The index picks one of three formats, so the colours must be '0' to '2'.
        for (const CommWindowText::Run &run : text.runs) {
            cursor.insertText(text.text.mid(runStart, run.end - runStart), formats.colour[run.colourIndex]);
            runStart = run.end;
        }
    }
    // The block behind a break starts one position after it: with start 500 and a break at 1024,
    // at 1525.
    for (const int32_t softBreak : text.softBreaks)
        document()->findBlock(start + softBreak + 1).setUserState(continuedLine);
    if (carryMark && text.markPosition >= 0) {
        mark.markStart = start + text.markPosition;
        mark.inWindow = true;
    }
}

void CommWindowView::restoreWindowSelection(SnapshotWindowState &mark, bool snapshotArmed)
{
    const int32_t last = textLength();
    QTextCursor selection(document());
    // Qt refuses a position beyond the end and leaves the cursor where it was, so both ends are
    // clamped.
    selection.setPosition(std::min(mark.markStart, last));
    selection.setPosition(std::min(mark.markStart + mark.markLength, last), QTextCursor::KeepAnchor);
    setTextCursor(selection);
    if (!snapshotArmed) {
        mark.markStart = 0;
        mark.markLength = 0;
        mark.inWindow = false;
    }
}
