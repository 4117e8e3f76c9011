#include "ui/ProgramWindows.h"

#include "platform/MessageBoxService.h"
#include "platform/ProgramSettings.h"
#include "project/CommSettings.h"
#include "project/UserSettings.h"
#include "sequence/modSequenceManagement.h"
#include "ui/Screenshots.h"
#include "ui/frmMain.h"

#include <QFileInfo>

namespace {

void projectError(const QString &text)
{
    MessageBoxRequest box;
    box.text = text;
    box.icon = MsgBoxIcon::critical;
    MessageBoxService::current().show(box);
}

} // namespace

ProgramWindows::ProgramWindows() = default;

ProgramWindows::~ProgramWindows()
{
    unloadMainWindow();
}

void ProgramWindows::loadMainWindow()
{
    m_mainWindow = std::make_unique<frmMain>();
    MainWindowServices::install(m_mainWindow.get());
    m_mainWindow->Form_Load();
    m_mainWindow->show();
}

// An empty project that counts as not modified; the communication settings stay.
void ProgramWindows::newProject()
{
    if (m_mainWindow)
        m_mainWindow->closeFindDialog();
    modSequenceManagement::clearSendSeqList();
    modSequenceManagement::clearReceiveSeqList();
    ProgramSettings::validateCommSettings();
    ProgramSettings::projectName.clear();
    if (m_mainWindow) {
        m_mainWindow->DisableSave();
        m_mainWindow->setWindowCaption();
    }
}

// The project file reader is not part of the program yet: a missing file gets its own message,
// any other file the message of a project that could not be loaded.
bool ProgramWindows::openProject(const QString &path, bool, bool)
{
    if (!QFileInfo(path).isFile()) {
        projectError(QStringLiteral("Could not find project file ") + path);
        return false;
    }
    projectError(QStringLiteral("Error while trying to open project ") + path);
    return false;
}

bool ProgramWindows::openProjectNotes(const QString &path)
{
    if (!QFileInfo(path).isFile()) {
        projectError(QStringLiteral("Could not find notepad file ") + path);
        return false;
    }
    projectError(QStringLiteral("Error while trying to open notepad file ") + path);
    return false;
}

void ProgramWindows::minimizeMainWindow()
{
    if (m_mainWindow)
        m_mainWindow->showMinimized();
}

// The welcome dialog is not part of the program yet.
void ProgramWindows::showWelcome() { }

void ProgramWindows::runMainLoop()
{
    if (!m_mainWindow)
        return;
    if (Screenshots::requested())
        Screenshots::takeAndQuit(*m_mainWindow);
    m_mainWindow->MainLoop();
}

void ProgramWindows::unloadMainWindow()
{
    if (!m_mainWindow)
        return;
    m_mainWindow->Form_Unload();
    MainWindowServices::install(nullptr);
    m_mainWindow.reset();
}

QString ProgramWindows::userOptionsText()
{
    ProgramSettings::saveUserSettings(true);
    return ProgramSettings::settingsXmlText;
}
