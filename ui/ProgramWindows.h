#pragma once

#include "comm/ProgramHost.h"

#include <QTimer>
#include <memory>

class frmMain;
class ProgramCommDisplay;
class ProgramProjectServices;
class ProgramSequenceEditors;
class RecoveryCopy;
class WildcardParameterDialog;

// The program's windows and project as the start-up routine drives them: owns the main window
// from its load to its unload and installs it, and the project services that reach it, as the
// services the engine, the lists and the project code call meanwhile; the communication display
// the main window shows is the engine's for the whole life of this object; the wildcard dialog
// answers the engine and the sequence editors open from the main window while it is loaded. GUI thread only.
class ProgramWindows final : public ProgramHost
{
public:
    ProgramWindows();
    ~ProgramWindows() override;

    void loadMainWindow() override;
    void newProject() override;
    bool offerRecoveredProjects() override;
    // A modified project already there is given up only after the save question.
    bool openProject(const QString &path, bool showScriptNotice, bool addToExisting) override;
    bool openProjectNotes(const QString &path) override;
    void minimizeMainWindow() override;
    void showWelcome() override;
    void runMainLoop() override;
    void unloadMainWindow() override;
    QString userOptionsText() override;

    // The session ends without the desktop asking (a termination signal): the main loop ends at
    // the end of the pass, every modal window that is open or comes up closes as its close box
    // closes it, and the main window gets the session end's close request before it unloads
    // (nothing asked, nothing saved, communication and logging stopped). Also before the main
    // loop runs; the program then ends where it would start it.
    void endSession();

    // For an end that gives a modified project up: the folder where its recovery copy is kept,
    // written now where it lags behind; empty when there is none.
    QString keepRecoveryCopy();

    // The loaded main window; nullptr before the load and after the unload.
    frmMain *mainWindow() const { return m_mainWindow.get(); }

private:
    // Outlives the main window, which shows it.
    std::unique_ptr<ProgramCommDisplay> m_commDisplay;
    std::unique_ptr<frmMain> m_mainWindow;
    // Lives within the main window's life.
    std::unique_ptr<RecoveryCopy> m_recoveryCopy;
    std::unique_ptr<ProgramProjectServices> m_projectServices;
    std::unique_ptr<WildcardParameterDialog> m_wildcardDialog;
    std::unique_ptr<ProgramSequenceEditors> m_sequenceEditors;
    bool m_sessionEnding = false;
    QTimer m_modalCloser;
};
