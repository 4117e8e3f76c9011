#include "ui/frmMain.h"

#include "comm/CommDisplay.h"
#include "comm/MdCommunication.h"
#include "comm/MdMain.h"
#include "display/CommWindows.h"
#include "platform/MessageBoxService.h"
#include "project/UserSettings.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/modSequenceManagement.h"
#include "ui/MainWindowCommHost.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QSessionManager>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWindow>

frmMain::frmMain(CommDataRenderer &renderer, QWidget *parent)
    : QMainWindow(parent)
    , m_commHost(std::make_unique<MainWindowCommHost>(*this))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tessaline"));
    buildCommunicationArea(renderer);
    m_commands.setHandler(QStringLiteral("Clean"), [this] { mnuEditClearCommunicationWindow_Click(); });
    m_commands.setHandler(QStringLiteral("Find"), [this] { mnuEditFindSequence_Click(); });
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &) { sessionEnding(); });
}

frmMain::~frmMain()
{
    // The windows call their host up to their end, and the host is a member: end them first.
    std::unique_ptr<QWidget> central(takeCentralWidget());
}

// The communication windows with their tab strip, and the tab strip of the documentation area.
void frmMain::buildCommunicationArea(CommDataRenderer &renderer)
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("picMainArea"));
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_commWindows = new CommWindows(renderer, *m_commHost, central);
    layout->addWidget(m_commWindows, 1);

    m_tsTabDocAndScript = new QTabBar(central);
    m_tsTabDocAndScript->setObjectName(QStringLiteral("tsTabDocAndScript"));
    m_tsTabDocAndScript->setExpanding(false);
    layout->addWidget(m_tsTabDocAndScript);

    setCentralWidget(central);
    resize(960, 640);
}

void frmMain::Form_Load()
{
    m_mainLoopStarted = false;
    m_nonmodalFindFormVisible = false;
    m_tsTabDocAndScript->addTab(QStringLiteral("Documentation"));
    m_commWindows->InitCommWindows();
    ProgramSettings::loadUserSettings(false);
    MdCommunication::current().setupCommChannelObjects();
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
        if (!VerifyIfSaveActualProject()) {
            main.quitRequested = false;
            return false;
        }
        main.quitRequested = true;
        ProgramSettings::savePathSettings();
        ProgramSettings::saveTextSetup();
    } else {
        main.quitRequested = true;
    }
    execUserStop();
    return true;
}

void frmMain::Form_Unload()
{
    MdMain::current().closeHelp();
    MdCommunication &communication = MdCommunication::current();
    communication.detachExternalDriver();
    communication.releaseChannelObjects();
    closeOtherWindows();
}

// Every other window still open (a non-modal dialog, a window of another object), the most
// recently opened first.
void frmMain::closeOtherWindows()
{
    // The toolkit lists its windows in the order they were created.
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        if (*window != windowHandle() && (*window)->isVisible())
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
    if (!m_projectModified)
        return true;
    MessageBoxRequest box;
    box.title = QStringLiteral("Tessaline");
    box.text = QStringLiteral("Save changes for this project?");
    box.icon = MsgBoxIcon::question;
    box.buttons = MsgBoxButtons::yesNoCancel;
    switch (MessageBoxService::current().show(box)) {
    case MsgBoxResult::yes:
        return m_projectSaver && m_projectSaver();
    case MsgBoxResult::no:
        return true;
    default:
        return false;
    }
}

void frmMain::EnableSave()
{
    m_projectModified = true;
}

void frmMain::DisableSave()
{
    m_projectModified = false;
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
    setWindowCaption();
    m_commWindows->setCommTabs();
    CommDisplay::current().updateActiveRepresentations();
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
    for (int16_t index = 0; index < modSequenceManagement::sendSeqCount; ++index)
        modSequenceManagement::sendSeqList[static_cast<std::size_t>(index)].repeatActive = 0;
}

// The parts of the window that later pieces build (status bar, lamps and indicators, sequence
// lists, keyboard console, find dialog, snapshot and logging commands, documentation area) take
// over these; until then there is nothing of theirs to refresh.
void frmMain::updateAdditionalIndicators() { }

void frmMain::setDisplayModePanel(const QString &, bool) { }

void frmMain::setSequencesDisplayMode(int16_t &) { }

void frmMain::setAdditionalClickLabels() { }

void frmMain::keyboardConsoleKeyDown(int16_t &, int16_t &) { }

void frmMain::closeFindDialog() { }

void frmMain::mnuEditFindSequence_Click() { }

void frmMain::RefreshSendSeqList1() { }

void frmMain::RefreshReceiveSeqList1() { }

void frmMain::mnuToolsStartSnapshotMode_Click() { }

void frmMain::mnuToolsStopSnapshotMode_Click() { }

void frmMain::mnuToolsStartLogging_Click() { }

void frmMain::mnuToolsStopLogging_Click() { }

void frmMain::showSequenceDoc(int16_t, int16_t) { }
