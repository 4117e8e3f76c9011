// The main window's menu bar: File, Edit, Run, Tools and Help with their captions, shortcuts and
// separators, and what each item runs or leaves pending.

#include "comm/MdCommunication.h"
#include "comm/MdMain.h"
#include "platform/HelpTopics.h"
#include "platform/ProgramInfo.h"
#include "sequence/ShellFunctions.h"
#include "sequence/modSequenceManagement.h"
#include "ui/ProjectCommands.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// Fills the menu bar and connects each item's triggered signal to its work. Some items act at once
// through a lambda or a method of the window, while others only leave a named command with
// setPendingCommand. Items that are changed after they are built are kept in members. The two area
// items start without a caption and get one from setDocAndScriptVisibility and
// setSequenceVisibility, which write to them without a null check, so the menus must be built
// before either is called.
constexpr int32_t helpContentsTopic = HelpTopics::contents;

// The menu owns the new action, so callers need not delete it. Without a key the default empty
// sequence is set, which means no shortcut. The action is returned so that it can be connected in
// the same statement.
QAction *addItem(QMenu *menu, const char *objectName, const QString &text, const QKeySequence &key = {})
{
    QAction *action = menu->addAction(text);
    action->setObjectName(QLatin1String(objectName));
    action->setShortcut(key);
    return action;
}

// The menu bar owns the menu and shows its menus in the order they are added.
QMenu *addMenu(QMenuBar *bar, const char *objectName, const QString &title)
{
    QMenu *menu = bar->addMenu(title);
    menu->setObjectName(QLatin1String(objectName));
    return menu;
}

} // namespace

// The order of the calls is the order on the bar. The two updates come last, when the File menu
// has already set the members for its save and print items.
void frmMain::buildMenus()
{
    buildFileMenu();
    buildEditMenu();
    buildRunMenu();
    buildToolsMenu();
    buildHelpMenu();
    updateSaveEnabled();
    updatePrintEnabled();
}

void frmMain::buildFileMenu()
{
    QMenu *file = addMenu(menuBar(), "mnuFile", QStringLiteral("&File"));
    // The lambda uses nothing of the window, but passing this as the context ends the connection
    // when the window is destroyed.
    connect(addItem(file, "mnuFileNew", QStringLiteral("&New Project"), QKeySequence(Qt::CTRL | Qt::Key_N)),
        &QAction::triggered, this, [] { ProjectCommands::execProjectNew(); });
    connect(
        addItem(file, "mnuFileOpen", QStringLiteral("&Open Project..."), QKeySequence(Qt::CTRL | Qt::Key_O)),
        &QAction::triggered, this, [] { ProjectCommands::execOpenProjectDialog(QString(), false); });
    // Import and Open share one dialog function; the last argument, true here and false for Open,
    // tells them apart.
    connect(addItem(file, "mnuFileImport", QStringLiteral("Import Sequence List...")), &QAction::triggered,
        this, [] { ProjectCommands::execOpenProjectDialog(QString(), true); });
    file->addSeparator();
    // Kept in a member, unlike Save As, which stays out of reach once this method has returned.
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
    // The place of this call matters: entries appear in the order they are added, so whatever it
    // adds to this menu lies between the print items and Exit.
    buildRecentFilesMenu(*file);
    file->addSeparator();
    // Exit closes the window instead of ending the application directly, so it passes through the
    // same close event as the title bar's button, and that event can still be refused.
    connect(
        addItem(file, "mnuFileExit", QStringLiteral("E&xit")), &QAction::triggered, this, &QWidget::close);
}

