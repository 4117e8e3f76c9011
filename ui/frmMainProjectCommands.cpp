// The main window's File menu, Edit menu items of the sequence lists, and the pending commands
// of the project and the sequence editors.

#include "comm/MdCommunication.h"
#include "project/frmProjectSettings.h"
#include "sequence/modSequenceManagement.h"
#include "ui/ProjectCommands.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

QAction *addItem(QMenu *menu, const char *objectName, const QString &text, const QKeySequence &key = {})
{
    QAction *action = menu->addAction(text);
    action->setObjectName(QLatin1String(objectName));
    action->setShortcut(key);
    return action;
}

QMenu *addMenu(QMenuBar *bar, const char *objectName, const QString &title)
{
    QMenu *menu = bar->addMenu(title);
    menu->setObjectName(QLatin1String(objectName));
    return menu;
}

} // namespace

void frmMain::buildMenus()
{
    QMenu *file = addMenu(menuBar(), "mnuFile", QStringLiteral("&File"));
    connect(addItem(file, "mnuFileNew", QStringLiteral("&New Project"), QKeySequence(Qt::CTRL | Qt::Key_N)),
        &QAction::triggered, this, [] { ProjectCommands::execProjectNew(); });
    connect(
        addItem(file, "mnuFileOpen", QStringLiteral("&Open Project..."), QKeySequence(Qt::CTRL | Qt::Key_O)),
        &QAction::triggered, this, [] { ProjectCommands::execOpenProjectDialog(QString(), false); });
    connect(addItem(file, "mnuFileImport", QStringLiteral("Import Sequence List...")), &QAction::triggered,
        this, [] { ProjectCommands::execOpenProjectDialog(QString(), true); });
    file->addSeparator();
    m_mnuFileSave
        = addItem(file, "mnuFileSave", QStringLiteral("&Save Project"), QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(m_mnuFileSave, &QAction::triggered, this, [] { ProjectCommands::execSaveProject(); });
    connect(addItem(file, "mnuFileSaveAs", QStringLiteral("Save Project &As...")), &QAction::triggered, this,
        [] { ProjectCommands::execSaveProjectAs(); });
    file->addSeparator();
    m_mnuFilePrintProject = addItem(file, "mnuFilePrintProject", QStringLiteral("Print &Project..."));
    connect(m_mnuFilePrintProject, &QAction::triggered, this, &frmMain::mnuFilePrintProject_Click);
    m_mnuFilePrintCommunication = addItem(file, "mnuFilePrintCommunication",
        QStringLiteral("Print Communication..."), QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(
        m_mnuFilePrintCommunication, &QAction::triggered, this, &frmMain::mnuFilePrintCommunication_Click);
    updatePrintEnabled();
    buildRecentFilesMenu(*file);
    file->addSeparator();
    connect(
        addItem(file, "mnuFileExit", QStringLiteral("E&xit")), &QAction::triggered, this, &QWidget::close);

    QMenu *edit = addMenu(menuBar(), "mnuEdit", QStringLiteral("&Edit"));
    connect(addItem(edit, "mnuEditSendSeqList", QStringLiteral("Edit &Send Sequence List...")),
        &QAction::triggered, this, [this] {
            modSequenceManagement::sendEditorIndex = 0;
            setPendingCommand(QStringLiteral("EditSendSeq"));
        });
    connect(addItem(edit, "mnuEditReceiveSeqList", QStringLiteral("Edit &Receive Sequence List...")),
        &QAction::triggered, this, [this] {
            modSequenceManagement::receiveEditorIndex = 0;
            setPendingCommand(QStringLiteral("EditReceiveSeq"));
        });
    connect(addItem(edit, "mnuEditSwap", QStringLiteral("Swap Send and Receive Sequence List")),
        &QAction::triggered, this, [] { ProjectCommands::execSwapSequenceList(); });
    edit->addSeparator();
    // The communication windows take Ctrl+F themselves; the caption only names it.
    connect(addItem(edit, "mnuEditFindSequence",
                QStringLiteral("&Find Sequence in Communication Window...      Ctrl+F")),
        &QAction::triggered, this, &frmMain::mnuEditFindSequence_Click);
    updateSaveEnabled();
}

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
    if (communication.communicationStopped())
        frmProjectSettings::showProjectSettings(this, tabIndex);
    communication.setupCommChannelObjects();
    setMainScreenDisplayStatus();
}

void frmMain::setSequenceEditors(SequenceEditor editSend, SequenceEditor editReceive)
{
    m_editSendSequence = std::move(editSend);
    m_editReceiveSequence = std::move(editReceive);
}

void frmMain::updateSaveEnabled()
{
    if (m_mnuFileSave != nullptr)
        m_mnuFileSave->setEnabled(m_projectModified && MdCommunication::current().communicationStopped());
}
