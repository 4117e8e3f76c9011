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

void ProgramProjectServices::setSequenceVisibility(bool visible)
{
    m_mainWindow.setSequenceVisibility(visible);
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
    DefaultProjectLifeCycleServices::setCurrentFile(folder, name);
    m_mainWindow.setWindowCaption();
}