void frmMain::buildEditMenu()
{
    QMenu *edit = addMenu(menuBar(), "mnuEdit", QStringLiteral("&Edit"));
    connect(addItem(edit, "mnuEditSendSeqList", QStringLiteral("Edit &Send Sequence List...")),
        &QAction::triggered, this, [this] {
            // The index is set before the command is left pending, so that whoever carries the
            // command out finds 0 and not a value from an earlier use. The receive list's item
            // keeps the same order with its own index.
            modSequenceManagement::sendEditorIndex = 0;
            setPendingCommand(QStringLiteral("EditSendSeq"));
        });
    connect(addItem(edit, "mnuEditReceiveSeqList", QStringLiteral("Edit &Receive Sequence List...")),
        &QAction::triggered, this, [this] {
            modSequenceManagement::receiveEditorIndex = 0;
            setPendingCommand(QStringLiteral("EditReceiveSeq"));
        });
    // Unlike the two editor items, the swap runs at once, inside the menu click.
    connect(addItem(edit, "mnuEditSwap", QStringLiteral("Swap Send and Receive Sequence List")),
        &QAction::triggered, this, [] { ProjectCommands::execSwapSequenceList(); });
    edit->addSeparator();
    // Ctrl+F and Ctrl+W are only named in the captions: the window's key preview takes both
    // anywhere in the window.
    connect(addItem(edit, "mnuEditFindSequence",
                QStringLiteral("&Find Sequence in Communication Window...      Ctrl+F")),
        &QAction::triggered, this, &frmMain::mnuEditFindSequence_Click);
    // The run of spaces only pushes the key's name to the right. No key sequence is passed, so the
    // action itself has no shortcut.
    connect(addItem(edit, "mnuEditClearCommunicationWindow",
                QStringLiteral("&Clear Communication Window                             Ctrl+W")),
        &QAction::triggered, this, &frmMain::mnuEditClearCommunicationWindow_Click);
}

void frmMain::buildRunMenu()
{
    QMenu *run = addMenu(menuBar(), "mnuRun", QStringLiteral("&Run"));
    // The communication object is looked up at each click and not kept from the time the menu was
    // built.
    connect(addItem(run, "mnuRunStart", QStringLiteral("St&art Communication"), QKeySequence(Qt::Key_F5)),
        &QAction::triggered, this, [] { MdCommunication::current().startCommunication(); });
    // Stopping goes through the window's own execUserStop, the method also called before project
    // settings are opened and before a dropped file is loaded.
    connect(addItem(run, "mnuRunStop", QStringLiteral("St&op Communication"), QKeySequence(Qt::Key_F6)),
        &QAction::triggered, this, &frmMain::execUserStop);
}

// Start and stop are separate items for logging, snapshot mode and the console. Nothing here greys
// out the one that does not apply, so both can be chosen at any time unless other code disables
// them.
void frmMain::buildToolsMenu()
{
    QMenu *tools = addMenu(menuBar(), "mnuTools", QStringLiteral("&Tools"));
    connect(addItem(tools, "mnuToolsStartLogging", QStringLiteral("Start Communication &Logging..."),
                QKeySequence(Qt::Key_F2)),
        &QAction::triggered, this, &frmMain::mnuToolsStartLogging_Click);
    connect(addItem(tools, "mnuToolsStopLogging", QStringLiteral("Stop Communication Lo&gging"),
                QKeySequence(Qt::Key_F3)),
        &QAction::triggered, this, &frmMain::mnuToolsStopLogging_Click);
    tools->addSeparator();
    connect(addItem(tools, "mnuToolsStartSnapshotMode", QStringLiteral("Start &Snapshot Mode")),
        &QAction::triggered, this, &frmMain::mnuToolsStartSnapshotMode_Click);
    connect(addItem(tools, "mnuToolsStopSnapshotMode", QStringLiteral("Stop S&napshot Mode")),
        &QAction::triggered, this, &frmMain::mnuToolsStopSnapshotMode_Click);
    tools->addSeparator();
    connect(addItem(tools, "mnuToolsConsoleOn", QStringLiteral("&Keyboard Console On"),
                QKeySequence(Qt::CTRL | Qt::Key_F5)),
        &QAction::triggered, this, &frmMain::mnuToolsConsoleOn_Click);
    connect(addItem(tools, "mnuToolsConsoleOff", QStringLiteral("Keyboard Console O&ff"),
                QKeySequence(Qt::CTRL | Qt::Key_F6)),
        &QAction::triggered, this, &frmMain::mnuToolsConsoleOff_Click);
    tools->addSeparator();
    // Their captions follow the state of their areas.
    m_mnuShowDocArea = addItem(tools, "mnuShowDocArea", QString(), QKeySequence(Qt::Key_F12));
    // The flag is read when the item is clicked, so the menu and the arrow button beside the area
    // always toggle from the same state.
    connect(m_mnuShowDocArea, &QAction::triggered, this,
        [this] { setDocAndScriptVisibility(!m_layout.docAreaVisible); });
    // Shift+F12 is the counterpart of plain F12 for the documentation area. The caption is empty
    // until setSequenceVisibility writes it.
    m_mnuShowSequenceArea
        = addItem(tools, "mnuShowSequenceArea", QString(), QKeySequence(Qt::SHIFT | Qt::Key_F12));
    connect(m_mnuShowSequenceArea, &QAction::triggered, this,
        [this] { setSequenceVisibility(!m_layout.sequenceListsVisible); });
    tools->addSeparator();
    // Project settings stop a running communication before the command is left pending. The two
    // options items below only set their command and leave the communication running.
    connect(addItem(tools, "mnuToolsProjectSettings", QStringLiteral("&Project Settings...")),
        &QAction::triggered, this, [this] {
            execUserStop();
            setPendingCommand(QStringLiteral("ProjectSettings"));
        });
    connect(addItem(tools, "mnuToolsOptions", QStringLiteral("&Options...")), &QAction::triggered, this,
        [this] { setPendingCommand(QStringLiteral("Options")); });
    tools->addSeparator();
    connect(addItem(tools, "mnuToolsExpertOptions", QStringLiteral("&Expert Options...")),
        &QAction::triggered, this, [this] { setPendingCommand(QStringLiteral("ExpOptions")); });
}

