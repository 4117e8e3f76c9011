#pragma once

#include <QString>

// What the start-up routine needs of the layers above the engine: the main window and the
// project. The program implements it over frmMain and the project code; tests record the
// calls. GUI thread only.
class ProgramHost
{
public:
    virtual ~ProgramHost() = default;

    // Loads the main window (which reads the user settings and hands the stored channel
    // settings to both channel objects) and shows it.
    virtual void loadMainWindow() = 0;
    // Resets to an empty project that counts as not modified.
    virtual void newProject() = 0;
    // Offers the recovery copies that programs which ended without settling their projects left
    // behind; true when one of them was opened as the project.
    virtual bool offerRecoveredProjects() = 0;
    // Opens a project file; false (after the project code's own message) when it failed.
    virtual bool openProject(const QString &path, bool showScriptNotice, bool addToExisting) = 0;
    // Opens a notes file, or the whole project when its project file lies beside it.
    virtual bool openProjectNotes(const QString &path) = 0;
    virtual void minimizeMainWindow() = 0;
    // The welcome dialog, modal with the main window as owner.
    virtual void showWelcome() = 0;
    // frmMain.MainLoop: returns once the quit flag is set.
    virtual void runMainLoop() = 0;
    // Unloads the main window (help windows closed, outside driver detached, channel objects
    // released, logging stopped, every other window unloaded).
    virtual void unloadMainWindow() = 0;
    // The user options text of the configuration summary (the settings saved into the
    // options text); empty when it cannot be built.
    virtual QString userOptionsText() = 0;
};
