// The Tools menu's modes: communication logging, snapshot mode and the keyboard console, from
// their menu items, keys, links and pending commands.

#include "comm/MdCommunication.h"
#include "display/CommDataRenderer.h"
#include "display/CommWindows.h"
#include "display/LogFiles.h"
#include "display/StartLogging.h"
#include "platform/HelpTopics.h"
#include "platform/MessageBoxService.h"
#include "sequence/modSequenceManagement.h"
#include "ui/frmMain.h"
#include "ui/frmSaveLogFileDlg.h"

#include <QTabBar>

namespace {

// Starts and stops logging, snapshot mode and the keyboard console; the flags of the last two live
// in the shared MdCommunication object. Both modes start communication themselves and count as on
// only if it then runs. setMainScreenDisplayStatus afterwards brings the window in line with the
// flags.
constexpr int32_t snapshotTriggerHelpTopic = HelpTopics::snapshotTriggerMissing;

// Some defined receive sequence is active and triggers the snapshot.
bool activeSnapshotTriggerDefined()
{
    using modSequenceManagement::receiveSeqList;
    // Only the first receiveSeqCount entries count, and none gives false.
    for (int16_t index = 0; index < modSequenceManagement::receiveSeqCount; ++index) {
        const ReceiveSequenceRecord &record = receiveSeqList[std::size_t(index)];
        // Both values must be set in the same record: an active sequence without a trigger and an
        // inactive one with a trigger do not add up to a match.
        if (record.active > 0 && record.snapshotTrigger > 0)
            return true;
    }
    return false;
}

} // namespace

void frmMain::registerToolCommands()
{
    m_commands.setHandler(QStringLiteral("LogStart"), [this] { mnuToolsStartLogging_Click(); });
    m_commands.setHandler(QStringLiteral("LogStop"), [this] { mnuToolsStopLogging_Click(); });
    m_commands.setHandler(QStringLiteral("SnapStart"), [this] { mnuToolsStartSnapshotMode_Click(); });
    m_commands.setHandler(QStringLiteral("SnapStop"), [this] { mnuToolsStopSnapshotMode_Click(); });
    m_commands.setHandler(QStringLiteral("ConsoleOn"), [this] { mnuToolsConsoleOn_Click(); });
    m_commands.setHandler(QStringLiteral("ConsoleOff"), [this] { mnuToolsConsoleOff_Click(); });
}

void frmMain::mnuToolsStartLogging_Click()
{
    MdLogFile::startLogging([this] { return frmSaveLogFileDlg::showLoggingDialog(this); });
    // The dialog held up this pass: the load monitor lets the next cycles go as grace cycles.
    MdCommunication::current().slowCycleCount = -4;
}

void frmMain::mnuToolsStopLogging_Click()
{
    LogFiles::current().stopLogging(false);
}

void frmMain::mnuToolsStartSnapshotMode_Click()
{
    MdCommunication &communication = MdCommunication::current();
    // When snapshot mode is already armed, a second start keeps the trigger state and the snapshot
    // windows and only refreshes the display.
    if (!communication.snapshotArmed) {
        // The check comes before any change, so a refusal leaves the communication and the earlier
        // snapshot as they were.
        if (!activeSnapshotTriggerDefined()) {
            MessageBoxRequest box;
            box.text = QStringLiteral("You must define and activate at least one Receive Sequence with the "
                                      "\"Trigger\" option enabled");
            box.icon = MsgBoxIcon::critical;
            box.title = windowTitle();
            box.helpTopic = snapshotTriggerHelpTopic;
            MessageBoxService::current().show(box);
            return;
        }
        // The old trigger flag and windows are cleared before the start, so that new data do not
        // meet the state of the previous snapshot.
        communication.snapshotTriggered = false;
        m_renderer.resetSnapshotWindows();
        communication.startCommunication();
        // The flag follows the state really reached: if the start failed, snapshot mode stays
        // unarmed and the console is not touched.
        communication.snapshotArmed = !communication.communicationStopped();
        // Snapshot mode and the keyboard console exclude each other.
        if (communication.snapshotArmed && communication.keyboardConsoleOn)
            mnuToolsConsoleOff_Click();
    }
    setMainScreenDisplayStatus();
}

void frmMain::mnuToolsStopSnapshotMode_Click()
{
    MdCommunication &communication = MdCommunication::current();
    if (!communication.snapshotArmed)
        return;
    // Only the two snapshot flags are cleared; no stop is requested.
    communication.snapshotTriggered = false;
    communication.snapshotArmed = false;
    setMainScreenDisplayStatus();
}

void frmMain::mnuToolsConsoleOn_Click()
{
    MdCommunication &communication = MdCommunication::current();
    communication.startCommunication();
    // A start that failed leaves the console off.
    communication.keyboardConsoleOn = !communication.communicationStopped();
    setMainScreenDisplayStatus();
    // Typing goes on where the data are shown.
    const QTabBar *tabs = m_commWindows->tsTabCommunication();
    const int shown = tabs->currentIndex();
    // QTabBar gives -1 when no tab is current, so the index is checked before it selects a window.
    // With the console off the focus stays where it is.
    if (!communication.keyboardConsoleOn || shown < 0 || shown >= tabs->count())
        return;
    QWidget *window = m_commWindows->rtfWin(shown);
    if (window->isVisible())
        window->setFocus();
}

void frmMain::mnuToolsConsoleOff_Click()
{
    // No earlier state is tested, so the call also works when the console is already off.
    // Communication is not stopped here.
    MdCommunication::current().keyboardConsoleOn = false;
    setMainScreenDisplayStatus();
}
