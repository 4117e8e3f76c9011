#include "ui/ProgramWindows.h"

#include "editors/WildcardParameterDialog.h"
#include "project/ProjectLifeCycle.h"
#include "project/UserSettings.h"
#include "project/settings/ProgramSettings.h"
#include "ui/CommWindowsScreenshot.h"
#include "ui/ProgramCommDisplay.h"
#include "ui/ProgramProjectServices.h"
#include "ui/ProgramSequenceEditors.h"
#include "ui/ProjectCommands.h"
#include "ui/RecoveryCopy.h"
#include "ui/Screenshots.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QDialog>

namespace {

// The modal window on top and any open popup menu, as their close boxes close them.
void closeModalWindows()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    QWidget *modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal->close())
        return;
    // A dialog that refuses its close box (it has no way out but its buttons) is cancelled.
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
}

} // namespace

ProgramWindows::ProgramWindows()
    : m_commDisplay(std::make_unique<ProgramCommDisplay>())
{
    // A window that comes up after one was closed (the next question of a command) is closed too.
    QObject::connect(&m_modalCloser, &QTimer::timeout, &closeModalWindows);
}

ProgramWindows::~ProgramWindows()
{
    unloadMainWindow();
}

void ProgramWindows::loadMainWindow()
{
    m_mainWindow = std::make_unique<frmMain>(m_commDisplay->renderer());
    m_recoveryCopy = std::make_unique<RecoveryCopy>(*m_mainWindow);
    MainWindowServices::install(m_mainWindow.get());
    m_projectServices = std::make_unique<ProgramProjectServices>(*m_mainWindow);
    ProjectLifeCycleServices::install(m_projectServices.get());
    m_wildcardDialog = std::make_unique<WildcardParameterDialog>(m_mainWindow.get());
    WildcardDialogService::install(m_wildcardDialog.get());
    m_sequenceEditors = std::make_unique<ProgramSequenceEditors>(*m_mainWindow);
    m_sequenceEditors->install();
    m_mainWindow->Form_Load();
    m_mainWindow->show();
}

void ProgramWindows::newProject()
{
    ProgramSettings::newProject();
}

bool ProgramWindows::offerRecoveredProjects()
{
    return m_recoveryCopy && m_recoveryCopy->offerLeftCopies();
}

bool ProgramWindows::openProject(const QString &path, bool showScriptNotice, bool addToExisting)
{
    return ProjectCommands::VerifyIfSaveActualProject()
        && ProgramSettings::openProject(path, showScriptNotice, addToExisting);
}

bool ProgramWindows::openProjectNotes(const QString &path)
{
    return ProjectCommands::VerifyIfSaveActualProject() && ProgramSettings::openProjectNotes(path);
}

QString ProgramWindows::keepRecoveryCopy()
{
    return m_recoveryCopy ? m_recoveryCopy->keep() : QString();
}

void ProgramWindows::minimizeMainWindow()
{
    if (m_mainWindow)
        m_mainWindow->showMinimized();
}

void ProgramWindows::showWelcome()
{
    if (m_mainWindow)
        m_mainWindow->showWelcome();
}

void ProgramWindows::runMainLoop()
{
    if (!m_mainWindow)
        return;
    if (Screenshots::requested()) {
        CommWindowsScreenshot::renderSample();
        Screenshots::takeAndQuit(*m_mainWindow);
    }
    m_mainWindow->MainLoop();
    // Ended by the quit flag, not by a close request: the session end's one comes now, between
    // passes, where nothing of a pass is left half done.
    if (m_sessionEnding && m_mainWindow->isVisible())
        m_mainWindow->close();
}

void ProgramWindows::endSession()
{
    m_sessionEnding = true;
    // A close request that is asking its save question now takes it as the session's end.
    if (m_mainWindow)
        m_mainWindow->sessionEnding();
    MdMain::current().quitRequested = true;
    closeModalWindows();
    m_modalCloser.start(50);
}

void ProgramWindows::unloadMainWindow()
{
    if (!m_mainWindow)
        return;
    m_mainWindow->Form_Unload();
    // An unsettled project's last changes go into its copy while the window can still give them.
    m_recoveryCopy.reset();
    m_mainWindow->setSequenceEditors(nullptr, nullptr);
    m_sequenceEditors.reset();
    WildcardDialogService::install(nullptr);
    m_wildcardDialog.reset();
    ProjectLifeCycleServices::install(nullptr);
    m_projectServices.reset();
    MainWindowServices::install(nullptr);
    m_mainWindow.reset();
}

QString ProgramWindows::userOptionsText()
{
    ProgramSettings::saveUserSettings(true);
    return ProgramSettings::settingsXmlText;
}
