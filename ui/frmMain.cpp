#include "ui/frmMain.h"

#include "comm/CommDisplay.h"
#include "comm/MdCommunication.h"
#include "comm/MdMain.h"
#include "display/CommWindows.h"
#include "display/LogFiles.h"
#include "project/UserSettings.h"
#include "project/settings/ProgramSettings.h"
#include "project/settings/SettingsStore.h"
#include "sequence/modSequenceManagement.h"
#include "ui/ClientArea.h"
#include "ui/MainWindowCommHost.h"
#include "ui/MainWindowKeyPreview.h"
#include "ui/ProjectCommands.h"
#include "ui/ReceiveSeqList.h"
#include "ui/SendSeqList.h"
#include "ui/SequenceListColumn.h"
#include "ui/SequenceListPanes.h"
#include "ui/WindowPlacement.h"
#include "ui/frmFind.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QSessionManager>
#include <QTabBar>
#include <QToolButton>
#include <QWindow>
#include <vector>

frmMain::frmMain(CommDataRenderer &renderer, QWidget *parent)
    : QMainWindow(parent)
    , m_commHost(std::make_unique<MainWindowCommHost>(*this))
    , m_renderer(renderer)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tessaline"));
    // The client area holds every control; the window places them itself.
    m_clientArea = new ClientArea(this);
    m_clientArea->setObjectName(QStringLiteral("picClientArea"));
    setCentralWidget(m_clientArea);
    m_sequenceLists = new SequenceListColumn(m_clientArea);
    m_commWindows = new CommWindows(renderer, *m_commHost, m_clientArea);
    m_tsTabDocAndScript = new QTabBar(m_clientArea);
    m_tsTabDocAndScript->setObjectName(QStringLiteral("tsTabDocAndScript"));
    m_tsTabDocAndScript->setExpanding(false);
    buildDocumentationArea(m_clientArea);
    buildLayoutControls(m_clientArea);
    buildStatusControls(m_clientArea);
    buildDropTargets();
    resize(960, 640);
    buildMenus();
    buildToolbar(m_clientArea);
    registerProjectCommands();
    registerToolCommands();
    registerOptionsCommands();
    m_commands.setHandler(QStringLiteral("Clean"), [this] { mnuEditClearCommunicationWindow_Click(); });
    m_commands.setHandler(QStringLiteral("Find"), [this] { mnuEditFindSequence_Click(); });
    m_sequenceLists->panes().setSequenceSender(
        [](int16_t index, int16_t mode) { MdCommunication::current().sendSequenceByIndex(index, mode); });
    m_commands.setHandler(QStringLiteral("Start"), [] { MdCommunication::current().startCommunication(); });
    m_commands.setHandler(QStringLiteral("Stop"), [this] { execUserStop(); });
    // A child of the window: it sees the keys for as long as the window lives.
    new MainWindowKeyPreview(*this);
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &) { sessionEnding(); });
}

frmMain::~frmMain()
{
    // The windows call their host up to their end, and the host is a member: end them first.
    std::unique_ptr<QWidget> central(takeCentralWidget());
}

void frmMain::Form_Load()
{
    m_mainLoopStarted = false;
    m_nonmodalFindFormVisible = false;
    loadIconsAndToolbar();
    m_tsTabDocAndScript->addTab(QStringLiteral("Documentation"));
    m_commWindows->InitCommWindows();
    setSequenceVisibility(true);
    ResetSequenceDoc();
    setDocAndScriptVisibility(true);
    m_mnuHelpUpgrade->setVisible(true);
    refreshRecentFilesMenu();
    ProgramSettings::loadWindowPlacement(*this);
    ProgramSettings::loadUserSettings(false);
    MdCommunication::current().setupCommChannelObjects();
    measureControls();
    SizeControlsLeftRight(m_layout.VimgSplitter.left);
    SizeControlsSequenceLists(m_layout.HimgSplitter.top);
    // Applies the settings just loaded to the windows and ends with the central refresh.
    m_commWindows->updateAfterOptionsChanged();
}

void frmMain::MainLoop()
{
    MdMain::current().runMainLoop();
}

bool frmMain::Form_QueryUnload(CloseReason reason)
{
    MdMain &main = MdMain::current();
    if (reason == CloseReason::user && !main.quitRequested) {
        const bool mayClose = VerifyIfSaveActualProject();
        // The session may end while the question is open: it ends as a session end then,
        // whatever the answer.
        if (!m_sessionEnding) {
            if (!mayClose) {
                main.quitRequested = false;
                return false;
            }
            main.quitRequested = true;
            emit projectSettled();
            // The keys of the close reach the settings file in one write.
            const SettingsStore::Batch settingsBatch;
            ProgramSettings::saveWindowPlacement(*this);
            ProgramSettings::savePathSettings();
            ProgramSettings::saveTextSetup();
        }
    }
    main.quitRequested = true;
    execUserStop();
    // Shutting down: the logs get their footers, whatever fails on the way.
    LogFiles::current().stopLogging(true);
    return true;
}

