// The communication windows' keys, mouse and clipboard commands.
#include "display/CommPopupMenu.h"
#include "display/CommWindowFind.h"
#include "display/CommWindowKeys.h"
#include "display/CommWindows.h"
#include "display/CommWindowsHost.h"
#include "platform/AnsiCodePage.h"
#include "platform/ClipboardService.h"
#include "platform/widgets/RtfTextDocument.h"
#include "platform/widgets/VirtualKey.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/ClSequence.h"
#include "sequence/MainWindowServices.h"
#include "sequence/SequenceClipboard.h"

#include <QAction>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextDocument>

namespace {

QString selectedText(const CommWindowView &view)
{
    return view.plainText(view.textCursor());
}

bool isDrag(const QEvent &event)
{
    switch (event.type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// A window takes no drops: the drag ends on it, refused, and goes to no control around it.
void refuseDrag(QEvent &event)
{
    auto &drag = static_cast<QDropEvent &>(event);
    if (event.type() == QEvent::DragEnter) {
        // An enter event left unaccepted would be offered to the parent widgets next. Accepting it
        // with an ignore action keeps the drag on this window and still refuses the data, so the
        // moves and the drop need only be ignored.
        drag.setDropAction(Qt::IgnoreAction);
        drag.accept();
    } else {
        drag.ignore();
    }
}

bool pastesByMiddleButton(const QEvent &event)
{
    return event.type() == QEvent::MouseButtonRelease
        && static_cast<const QMouseEvent &>(event).button() == Qt::MiddleButton;
}

// Window text as the sequence parser reads it: line breaks are the CR LF they stand for.
QString withCrLf(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

} // namespace

bool CommWindows::commWindowGetSelectedSequence(ClSequence &sequence) const
{
    // Cleared first, so that without a selection the caller gets an empty sequence and false, not
    // old content.
    sequence.clear();
    const CommWindowView &view = *selectedView();
    if (view.textCursor().hasSelection())
        sequence.parseText(
            view.representation(), withCrLf(selectedText(view)), ProgramSettings::maximumSequenceLen);
    return sequence.size() > 0;
}

bool CommWindows::findSequence(const ClSequence &pattern)
{
    CommWindowView &view = *selectedView();
    const auto findFrom = [&](int32_t start) {
        return CommWindowFind::findSequence(
            view.documentText(), view.softBreaks(), view.representation(), pattern, start);
    };
    // Behind the last match the search ends; from a place the user chose it goes on from the top.
    const bool behindMatch = m_foundWindow == selectedWindow() && m_findStartPosition == m_found.end();
    std::optional<CommWindowFind::Match> match = findFrom(m_findStartPosition);
    // With a match at 10 to 13 the next search starts at 13; finding nothing there it ends, as
    // behindMatch holds. After a click at 5 the position is 5, so a search without a result is
    // repeated from 0.
    if (!match && m_findStartPosition > 0 && !behindMatch)
        match = findFrom(0);
    if (!match) {
        // The next call searches from the top. The selection and m_found are left alone, so a
        // match selected earlier still counts as found text.
        m_findStartPosition = 0;
        return false;
    }
    QTextCursor selection(view.document());
    selection.setPosition(match->start);
    selection.setPosition(match->end(), QTextCursor::KeepAnchor);
    view.setTextCursor(selection);
    // Set here because eventFilter updates the position only on a key or mouse release, not when
    // code moves the cursor.
    m_findStartPosition = match->end();
    m_foundWindow = selectedWindow();
    m_found = *match;
    return true;
}

bool CommWindows::selectionIsFoundText() const
{
    const QTextCursor cursor = selectedView()->textCursor();
    // Found at 10 to 13 and then extended to 14, the selection is the user's own and the result is
    // false.
    return m_foundWindow == selectedWindow() && cursor.hasSelection()
        && cursor.selectionStart() == m_found.start && cursor.selectionEnd() == m_found.end();
}

void CommWindows::commWindowCopy()
{
    const CommWindowView &view = *selectedView();
    if (!view.textCursor().hasSelection())
        return;
    ClipboardService &clipboard = ClipboardService::current();
    clipboard.clear();
    clipboard.setText(selectedText(view), ClipboardFormat::plainText);
    clipboard.setText(AnsiCodePage::decode(view.selectionRtf(view.textCursor())), ClipboardFormat::richText);
    // Read back from the clipboard, so that clipboardText and the parsed sequence both come from
    // the text as the clipboard returns it, not from the window's version.
    const QString text = clipboard.text(ClipboardFormat::plainText);
    const int representation = view.representation();
    modSequenceManagement::clipboardSequence.parseText(
        representation, withCrLf(text), ProgramSettings::maximumSequenceLen);
    modSequenceManagement::setSequenceClipboard(representation);
    modSequenceManagement::clipboardText = text;
}

void CommWindows::commWindowCut()
{
    // commWindowCopy works while communication runs too, so without this test a refused cut would
    // still replace the clipboard's content.
    if (!m_host.commStopped())
        return;
    commWindowCopy();
    commWindowDelete();
}

void CommWindows::commWindowDelete()
{
    CommWindowView &view = *selectedView();
    if (m_host.commStopped() && view.textCursor().hasSelection())
        view.textCursor().removeSelectedText();
}

// While stopped, the clipboard goes into the window as text. While running with the keyboard
// console on, it is parsed in the window's representation and queued for sending; without the
// console nothing happens.
void CommWindows::commWindowPaste()
{
    ClipboardService &clipboard = ClipboardService::current();
    CommWindowView &view = *selectedView();
    if (m_host.commStopped()) {
        // Rich text keeps its own formats; plain text looks like a typed note.
        if (QTextDocument pasted; RtfTextDocument::fromClipboard(pasted)) {
            view.insertRichText(pasted);
        } else if (clipboard.hasFormat(ClipboardFormat::plainText)) {
            // Has to come before the insertion, which takes the window's current character format.
            commWindowApplyDefaultFormat();
            view.insertPlainText(clipboard.text(ClipboardFormat::plainText));
        }
    } else if (m_host.keyboardConsoleOn()) {
        ClSequence sequence;
        sequence.parseText(view.representation(), clipboard.text(ClipboardFormat::plainText),
            ProgramSettings::maximumSequenceLen);
        if (sequence.size() > 0)
            m_host.enqueueSendSequence(sequence);
    }
}

void CommWindows::commWindowSelectAll()
{
    selectedView()->selectAll();
}

void CommWindows::commWindowApplyDefaultFormat()
{
    selectedView()->setCurrentCharFormat(m_formats.colour[0]);
}

void CommWindows::updateCommPopupMenu(int representation)
{
    const CommPopupMenuState state
        = commPopupMenuState(!m_views[representation]->textCursor().hasSelection(), m_host.commStopped());
    m_popCut->setEnabled(state.cut);
    m_popCopy->setEnabled(state.copy);
    m_popPaste->setEnabled(state.paste);
    m_popDelete->setEnabled(state.del);
}

// Returns true when the key is used up and the window must not see it. The key is first tried as a
// window command, then passed to the keyboard console, and last dropped or left to the window. A
// keyCode of 0 means that it is already dealt with.
bool CommWindows::rtfWin_KeyDown(CommWindowView *view, QKeyEvent *event)
{
    const VirtualKeyPress key = virtualKeyFromEvent(*event);
    int16_t keyCode = key.keyCode;
    int16_t modifiers = key.modifiers;
    const bool running = !m_host.commStopped();
    updateCommPopupMenu(view->representation());
    if (view == selectedView()) {
        const CommWindowKeyAction action = commWindowKeyAction(keyCode, modifiers, running);
        switch (action) {
        case CommWindowKeyAction::none:
            break;
        case CommWindowKeyAction::cut:
            commWindowCut();
            break;
        case CommWindowKeyAction::copy:
            commWindowCopy();
            break;
        case CommWindowKeyAction::paste:
            commWindowPaste();
            break;
        case CommWindowKeyAction::selectAll:
            commWindowSelectAll();
            break;
        // Runs no command, yet differs from none: keyCode becomes 0 below, so the window does not
        // get the key.
        case CommWindowKeyAction::swallow:
            break;
        case CommWindowKeyAction::nextTab:
            selectNextCommTab();
            break;
        case CommWindowKeyAction::clean:
            MainWindowServices::current().setPendingCommand(QStringLiteral("Clean"));
            break;
        case CommWindowKeyAction::find:
            MainWindowServices::current().setPendingCommand(QStringLiteral("Find"));
            break;
        }
        if (action != CommWindowKeyAction::none)
            keyCode = 0;
    }
    keyCode = consoleKeyCode(keyCode, modifiers);
    MainWindowServices::current().keyboardConsoleKeyDown(keyCode, modifiers);
    // Without this return the window's own shortcuts would run as well, and a paste could insert
    // the text twice.
    if (keyCode == 0)
        return true;
    // While communication runs the window is read-only: typed characters are dropped.
    const QString typed = event->text();
    // A letter is dropped; an arrow key has no text and is left to the window. Codes 13 and 9 are
    // named because text below the space would slip past the first test.
    if (running)
        return !typed.isEmpty() && (typed.at(0) >= QLatin1Char(' ') || keyCode == 13 || keyCode == 9);
    // The window inserts the character after this handler returns false, so the format is set
    // beforehand.
    if (!typed.isEmpty() && typed.at(0) >= QLatin1Char(' '))
        commWindowApplyDefaultFormat();
    return false;
}

// Keys arrive at the view, mouse and drag events at its viewport, so both are compared. Returning
// true keeps an event from the control.
bool CommWindows::eventFilter(QObject *watched, QEvent *event)
{
    for (CommWindowView *view : m_views) {
        if (!view)
            break; // still being built
        if (watched == view && event->type() == QEvent::KeyPress)
            return rtfWin_KeyDown(view, static_cast<QKeyEvent *>(event));
        if ((watched == view && event->type() == QEvent::KeyRelease)
            || (watched == view->viewport() && event->type() == QEvent::MouseButtonRelease)) {
            // The start of the selection and not the caret: after selecting 10 to 13 the search
            // begins at 10 and can find the selected text itself.
            m_findStartPosition = view->textCursor().selectionStart();
            updateCommPopupMenu(view->representation());
        }
        if (watched != view->viewport())
            continue;
        if (event->type() == QEvent::MouseButtonPress
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            MainWindowServices::current().showSequenceDoc(-1, -1);
        if (isDrag(*event)) {
            refuseDrag(*event);
            return true;
        }
        // While communication runs the window takes no text by the middle button.
        if (!m_host.commStopped() && pastesByMiddleButton(*event))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}
