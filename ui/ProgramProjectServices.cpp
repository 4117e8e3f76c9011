/*
 * Passes requests of the project code on to the main window, its notes manager, ProgramSettings
 * and the current MdCommunication. The object holds only a reference to the window, so the window
 * must outlive it: ProgramWindows installs it after creating the window and uninstalls it before
 * destroying the window.
 */
#include "ui/ProgramProjectServices.h"

#include "comm/MdCommunication.h"
#include "project/CommSettings.h"
#include "ui/frmMain.h"

void ProgramProjectServices::DisableSave()
{
    m_mainWindow.DisableSave();
}

void ProgramProjectServices::setWindowCaption()
{
    m_mainWindow.setWindowCaption();
}

void ProgramProjectServices::ResetSequenceDoc()
{
    m_mainWindow.ResetSequenceDoc();
}

void ProgramProjectServices::clearDocumentation()
{
    m_mainWindow.notesMgr.clearDocumentation();
}

QString ProgramProjectServices::LoadDocumentation(
    const QString &notesFile, bool addToExistingProject, int16_t sendStart, int16_t receiveStart)
{
    // The caller gets an empty string for success and the notes manager's last error for a
    // failure.
    if (m_mainWindow.LoadDocumentation(notesFile, addToExistingProject, sendStart, receiveStart))
        return QString();
    return m_mainWindow.notesMgr.lastError();
}

QString ProgramProjectServices::SaveDocumentation(const QString &notesFile)
{
    if (m_mainWindow.SaveDocumentation(notesFile))
        return QString();
    return m_mainWindow.notesMgr.lastError();
}

void ProgramProjectServices::setSequenceVisibility(bool visible)
{
    m_mainWindow.setSequenceVisibility(visible);
}

void ProgramProjectServices::resetFindDialogState()
{
    m_mainWindow.resetFindDialogState();
}

void ProgramProjectServices::validateCommSettings()
{
    ProgramSettings::validateCommSettings();
}

void ProgramProjectServices::saveCommSettings()
{
    ProgramSettings::saveCommSettings();
}

void ProgramProjectServices::applyChannelSettings()
{
    MdCommunication::current().setupCommChannelObjects();
}

void ProgramProjectServices::setCurrentFile(const QString &folder, const QString &name)
{
    // The base class takes the folder and name first, so that the caption and the recent files
    // menu are refreshed after the change.
    DefaultProjectLifeCycleServices::setCurrentFile(folder, name);
    m_mainWindow.setWindowCaption();
    m_mainWindow.refreshRecentFilesMenu();
}
