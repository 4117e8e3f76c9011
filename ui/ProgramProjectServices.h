#pragma once

#include "project/ProjectLifeCycleServices.h"

class frmMain;

// What the project code asks of the running program: the main window's caption, modified state,
// sequence lists and documentation area, the stored communication settings and the channel
// objects, and the recent projects of the File menu. GUI thread only.
class ProgramProjectServices final : public DefaultProjectLifeCycleServices
{
public:
    explicit ProgramProjectServices(frmMain &mainWindow)
        : m_mainWindow(mainWindow)
    {
    }

    void DisableSave() override;
    void setWindowCaption() override;
    void ResetSequenceDoc() override;
    void clearDocumentation() override;
    QString LoadDocumentation(const QString &notesFile, bool addToExistingProject, int16_t sendStart,
        int16_t receiveStart) override;
    QString SaveDocumentation(const QString &notesFile) override;
    void setSequenceVisibility(bool visible) override;
    void resetFindDialogState() override;
    void validateCommSettings() override;
    void saveCommSettings() override;
    void applyChannelSettings() override;
    void setCurrentFile(const QString &folder, const QString &name) override;

private:
    frmMain &m_mainWindow;
};
