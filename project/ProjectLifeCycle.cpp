/*
 * Starts an empty project and opens projects or notes from a path. The public open functions wrap
 * the internal ones, turning exceptions into a message and a result of false. A path is split into
 * folder and bare name, from which the project, notes and script files beside each other are found
 * by their endings. Notes with a project file next to them lead to that project being loaded;
 * otherwise a new project is started and takes their name.
 */
#include "project/ProjectLifeCycle.h"

#include "platform/ProgramInfo.h"
#include "project/ProjectLifeCycleServices.h"
#include "project/ProjectMessages.h"
#include "project/SiblingFiles.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/InternalError.h"
#include "sequence/MainWindowServices.h"
#include "sequence/PathHelpers.h"
#include "sequence/modSequenceManagement.h"

#include <exception>

namespace ProgramSettings {

namespace {

// The folder (with its closing separator) and the name without a three-letter extension.
struct SplitPath
{
    // Kept apart from the name so that one path leads to all its siblings: a path ending in
    // Test.ptn also serves to look for Test.ptp.
    QString folder;
    QString name;
};

SplitPath splitPath(const QString &fullPath)
{
    return { Common_Function::directoryOfPath(fullPath),
        Common_Function::removeThreeLetterExtension(Common_Function::fileNameOfPath(fullPath)) };
}

void tellScriptHint()
{
    ProjectMessages::tell(
        QStringLiteral(
            "This project also has an accompanying Tessaline script (_auto.pts file). Script files "
            "are only executed in the extended 'Tessaline Scripting' software edition. See ")
            + QString::fromUtf8(ProgramInfo::productWebAddress) + QStringLiteral(" for more details."),
        MsgBoxIcon::information);
}

// No regular file of the ending beside the path: names what stands there instead (a folder, a
// pipe), which is not read, or tells that there is nothing, with missingText and the path.
void tellNotFound(const SplitPath &split, const QString &ending, const QString &kind,
    const QString &missingText, const QString &fullPath)
{
    const std::optional<QString> other = SiblingFiles::findNonRegular(split.folder, split.name, ending);
    if (!other) {
        ProjectMessages::tell(missingText + fullPath, MsgBoxIcon::critical);
        return;
    }
    ProjectMessages::tell(SiblingFiles::notReadText(kind, *other), MsgBoxIcon::critical);
}

bool openProjectFile(const QString &fullPath, bool showScriptHint, bool addToExistingProject)
{
    SplitPath split = splitPath(fullPath);
    // Checked before anything is loaded, so a missing file ends in a message and the open project
    // stays as it was.
    if (!SiblingFiles::find(split.folder, split.name, QStringLiteral(".ptp"))) {
        tellNotFound(split, QStringLiteral(".ptp"), QStringLiteral("project file"),
            QStringLiteral("Could not find project file "), fullPath);
        return false;
    }
    const bool read = loadProjectFile(split.folder, split.name, addToExistingProject);
    // Only told about: the script is never read, let alone run.
    if (read && showScriptHint && SiblingFiles::find(split.folder, split.name, QStringLiteral("_auto.pts")))
        tellScriptHint();
    return read;
}

// The result tells whether a project file was loaded. Notes opened on their own therefore give
// false even when they load without an error.
bool openNotesFile(const QString &fullPath)
{
    const SplitPath split = splitPath(fullPath);
    const std::optional<QString> notes = SiblingFiles::find(split.folder, split.name, QStringLiteral(".ptn"));
    if (!notes) {
        tellNotFound(split, QStringLiteral(".ptn"), QStringLiteral("notes file"),
            QStringLiteral("Could not find notepad file "), fullPath);
        return false;
    }
    // A project file of the same name takes precedence over opening the notes alone. It replaces
    // the open project, since adding to the existing one is switched off here.
    if (SiblingFiles::find(split.folder, split.name, QStringLiteral(".ptp"))) {
        QString name = split.name;
        return loadProjectFile(split.folder, name, false);
    }
    // Has to come before the notes are loaded, because newProject clears the documentation. It
    // runs only once the notes file is known to exist, so a wrong path does not cost the user the
    // open project.
    newProject();
    ProjectLifeCycleServices &services = ProjectLifeCycleServices::current();
    // Named after the notes, so that the first Save writes the project file beside them.
    const QString reason = services.LoadDocumentation(*notes, false, 0, 0);
    // An empty reason means success. After a failure no current file is set, and the project stays
    // empty and unnamed as newProject left it.
    if (reason.isEmpty()) {
        services.setCurrentFile(split.folder, split.name);
    } else {
        ProjectMessages::tell(QStringLiteral("Error while trying to open notepad file ") + fullPath
                + QStringLiteral("\n\n") + reason,
            MsgBoxIcon::critical);
    }
    return false;
}

} // namespace

// Resets the shared state in place: the sequence lists, the project name, the documentation and
// the window. openNotesFile relies on it to get an empty project before it loads notes.
void newProject()
{
    MainWindowServices &mainWindow = MainWindowServices::current();
    ProjectLifeCycleServices &services = ProjectLifeCycleServices::current();
    mainWindow.closeFindDialog();
    modSequenceManagement::clearSendSeqList();
    modSequenceManagement::clearReceiveSeqList();
    services.validateCommSettings();
    services.resetFindDialogState();
    projectName.clear();
    services.clearDocumentation();
    services.setWindowCaption();
    services.DisableSave();
    services.setSequenceVisibility(true);
    mainWindow.setMainScreenDisplayStatus();
    // The views are refreshed only after both lists were cleared above; refreshed earlier, they
    // would still show the old sequences.
    mainWindow.RefreshSendSeqList1();
    mainWindow.RefreshReceiveSeqList1();
    services.ResetSequenceDoc();
}

bool openProject(const QString &fullPath, bool showScriptHint, bool addToExistingProject)
{
    // Exceptions derived from std::exception end here, so the caller sees only true or false. The
    // message names the path but not the exception's own text.
    try {
        return openProjectFile(fullPath, showScriptHint, addToExistingProject);
    } catch (const std::exception &) {
        ProjectMessages::tell(
            QStringLiteral("Error while trying to open project ") + fullPath, MsgBoxIcon::critical);
        return false;
    }
}

// Returns true only when a project file beside the notes was loaded; false covers a missing file,
// an exception and notes opened without a project file.
bool openProjectNotes(const QString &fullPath)
{
    try {
        return openNotesFile(fullPath);
    } catch (const std::exception &) {
        ProjectMessages::tell(
            QStringLiteral("Error while trying to open notepad file ") + fullPath, MsgBoxIcon::critical);
        return false;
    }
}

} // namespace ProgramSettings
