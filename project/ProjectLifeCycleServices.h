#pragma once

#include <QString>
#include <cstdint>

// What the project files and the project life cycle ask of the rest of the program beyond the
// main window services of the sequence lists: the main window's project display, the notes
// manager, the stored communication settings, the channel objects and the recent-files list.
// The program installs an implementation that reaches those parts; until one is installed (and
// in tests) a default answers that keeps the project's folder and name and does nothing else.
// GUI thread only.
class ProjectLifeCycleServices
{
public:
    virtual ~ProjectLifeCycleServices() = default;

    // Main window.
    // Clears the modified state; Save is disabled until the next change.
    virtual void DisableSave() = 0;
    // Shows the application title and the project name in the caption.
    virtual void setWindowCaption() = 0;
    virtual void setSequenceVisibility(bool visible) = 0;
    // Shows the project notes in the documentation area, locked against changes.
    virtual void ResetSequenceDoc() = 0;
    // Forgets what the find dialog remembered: start position, tab, picks, its own sequence.
    virtual void resetFindDialogState() = 0;

    // Notes and sequence documentation.
    // Empties the project notes and the documentation of every sequence.
    virtual void clearDocumentation() = 0;
    // Reads the notes file; with addToExistingProject its sequence documentation goes to the
    // sequences from the given list positions on and the project notes stay. Returns why the
    // file cannot be read (then nothing of it is taken over), or an empty text.
    virtual QString LoadDocumentation(
        const QString &notesFile, bool addToExistingProject, int16_t sendStart, int16_t receiveStart)
        = 0;
    // Writes the notes and the sequence documentation to the notes file, or removes it when
    // nothing is documented. Returns why that failed, or an empty text.
    virtual QString SaveDocumentation(const QString &notesFile) = 0;

    // Communication settings.
    // Corrects ProgramSettings::commSettings in place and hands it to both channel objects.
    virtual void validateCommSettings() = 0;
    // Stores ProgramSettings::commSettings as the user's settings for the next start.
    virtual void saveCommSettings() = 0;
    // Gives both channel objects the settings strings of ProgramSettings::commSettings.
    virtual void applyChannelSettings() = 0;

    // Makes folder and name the current project (ProgramSettings::projectPath and projectName;
    // an empty folder means the current directory), renews the caption and puts the project at
    // the top of the recent-projects list.
    virtual void setCurrentFile(const QString &folder, const QString &name) = 0;

    // The installed implementation, else the default.
    static ProjectLifeCycleServices &current();
    // Non-owning; nullptr restores the default.
    static void install(ProjectLifeCycleServices *services);
};

// Keeps the project's folder and name and puts the project at the top of the recent-projects
// list, succeeds without notes, and does nothing else. Tests derive from it to record the calls
// they expect.
class DefaultProjectLifeCycleServices : public ProjectLifeCycleServices
{
public:
    void DisableSave() override { }
    void setWindowCaption() override { }
    void setSequenceVisibility(bool) override { }
    void ResetSequenceDoc() override { }
    void resetFindDialogState() override { }
    void clearDocumentation() override { }
    QString LoadDocumentation(const QString &, bool, int16_t, int16_t) override { return QString(); }
    QString SaveDocumentation(const QString &) override { return QString(); }
    void validateCommSettings() override { }
    void saveCommSettings() override { }
    void applyChannelSettings() override { }
    void setCurrentFile(const QString &folder, const QString &name) override;
};
