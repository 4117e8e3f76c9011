// The main window's keys: its key table, seen before the focused control (MainWindowKeyPreview),
// and the keyboard console, which sends typed keys on channel 1 while it is on.

#include "comm/MdCommunication.h"
#include "display/CommWindows.h"
#include "platform/widgets/VirtualKey.h"
#include "sequence/ClSequence.h"
#include "ui/KeyPreview.h"
#include "ui/KeyboardConsole.h"
#include "ui/frmMain.h"

#include <QKeyEvent>

namespace {

bool consoleSends()
{
    const MdCommunication &communication = MdCommunication::current();
    return communication.keyboardConsoleOn && !communication.communicationStopped();
}

void sendConsoleCodes(const std::vector<int16_t> &codes)
{
    if (codes.empty())
        return;
    ClSequence sequence;
    for (const int16_t code : codes)
        sequence.appendCharacter(code);
    MdCommunication::current().sendSequenceDirect(sequence);
}

// The typed characters of a key that the key-down routine left; true when the console took
// them (also in Monitoring mode, where nothing is sent).
bool keyboardConsoleKeyPress(const QString &text, int16_t keyCode, int16_t shift)
{
    if (!consoleSends())
        return false;
    const std::vector<int16_t> codes = KeyboardConsole::keyPressCodes(text, keyCode, shift);
    sendConsoleCodes(codes);
    return !codes.empty();
}

} // namespace

bool frmMain::Form_KeyDown(const QKeyEvent &event)
{
    const VirtualKeyPress press = virtualKeyFromEvent(event);
    int16_t shift = press.modifiers;
    const KeyPreview::Action action
        = KeyPreview::keyDownAction(press.keyCode, shift, MdCommunication::current().userControlMode);
    switch (action.effect) {
    case KeyPreview::Effect::none:
        break;
    case KeyPreview::Effect::pendingCommand:
        setPendingCommand(action.command);
        break;
    case KeyPreview::Effect::toggleDocumentationArea:
        setDocAndScriptVisibility(!m_layout.docAreaVisible);
        break;
    case KeyPreview::Effect::nextCommWindow:
        m_commWindows->selectNextCommTab();
        break;
    }
    int16_t keyCode = action.consumed ? 0 : press.keyCode;
    keyboardConsoleKeyDown(keyCode, shift);
    if (action.consumed || (press.keyCode != 0 && keyCode == 0))
        return true;
    return keyboardConsoleKeyPress(event.text(), press.keyCode, shift);
}

void frmMain::keyboardConsoleKeyDown(int16_t &keyCode, int16_t &shift)
{
    if (consoleSends())
        sendConsoleCodes(
            KeyboardConsole::keyDownCodes(keyCode, shift, modShortcutManagement::controlCharShortcutTable()));
}
