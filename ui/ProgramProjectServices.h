#pragma once

#include "project/ProjectLifeCycleServices.h"

class frmMain;

// What the project code asks of the running program: the main window's caption and modified
// state and sequence lists, the stored communication settings and the channel objects. The
// parts of the window that later pieces build (documentation area, find dialog, notes, recent
// projects) keep the default answers until then. GUI thread only.
class ProgramProjectServices final : public DefaultProjectLifeCycleServices
{
public:
    explicit ProgramProjectServices(frmMain &mainWindow)
        : m_mainWindow(mainWindow)
    {
    }

    void DisableSave() override;
    void setWindowCaption() override;
    void setSequenceVisibility(bool visible) override;
    void validateCommSettings() override;
    void saveCommSettings() override;
    void applyChannelSettings() override;
    void setCurrentFile(const QString &folder, const QString &name) override;

private:
    frmMain &m_mainWindow;
};