void frmMain::Form_Unload()
{
    MdMain::current().closeHelp();
    MdCommunication &communication = MdCommunication::current();
    communication.detachExternalDriver();
    communication.releaseChannelObjects();
    // An unload without a close request (after an internal error) still ends the logs whole,
    // with what the windows last received.
    LogFiles::current().stopLogging(true);
    closeOtherWindows();
}

// Every other window still open (a non-modal dialog, a window of another object), the most
// recently opened first.
void frmMain::closeOtherWindows()
{
    // The toolkit lists its windows in the order they were created. Closing one may end others
    // (its popups, a window of the same object): those are skipped, never touched.
    std::vector<QPointer<QWindow>> windows;
    for (QWindow *window : QGuiApplication::topLevelWindows())
        windows.emplace_back(window);
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        if (*window != nullptr && *window != windowHandle() && (*window)->isVisible())
            (*window)->close();
    }
}

void frmMain::closeEvent(QCloseEvent *event)
{
    const CloseReason reason = m_sessionEnding ? CloseReason::sessionEnd : CloseReason::user;
    if (Form_QueryUnload(reason))
        event->accept();
    else
        event->ignore();
}

bool frmMain::VerifyIfSaveActualProject()
{
    return ProjectCommands::VerifyIfSaveActualProject();
}

void frmMain::EnableSave()
{
    m_projectModified = true;
    updateToolbarAndMenus();
    emit projectChanged();
}

void frmMain::DisableSave()
{
    m_projectModified = false;
    updateToolbarAndMenus();
    emit projectSettled();
}

void frmMain::setWindowCaption()
{
    QString caption = QStringLiteral("Tessaline");
    if (!ProgramSettings::projectName.isEmpty())
        caption += QStringLiteral(" - Project: ") + ProgramSettings::projectName;
    if (caption != windowTitle())
        setWindowTitle(caption);
}

void frmMain::setMainScreenDisplayStatus()
{
    const bool listsShown = m_layout.sequenceListsVisible;
    m_sequenceLists->sendList().setVisible(listsShown);
    m_sequenceLists->receiveList().setVisible(listsShown);
    m_sequenceLists->imgSeqListCollapsed(0)->setVisible(!listsShown);
    m_sequenceLists->imgSeqListCollapsed(1)->setVisible(!listsShown);
    m_layout.receiveOnlyPanelShown = listsShown && ProgramSettings::commSettings.CommType == 1;
    QWidget *receiveOnly = m_sequenceLists->picSendSequenceDeactivated();
    receiveOnly->setVisible(m_layout.receiveOnlyPanelShown);
    if (m_layout.receiveOnlyPanelShown)
        receiveOnly->raise();
    setWindowCaption();
    updateToolbarAndMenus();
    setStatusBar();
    Form_Resize();
    m_commWindows->setCommTabs();
    CommDisplay::current().updateActiveRepresentations();
    setAdditionalClickLabels();
    m_sequenceLists->panes().setListsEnabled(!MdCommunication::current().keyboardConsoleOn);
}

void frmMain::mnuEditClearCommunicationWindow_Click()
{
    m_commWindows->ClearCommWindows();
}

void frmMain::copyCommWindowBuffers()
{
    m_commWindows->copyCommWindowBuffers();
}

void frmMain::execUserStop()
{
    MdCommunication::current().stopCommunication();
}

void frmMain::resetRepeatSend()
{
    m_sequenceLists->panes().resetRepeatSend();
}

void frmMain::RefreshSendSeqList1()
{
    m_sequenceLists->panes().RefreshSendSeqList1();
}

void frmMain::RefreshReceiveSeqList1()
{
    m_sequenceLists->panes().RefreshReceiveSeqList1();
}

// One representation for the lists, the communication window shown and the editors.
void frmMain::setSequencesDisplayMode(int16_t &representation)
{
    m_sequenceLists->panes().setRepresentation(representation);
    if (ProgramSettings::commTabIndex != representation) {
        ProgramSettings::commTabIndex = representation;
        m_commWindows->tsTabCommunication()->setCurrentIndex(representation);
    }
    modSequenceManagement::sequenceEditMode = representation;
}

void frmMain::closeFindDialog()
{
    if (m_nonmodalFindFormVisible && m_findDialog)
        m_findDialog->closeDialog();
}

void frmMain::mnuEditFindSequence_Click()
{
    if (!MdCommunication::current().communicationStopped())
        return;
    closeFindDialog();
    m_findDialog = new frmFind(*m_commWindows, m_findState, this);
    m_findDialog->show();
}

void frmMain::resetFindDialogState()
{
    m_findState = FindDialogState();
    m_commWindows->setFindStartPosition(0);
}