void frmMain::buildHelpMenu()
{
    QMenu *help = addMenu(menuBar(), "mnuHelp", QStringLiteral("&Help"));
    // The topic is a constant at namespace scope, so the lambda can use it without capturing it.
    connect(addItem(help, "mnuHelpContents", QStringLiteral("&Tessaline Help...")), &QAction::triggered, this,
        [] { MdMain::current().showHelp(MdMain::helpContext, helpContentsTopic); });
    connect(addItem(help, "mnuHelpWelcome", QStringLiteral("&Welcome Screen and Examples...")),
        &QAction::triggered, this, &frmMain::mnuHelpWelcome_Click);
    // The address is asked for at the click, not while the menu is being built.
    connect(addItem(help, "mnuHelpWebSupport", QStringLiteral("Web &Support -  FAQ and Troubleshooting")),
        &QAction::triggered, this, [] { Common_Function::shellOpen(ProgramInfo::supportWebAddress()); });
    connect(addItem(help, "mnuHelpMailSupport", QStringLiteral("&Contact E-Mail Support")),
        &QAction::triggered, this, [] { MdMain::current().mailToSupport(); });
    help->addSeparator();
    // Shown by the load.
    m_mnuHelpUpgrade = addItem(help, "mnuHelpUpgrade", QStringLiteral("&Upgrade to Tessaline Scripting"));
    // Hidden from the start, so the item does not appear unless something later makes it visible
    // through the member.
    m_mnuHelpUpgrade->setVisible(false);
    connect(m_mnuHelpUpgrade, &QAction::triggered, this,
        [] { Common_Function::shellOpen(QString::fromUtf8(ProgramInfo::upgradeWebAddress)); });
    // While the upgrade item is hidden, this separator and the one before it are neighbours; a
    // QMenu by default draws such a pair as one line, so no gap shows.
    help->addSeparator();
    connect(addItem(help, "mnuHelpNews", QStringLiteral("&News and Updates")), &QAction::triggered, this,
        [] { Common_Function::shellOpen(ProgramInfo::newsWebAddress()); });
    connect(addItem(help, "mnuHelpAbout", QStringLiteral("&About...")), &QAction::triggered, this,
        &frmMain::mnuHelpAbout_Click);
}
