/*
 * Carries out the project commands as chains of questions in which a refusal at one step keeps the
 * later steps from running. Commands that replace or convert the project first pass
 * VerifyIfSaveActualProject, which may itself run a save and through it the whole Save As dialog.
 * Save As loops over the file dialog, the check of the files to be written and the older format's
 * warning until the user settles on a target or cancels. No state is kept here: the project's name
 * and folder are read from ProgramSettings at each command.
 */
#include "ui/ProjectCommands.h"

#include "platform/AtomicFileWrite.h"
#include "platform/FileDialogService.h"
#include "platform/MessageBoxService.h"
#include "platform/QuotedExcerpt.h"
#include "project/ProjectLifeCycle.h"
#include "project/SiblingFiles.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/MainWindowServices.h"
#include "sequence/MdGetSpecialFolders.h"
#include "sequence/PathHelpers.h"
#include "sequence/modSequenceManagement.h"

#include <QFileInfo>
#include <QStringList>
#include <optional>

namespace ProjectCommands {

namespace {

const QString applicationTitle = QStringLiteral("Tessaline");
const QString saveDialogTitle = QStringLiteral("Save Project");

void stopCommunication()
{
    MainWindowServices::current().execUserStop();
}

MsgBoxResult ask(
    const QString &title, const QString &text, MsgBoxIcon icon, MsgBoxButtons buttons, int defaultButton)
{
    MessageBoxRequest box;
    box.title = title;
    box.text = text;
    box.icon = icon;
    box.buttons = buttons;
    box.defaultButton = defaultButton;
    return MessageBoxService::current().show(box);
}

// The folder a dialog starts in when the caller names none.
QString projectOrDocumentsFolder()
{
    return ProgramSettings::projectPath.isEmpty() ? MdGetSpecialFolders::getDocumentsFolder(QString())
                                                  : ProgramSettings::projectPath;
}

// The older formats' warning; true to go on, false for No, nothing for Cancel.
std::optional<bool> confirmOlderFormat(int16_t version)
{
    QString format;
    switch (version) {
    case 8:
        format = QStringLiteral("V1.7-V2.0");
        break;
    case 7:
        format = QStringLiteral("V1.6");
        break;
    case 6:
        format = QStringLiteral("V1.3-V1.5");
        break;
    // Version 0, the current format, needs no warning and goes on without a question.
    default:
        return true;
    }
    const QString text
        = QStringLiteral("A Tessaline %1 file does not contain all Tessaline V2.1 features. Some "
                         "additional sequence information and project settings can get lost. "
                         "Proceed and save in Tessaline %1 file format?")
              .arg(format);
    switch (ask(QStringLiteral("Save As Tessaline %1 Project File").arg(format), text,
        MsgBoxIcon::exclamation, MsgBoxButtons::yesNoCancel, 1)) {
    case MsgBoxResult::yes:
        return true;
    case MsgBoxResult::no:
        return false;
    // An empty optional is kept apart from false: false brings the file dialog back, while this
    // ends Save As altogether.
    default:
        return std::nullopt;
    }
}

// The files a save writes: the project file, and the notes file except for the oldest format.
QStringList endingsWritten(int16_t version)
{
    if (version == 6)
        return { QStringLiteral(".ptp") };
    return { QStringLiteral(".ptp"), QStringLiteral(".ptn") };
}

// A folder or another file that is not regular (a pipe) under a name the save writes refuses
// the name: no question offers to create or replace it. True when the name was refused.
bool refuseNonRegularFile(const SaveTarget &target, int16_t version)
{
    for (const QString &ending : endingsWritten(version)) {
        const QString file = SiblingFiles::pathForWriting(target.folder, target.name, ending);
        // An empty text means the name can be used; any other text completes the message's
        // sentence after the quoted file name.
        const QString wrong = SiblingFiles::whatIsWrong(file);
        if (wrong.isEmpty())
            continue;
        ask(saveDialogTitle,
            QStringLiteral("%1 %2. The project cannot be saved under this name.")
                .arg(QuotedExcerpt::of(QFileInfo(file).fileName()), wrong),
            MsgBoxIcon::exclamation, MsgBoxButtons::okOnly, 0);
        // The first unusable file decides, so the user sees one message even when both names are
        // unusable.
        return true;
    }
    return false;
}

// The dialog asked about the name the user typed, but the save writes name + ".ptp" and
// name + ".ptn": ask about those files before any of them is replaced, and before creating
// the project file when none of them exists. A name that is a symbolic link is written where the
// link leads, maybe into another folder: the question names that file. True to save.
bool confirmFilesWritten(const SaveTarget &target, int16_t version)
{
    // Comes before the question, so that the user is not asked to replace something the save could
    // not replace. The user has already been told, and Save As shows its dialog again.
    if (refuseNonRegularFile(target, version))
        return false;
    QStringList existing;
    QStringList throughLinks;
    for (const QString &ending : endingsWritten(version)) {
        const QString file = SiblingFiles::pathForWriting(target.folder, target.name, ending);
        const QFileInfo info(file);
        // isFile follows symbolic links, so a link to an existing file counts as existing and is
        // also listed as a link below. A link that leads nowhere appears only among the links.
        if (info.isFile())
            existing.append(info.fileName());
        if (info.isSymLink()) {
            throughLinks.append(QStringLiteral("%1 is a symbolic link: the save writes %2.")
                                    .arg(info.fileName(), AtomicFileWrite::fileWritten(file)));
        }
    }
    // With demo.ptp and demo.ptn both present the text begins "demo.ptp and demo.ptn already
    // exist."; with only demo.ptn present it names that file alone.
    QString text;
    if (existing.isEmpty()) {
        text = QStringLiteral("%1.ptp does not exist.\nDo you want to create it?").arg(target.name);
    } else if (existing.size() == 1) {
        text = QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(existing.constFirst());
    } else {
        text = QStringLiteral("%1 already exist.\nDo you want to replace them?")
                   .arg(existing.join(QStringLiteral(" and ")));
    }
    if (!throughLinks.isEmpty())
        text += QStringLiteral("\n\n") + throughLinks.join(QLatin1Char('\n'));
    // Replacing files gets the warning icon and another default button than creating them.
    const MsgBoxIcon icon = existing.isEmpty() ? MsgBoxIcon::question : MsgBoxIcon::exclamation;
    return ask(saveDialogTitle, text, icon, MsgBoxButtons::yesNo, existing.isEmpty() ? 0 : 1)
        == MsgBoxResult::yes;
}

FileDialogRequest saveAsRequest()
{
    FileDialogRequest request;
    request.title = saveDialogTitle;
    request.filters = { QStringLiteral("Tessaline Project File (*.ptp)"),
        QStringLiteral("Tessaline V1.7-V2.0 Project File (*.ptp)"),
        QStringLiteral("Tessaline V1.6 Project File (*.ptp)"),
        QStringLiteral("Tessaline V1.3-V1.5 Project File (*.ptp)") };
    request.folder = projectOrDocumentsFolder();
    // Folder and name are joined without a separator, so the folder must already end with one. A
    // project that has a name but no folder is proposed in the documents folder.
    if (!ProgramSettings::projectName.isEmpty())
        request.fileName = request.folder + ProgramSettings::projectName;
    // The files written are not the name typed; confirmFilesWritten asks about them.
    request.confirmOverwrite = false;
    return request;
}

} // namespace

bool VerifyIfSaveActualProject()
{
    if (!MainWindowServices::current().projectModified())
        return true;
    switch (ask(applicationTitle, QStringLiteral("Save changes for this project?"), MsgBoxIcon::question,
        MsgBoxButtons::yesNoCancel, 0)) {
    case MsgBoxResult::yes:
        // A save that fails or is cancelled returns false, so the caller leaves the modified
        // project in place.
        return execSaveProject();
    case MsgBoxResult::no:
        return true;
    default:
        return false;
    }
}

void execProjectNew()
{
    // Cancel at the save question returns here, before the command stops the communication or
    // touches the project.
    if (!VerifyIfSaveActualProject())
        return;
    stopCommunication();
    ProgramSettings::newProject();
}

void execOpenProjectDialog(const QString &useThisInitDir, bool addToExistingProject)
{
    if (!VerifyIfSaveActualProject())
        return;
    stopCommunication();
    FileDialogRequest request;
    request.title
        = addToExistingProject ? QStringLiteral("Import Sequence List") : QStringLiteral("Open Project");
    request.filters = { QStringLiteral("Tessaline Project Files (*.ptp)") };
    request.folder = useThisInitDir.isEmpty() ? projectOrDocumentsFolder() : useThisInitDir;
    const FileDialogChoice choice = FileDialogService::current().getOpenFileName(request);
    if (choice.cancelled())
        return;
    // The second argument asks for the script notice, which is wanted when a project is opened but
    // not when sequences are imported.
    ProgramSettings::openProject(choice.path, !addToExistingProject, addToExistingProject);
}

bool execSaveProject()
{
    stopCommunication();
    // Both parts are needed to write without a dialog; a project with a name but no folder goes to
    // Save As too.
    if (ProgramSettings::projectName.isEmpty() || ProgramSettings::projectPath.isEmpty())
        return execSaveProjectAs();
    int16_t version = 0;
    return ProgramSettings::saveProjectFile(
        ProgramSettings::projectPath, ProgramSettings::projectName, version);
}

bool execSaveProjectAs()
{
    // Runs before the dialog opens, so the communication is stopped even if the user then cancels.
    stopCommunication();
    FileDialogRequest request = saveAsRequest();
    for (;;) {
        const FileDialogChoice choice = FileDialogService::current().getSaveFileName(request);
        if (choice.cancelled())
            return false;
        // Whatever made the user choose again, the dialog comes back with the chosen path.
        request.fileName = choice.path;
        const SaveTarget target = saveTargetOf(choice.path);
        int16_t version = versionOfFilter(choice.filterIndex);
        // A path that leaves no name, a refused file or a No to the question brings the dialog
        // back, with the chosen format still selected.
        if (target.name.isEmpty() || !confirmFilesWritten(target, version)) {
            request.filterIndex = choice.filterIndex;
            continue;
        }
        const std::optional<bool> proceed = confirmOlderFormat(version);
        if (!proceed)
            return false;
        if (!*proceed) {
            // No to the older format returns to the dialog with the current format preselected.
            // For example, filter 2 gives version 7; after No the dialog opens at filter 0, and
            // accepting that gives version 0, which skips the warning.
            request.filterIndex = 0;
            continue;
        }
        // A write that fails ends the command with false; the dialog does not come back.
        return ProgramSettings::saveProjectFile(target.folder, target.name, version);
    }
}

void execSwapSequenceList()
{
    if (!VerifyIfSaveActualProject())
        return;
    stopCommunication();
    const QString text = QStringLiteral(
        "Converting Send Sequences into Receive Sequences (and vice versa). All specific 'send' or 'receive' "
        "information, e.g. actions defined for receive sequences, will be lost! Are you sure to swap the "
        "sequence lists?");
    // Any answer but OK leaves both lists as they are.
    if (ask(QStringLiteral("Swap Send and Receive Sequence List"), text, MsgBoxIcon::exclamation,
            MsgBoxButtons::okCancel, 1)
        == MsgBoxResult::ok)
        modSequenceManagement::swapSendAndReceiveLists();
}

void openRecentProject(const QString &pathWithoutExtension)
{
    // The recent projects item carries no extension: "/home/user/demo" opens
    // "/home/user/demo.ptp".
    if (VerifyIfSaveActualProject())
        ProgramSettings::openProject(pathWithoutExtension + QStringLiteral(".ptp"), true, false);
}

// The cases follow the order of the filters in saveAsRequest, so an entry added or moved there
// must be matched here. The versions returned are those that confirmOlderFormat and endingsWritten
// test: filter 3 gives 6, for which no notes file is written.
int16_t versionOfFilter(int filterIndex)
{
    switch (filterIndex) {
    case 1:
        return 8;
    case 2:
        return 7;
    case 3:
        return 6;
    default:
        return 0;
    }
}

// A chosen "/home/user/demo.ptp" gives the folder "/home/user/" and the name "demo". A name that
// comes out empty is turned down by execSaveProjectAs.
SaveTarget saveTargetOf(const QString &chosenPath)
{
    return { Common_Function::directoryOfPath(chosenPath),
        Common_Function::removeThreeLetterExtension(Common_Function::fileNameOfPath(chosenPath)) };
}

} // namespace ProjectCommands
