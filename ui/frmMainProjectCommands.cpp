// The pending commands of the project and the sequence editors, and the project settings.

#include "comm/MdCommunication.h"
#include "project/frmProjectSettings.h"
#include "sequence/modSequenceManagement.h"
#include "ui/ProjectCommands.h"
#include "ui/frmMain.h"

// Maps command names to project actions, settings tabs and the sequence editors. The editor
// handlers read their callbacks when the command runs, so setSequenceEditors may be called after
// registration; without a callback the command only switches the documentation area.
void frmMain::registerProjectCommands()
{
    m_commands.setHandler(QStringLiteral("New"), [] { ProjectCommands::execProjectNew(); });
    m_commands.setHandler(
        QStringLiteral("Open"), [] { ProjectCommands::execOpenProjectDialog(QString(), false); });
    m_commands.setHandler(QStringLiteral("Save"), [] { ProjectCommands::execSaveProject(); });
    m_commands.setHandler(QStringLiteral("Print"), [this] { mnuFilePrintCommunication_Click(); });
    m_commands.setHandler(QStringLiteral("ProjectSettings"), [this] { showProjectSettings(1); });
    m_commands.setHandler(QStringLiteral("ProjectSettings2"), [this] { showProjectSettings(2); });
    m_commands.setHandler(QStringLiteral("ProjectSettings3"), [this] { showProjectSettings(3); });
    // The documentation area shows the project notes while an editor is open.
    m_commands.setHandler(QStringLiteral("EditSendSeq"), [this] {
        showSequenceDoc(-1, -1);
        if (m_editSendSequence)
            m_editSendSequence(modSequenceManagement::sendEditorIndex);
    });
    m_commands.setHandler(QStringLiteral("EditReceiveSeq"), [this] {
        showSequenceDoc(-1, -1);
        if (m_editReceiveSequence)
            m_editReceiveSequence(modSequenceManagement::receiveEditorIndex);
    });
}

void frmMain::showProjectSettings(int tabIndex)
{
    execUserStop();
    MdCommunication &communication = MdCommunication::current();
    // If communication still runs after the stop request, only the dialog is skipped; the channel
    // set-up and the display refresh below run in either case.
    if (communication.communicationStopped())
        frmProjectSettings::showProjectSettings(this, tabIndex);
    // The dialog's result is not read, so the channel objects are set up even when nothing was
    // changed.
    communication.setupCommChannelObjects();
    setMainScreenDisplayStatus();
}

void frmMain::setSequenceEditors(SequenceEditor editSend, SequenceEditor editReceive)
{
    // New callbacks replace earlier ones. An empty one is allowed, because the handlers test it
    // before the call.
    m_editSendSequence = std::move(editSend);
    m_editReceiveSequence = std::move(editReceive);
}

void frmMain::updateSaveEnabled()
{
    // Saving needs both a modified project and stopped communication.
    if (m_mnuFileSave != nullptr)
        m_mnuFileSave->setEnabled(m_projectModified && MdCommunication::current().communicationStopped());
}
