/*
 * Runs the save, open, import, swap and recent-project commands against real files while queued
 * answers stand in for the user. A test queues paths in fileDialogs.script and button results in
 * boxes.script, calls a command, then checks the requests recorded in the shown lists, the files
 * on disk and the state in ProgramSettings, modSequenceManagement and window. The answers have to
 * be queued before the command, which takes them in order while it runs. A file dialog with no
 * path queued counts as cancelled, and several tests rely on that. The shown lists grow until a
 * test clears them, so an index counts from the last clear.
 */
#include "project/ProjectLifeCycle.h"
#include "sequence/MdGetSpecialFolders.h"
#include "tests/ui/ui_test_support.h"
#include "ui/ProjectCommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

// The project commands over the real project files in a temporary folder, with the file
// dialogs and message boxes scripted.
namespace {

using namespace uitest;

class ProjectCommandsTest : public UiTest
{
protected:
    // Gives the fixture's tests a project with one send sequence and one receive sequence. The 0
    // links "Ack" to the send sequence at index 0, "Ping"; the format and import tests check that
    // index after reading files back.
    ProjectCommandsTest()
    {
        addSend(QStringLiteral("Ping"), { 0x50 });
        addReceive(QStringLiteral("Ack"), 0, { 0x06 });
    }

    // The trailing slash lets a file name be appended directly and makes the result equal to
    // ProgramSettings::projectPath, which ends in a slash too.
    QString folder() const { return dir.path() + QLatin1Char('/'); }

    // A file that cannot be opened reads as empty, so a check for its first bytes fails instead of
    // crashing.
    QByteArray readFile(const QString &name) const
    {
        QFile file(folder() + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The function has to return void because ASSERT_TRUE leaves it with a plain return; a failure
    // ends this helper but not the calling test. The file closes on return, so the bytes are on
    // disk before a command looks at them.
    void writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile file(folder() + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Answers the next save dialog with the path in the folder and the filter entry.
    void chooseToSave(const QString &name, int filterIndex = 0)
    {
        // Appending lets two calls in a row answer a dialog and its reopening. The name goes in as
        // typed, without an ending if none is given, because adding the ending is the command's
        // work.
        fileDialogs.script.push_back({ folder() + name, filterIndex });
    }

    QStringList boxTitles() const
    {
        QStringList titles;
        for (const MessageBoxRequest &box : boxes.shown)
            titles.append(box.title);
        return titles;
    }

    // A new folder for each test, removed with its contents when the fixture is destroyed, so no
    // file carries over between tests.
    QTemporaryDir dir;
};

} // namespace

// Both ways of keeping the old project are covered: Cancel at the question, and Yes followed by a
// cancelled save dialog.
TEST_F(ProjectCommandsTest, theSaveQuestionDecidesWhetherANewProjectReplacesAModifiedOne)
{
    struct Case
    {
        const char *what;
        bool modified;
        std::vector<MsgBoxResult> answers; // the save question, then the create question
        bool saveDialogAnswered;
        // Seen as an empty send list after the command.
        bool replaced;
        bool saved;
    };
    // In the last row the first Yes answers the save question, the queued path answers the dialog,
    // and the second Yes agrees to create Kept.ptp, so the project is both saved and replaced. The
    // row before it queues no path: its Yes leads to a cancelled dialog and the old project stays.
    const std::vector<Case> cases = {
        { "unmodified", false, {}, false, true, false },
        { "No", true, { MsgBoxResult::no }, false, true, false },
        { "Cancel", true, { MsgBoxResult::cancel }, false, false, false },
        { "Yes, dialog cancelled", true, { MsgBoxResult::yes }, false, false, false },
        { "Yes, saved", true, { MsgBoxResult::yes, MsgBoxResult::yes }, true, true, true },
    };
    for (const Case &c : cases) {
        resetState();
        // A file left by another row would make this one look saved.
        QFile::remove(folder() + QStringLiteral("Kept.ptp"));
        // Replacement is detected by a send count of zero, so the project needs a sequence to
        // lose.
        addSend(QStringLiteral("Ping"));
        window.modified = c.modified;
        window.calls.clear();
        boxes.shown.clear();
        boxes.script.assign(c.answers.begin(), c.answers.end());
        if (c.saveDialogAnswered)
            chooseToSave(QStringLiteral("Kept"));

        ProjectCommands::execProjectNew();

        // Comparing two booleans checks both directions: a project that should stay must still
        // have its sequence.
        EXPECT_EQ(modSequenceManagement::sendSeqCount == 0, c.replaced) << c.what;
        EXPECT_EQ(QFile::exists(folder() + QStringLiteral("Kept.ptp")), c.saved) << c.what;
        EXPECT_EQ(boxes.shown.empty(), !c.modified) << c.what;
        if (c.modified) {
            EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Save changes for this project?")) << c.what;
        }
        if (!c.saveDialogAnswered && !c.replaced) { // Yes stops before saving; Cancel touches nothing
            // Just the two rows that keep the project get here, and both have a first answer, so
            // the index is valid.
            EXPECT_EQ(window.calls.contains(QStringLiteral("stop")), c.answers[0] == MsgBoxResult::yes)
                << c.what;
        }
        // An unused path would answer a dialog of the next row.
        fileDialogs.script.clear();
    }
}

TEST_F(ProjectCommandsTest, saveAsWritesTheChosenNameWithTheProjectEnding)
{
    // A .txt ending is exchanged for .ptp, an ending such as .project is kept and extended, and
    // .ptp is not doubled. The first and third names lead to the same file, which brings up the
    // replace question on the third save.
    const std::pair<const char *, const char *> cases[] = {
        { "test.txt", "test.ptp" },
        { "my.project", "my.project.ptp" },
        { "test", "test.ptp" },
        { "Demo.ptp", "Demo.ptp" },
    };
    for (const auto &[chosen, written] : cases) {
        chooseToSave(QLatin1String(chosen));
        boxes.script = { MsgBoxResult::yes }; // create, or replace the file the first case wrote
        ASSERT_TRUE(ProjectCommands::execSaveProjectAs()) << chosen;
        EXPECT_TRUE(QFile::exists(folder() + QLatin1String(written))) << chosen;
        // The project name is held without its ending, so the ending is added for the comparison.
        EXPECT_EQ(ProgramSettings::projectName + QStringLiteral(".ptp"), QLatin1String(written));
        EXPECT_EQ(ProgramSettings::projectPath, folder());
    }
    // Four saves with one question apiece. Index 0 is the first save of test.ptp, index 2 the save
    // of "test" that finds it there.
    ASSERT_EQ(boxes.shown.size(), 4u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("test.ptp does not exist.\nDo you want to create it?"));
    EXPECT_EQ(boxes.shown[2].text, QStringLiteral("test.ptp already exists.\nDo you want to replace it?"));
}

TEST_F(ProjectCommandsTest, saveAsWritesEachFormatThatReadsBack)
{
    modSequenceManagement::sendSeqList[0].checksumSpec = QStringLiteral("(1, -1) MOD256");
    // Filter entry to the version number at the head of the file: entry 0 is the current format,
    // 9, and each later entry is one version older, down to 6 for entry 3.
    const std::pair<int, const char *> cases[] = {
        { 0, "VERSION\r\n9\r\n" },
        { 1, "VERSION\r\n8\r\n" },
        { 2, "VERSION\r\n7\r\n" },
        { 3, "VERSION\r\n6\r\n" },
    };
    for (const auto &[filter, head] : cases) {
        const QString name = QStringLiteral("Format%1").arg(filter);
        boxes.shown.clear();
        window.modified = true;
        chooseToSave(name, filter);
        // Entry 0 asks just the create question; its second answer stays unused and the next pass
        // overwrites it.
        boxes.script = { MsgBoxResult::yes, MsgBoxResult::yes }; // create it, in the older format
        ASSERT_TRUE(ProjectCommands::execSaveProjectAs()) << filter;
        EXPECT_TRUE(readFile(name + QStringLiteral(".ptp")).startsWith(head)) << filter;
        EXPECT_FALSE(window.modified);
        EXPECT_EQ(boxes.shown.size(), filter == 0 ? 1u : 2u) << filter;
        // Entry 3, the oldest format, is the one saved without notes.
        EXPECT_EQ(services.savedNotes.contains(folder() + name + QStringLiteral(".ptn")), filter != 3)
            << filter;

        // The lists are set up anew so that what is checked below comes from the file. The next
        // pass then saves the project as this one read it back.
        modSequenceManagement::allocateSequenceLists();
        ASSERT_TRUE(ProgramSettings::openProject(folder() + name + QStringLiteral(".ptp"), false, false));
        ASSERT_EQ(modSequenceManagement::sendSeqCount, 1) << filter;
        EXPECT_EQ(modSequenceManagement::sendSeqList[0].name, QStringLiteral("Ping"));
        EXPECT_EQ(modSequenceManagement::receiveSeqList[0].answerIndex, 0) << filter;
    }
    // The boxes were cleared at the start of each pass, so the last one here is the format warning
    // of entry 3.
    EXPECT_EQ(boxTitles().last(), QStringLiteral("Save As Tessaline V1.3-V1.5 Project File"));
    EXPECT_EQ(boxes.shown.back().text,
        QStringLiteral(
            "A Tessaline V1.3-V1.5 file does not contain all Tessaline V2.1 features. Some additional "
            "sequence information and project settings can get lost. Proceed and save in Tessaline "
            "V1.3-V1.5 file format?"));
    EXPECT_EQ(boxes.shown.back().defaultButton, 1);
}

TEST_F(ProjectCommandsTest, declaringAnOlderFormatReopensTheDialogAndCancelKeepsTheProjectUnsaved)
{
    window.modified = true;
    chooseToSave(QStringLiteral("Old"), 2);
    // The create question comes first and the format question second. No to the format reopens the
    // dialog, for which no path is queued, so the save ends as cancelled.
    boxes.script = { MsgBoxResult::yes, MsgBoxResult::no }; // create it; not as V1.6
    EXPECT_FALSE(ProjectCommands::execSaveProjectAs()); // the second dialog is cancelled
    ASSERT_EQ(fileDialogs.shown.size(), 2u);
    // The reopened dialog goes back to the current format but keeps the typed name, still without
    // an ending.
    EXPECT_EQ(fileDialogs.shown[1].filterIndex, 0);
    EXPECT_EQ(fileDialogs.shown[1].fileName, folder() + QStringLiteral("Old"));

    chooseToSave(QStringLiteral("Old"), 2);
    // Cancel at the format question ends the save. Having agreed to create the file has written
    // nothing, and the project stays modified and unnamed.
    boxes.script = { MsgBoxResult::yes, MsgBoxResult::cancel };
    EXPECT_FALSE(ProjectCommands::execSaveProjectAs());
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("Old.ptp")));
    EXPECT_TRUE(window.modified);
    EXPECT_TRUE(ProgramSettings::projectName.isEmpty());
}

TEST_F(ProjectCommandsTest, saveAsAsksBeforeReplacingTheFilesItWritesWhateverNameWasTyped)
{
    writeFile(QStringLiteral("Demo.ptp"), "VERSION\r\n8\r\nthe other project\r\n");
    writeFile(QStringLiteral("Demo.ptn"), "other notes");
    // "Demo" and "Demo.txt" both write Demo.ptp and Demo.ptn; the user declines twice.
    chooseToSave(QStringLiteral("Demo"));
    chooseToSave(QStringLiteral("Demo.txt"));
    boxes.script = { MsgBoxResult::no, MsgBoxResult::no };
    // After two refusals the dialog comes up a third time, finds no queued path and ends the save;
    // hence three dialogs but two questions.
    EXPECT_FALSE(ProjectCommands::execSaveProjectAs());
    EXPECT_EQ(readFile(QStringLiteral("Demo.ptp")), QByteArray("VERSION\r\n8\r\nthe other project\r\n"));
    EXPECT_EQ(readFile(QStringLiteral("Demo.ptn")), QByteArray("other notes"));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text,
        QStringLiteral("Demo.ptp and Demo.ptn already exist.\nDo you want to replace them?"));
    EXPECT_EQ(boxes.shown[0].defaultButton, 1);
    EXPECT_EQ(fileDialogs.shown.size(), 3u);
    // The dialog's own overwrite check would look at the typed name, such as Demo.txt, and miss
    // Demo.ptp, so the command asks by itself.
    for (const FileDialogRequest &request : fileDialogs.shown)
        EXPECT_FALSE(request.confirmOverwrite);

    // Only the notes are in the way of a new project file; the oldest format writes none.
    QFile::remove(folder() + QStringLiteral("Demo.ptp"));
    boxes.shown.clear();
    chooseToSave(QStringLiteral("Demo"));
    boxes.script = { MsgBoxResult::yes };
    EXPECT_TRUE(ProjectCommands::execSaveProjectAs());
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Demo.ptn already exists.\nDo you want to replace it?"));

    boxes.shown.clear();
    chooseToSave(QStringLiteral("Oldest"), 3);
    writeFile(QStringLiteral("Oldest.ptn"), "kept");
    // One Yes creates the file, the other accepts the older format. Oldest.ptn already exists, yet
    // the question leaves it out and its bytes stay, since this format writes no notes.
    boxes.script = { MsgBoxResult::yes, MsgBoxResult::yes };
    EXPECT_TRUE(ProjectCommands::execSaveProjectAs());
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Oldest.ptp does not exist.\nDo you want to create it?"));
    EXPECT_EQ(readFile(QStringLiteral("Oldest.ptn")), QByteArray("kept"));
}

// A name that is a symbolic link, even one that leads nowhere yet, is written where the link leads:
// the question names that file, and only Yes writes it.
TEST_F(ProjectCommandsTest, saveAsThroughALinkNamesTheFileItReallyWrites)
{
    QTemporaryDir elsewhere;
    const QString projectTarget = elsewhere.filePath(QStringLiteral("real.ptp"));
    const QString notesTarget = elsewhere.filePath(QStringLiteral("notes.ptn"));
    // QFile::link takes the target first and the link's name second. The targets do not exist yet,
    // so both links lead nowhere.
    ASSERT_TRUE(QFile::link(projectTarget, folder() + QStringLiteral("B.ptp")));
    ASSERT_TRUE(QFile::link(notesTarget, folder() + QStringLiteral("B.ptn")));
    const QString question = QStringLiteral("B.ptp does not exist.\nDo you want to create it?\n\n"
                                            "B.ptp is a symbolic link: the save writes %1.\n"
                                            "B.ptn is a symbolic link: the save writes %2.")
                                 .arg(projectTarget, notesTarget);

    chooseToSave(QStringLiteral("B"));
    boxes.script = { MsgBoxResult::no };
    EXPECT_FALSE(ProjectCommands::execSaveProjectAs());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, question);
    EXPECT_FALSE(QFile::exists(projectTarget));

    boxes.shown.clear();
    chooseToSave(QStringLiteral("B"));
    boxes.script = { MsgBoxResult::yes };
    ASSERT_TRUE(ProjectCommands::execSaveProjectAs());
    EXPECT_EQ(boxes.shown[0].text, question);
    // Reading follows the link, so this proves the target was written; the next check proves the
    // link was not replaced by a plain file.
    EXPECT_TRUE(readFile(QStringLiteral("B.ptp")).startsWith("VERSION\r\n"));
    EXPECT_TRUE(QFileInfo(folder() + QStringLiteral("B.ptp")).isSymLink()) << "the link stays a link";

    // Once the target exists, the link is named among the files replaced.
    boxes.shown.clear();
    chooseToSave(QStringLiteral("B"));
    boxes.script = { MsgBoxResult::no };
    EXPECT_FALSE(ProjectCommands::execSaveProjectAs());
    EXPECT_EQ(boxes.shown[0].text,
        QStringLiteral("B.ptp already exists.\nDo you want to replace it?\n\n"
                       "B.ptp is a symbolic link: the save writes %1.\n"
                       "B.ptn is a symbolic link: the save writes %2.")
            .arg(projectTarget, notesTarget));
}

// A folder or a pipe under a name the save would write is no file to create or replace: Save As
// says what it is and offers the dialog again, where another name saves.
TEST_F(ProjectCommandsTest, saveAsRefusesANameThatIsAFolderOrAPipe)
{
    // Opening a pipe for writing can block until something reads from it, so the command has to
    // recognise it before opening it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder() + QStringLiteral("Pipe.ptp")).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder() + QStringLiteral("Notes.ptn")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("Dir.ptp")));
    // The second row leaves Notes.ptp free and blocks just the notes file, which is enough to
    // refuse the name.
    const struct
    {
        const char *chosen;
        const char *text;
    } cases[] = {
        { "Pipe.ptp", "Pipe.ptp is not a regular file. The project cannot be saved under this name." },
        { "Notes", "Notes.ptn is not a regular file. The project cannot be saved under this name." },
        { "Dir", "Dir.ptp is a folder. The project cannot be saved under this name." },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen);
        boxes.shown.clear();
        fileDialogs.shown.clear();
        chooseToSave(QLatin1String(c.chosen));
        // Answers the dialog that reopens after the refusal; below, Ok closes the refusal and Yes
        // creates Fine.ptp.
        chooseToSave(QStringLiteral("Fine"));
        boxes.script = { MsgBoxResult::ok, MsgBoxResult::yes };
        EXPECT_TRUE(ProjectCommands::execSaveProjectAs());
        ASSERT_EQ(boxes.shown.size(), 2u);
        EXPECT_EQ(boxes.shown[0].text, QLatin1String(c.text));
        EXPECT_EQ(boxes.shown[0].icon, MsgBoxIcon::exclamation);
        EXPECT_EQ(boxes.shown[0].buttons, MsgBoxButtons::okOnly);
        EXPECT_EQ(boxes.shown[1].text, QStringLiteral("Fine.ptp does not exist.\nDo you want to create it?"));
        ASSERT_EQ(fileDialogs.shown.size(), 2u);
        EXPECT_EQ(fileDialogs.shown[1].fileName, folder() + QLatin1String(c.chosen)) << "offered again";
        EXPECT_EQ(ProgramSettings::projectName, QStringLiteral("Fine"));
        // Otherwise the next row would get the replace question for Fine.ptp instead of the create
        // question.
        QFile::remove(folder() + QStringLiteral("Fine.ptp"));
    }
    EXPECT_FALSE(QFileInfo(folder() + QStringLiteral("Pipe.ptp")).isFile()) << "the pipe stays a pipe";
    EXPECT_TRUE(QFileInfo(folder() + QStringLiteral("Dir.ptp")).isDir());
}

TEST_F(ProjectCommandsTest, saveUsesTheProjectsNameAndSaveAsOffersIt)
{
    chooseToSave(QStringLiteral("Named"));
    ASSERT_TRUE(ProjectCommands::execSaveProject()); // no name yet: Save As
    ASSERT_EQ(fileDialogs.shown.size(), 1u);
    const FileDialogRequest &first = fileDialogs.shown[0];
    EXPECT_EQ(first.title, QStringLiteral("Save Project"));
    EXPECT_EQ(first.filters.size(), 4);
    EXPECT_EQ(first.filters[2], QStringLiteral("Tessaline V1.6 Project File (*.ptp)"));
    EXPECT_EQ(first.folder, MdGetSpecialFolders::getDocumentsFolder(QString()));
    EXPECT_TRUE(first.fileName.isEmpty());

    // With the file gone, finding it again shows that the second save wrote it.
    QFile::remove(folder() + QStringLiteral("Named.ptp"));
    window.modified = true;
    EXPECT_TRUE(ProjectCommands::execSaveProject()); // named now: no dialog, no question
    EXPECT_EQ(fileDialogs.shown.size(), 1u);
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("Named.ptp")));
    EXPECT_FALSE(window.modified);

    // No path is queued, so this save is cancelled; it is run for the folder and name its dialog
    // starts with.
    EXPECT_FALSE(ProjectCommands::execSaveProjectAs());
    EXPECT_EQ(fileDialogs.shown[1].folder, folder());
    EXPECT_EQ(fileDialogs.shown[1].fileName, folder() + QStringLiteral("Named"));
}

TEST_F(ProjectCommandsTest, openAndImportStartInTheFolderGivenThenTheProjectsThenTheDocuments)
{
    chooseToSave(QStringLiteral("Source"));
    ASSERT_TRUE(ProjectCommands::execSaveProjectAs());
    // Without a project folder or a given one, the next dialog has to fall back to the documents
    // folder.
    ProgramSettings::projectPath.clear();

    // The flag chooses between opening (false) and importing (true). The first two dialogs are
    // cancelled; the third gets a path and really imports.
    ProjectCommands::execOpenProjectDialog(QString(), false);
    ProjectCommands::execOpenProjectDialog(QStringLiteral("/somewhere/"), true);
    ProgramSettings::projectPath = folder();
    fileDialogs.script.push_back({ folder() + QStringLiteral("Source.ptp"), 0 });
    ProjectCommands::execOpenProjectDialog(QString(), true);

    // The save at the start recorded dialog 0, so the three calls above are dialogs 1 to 3.
    ASSERT_EQ(fileDialogs.shown.size(), 4u);
    EXPECT_EQ(fileDialogs.shown[1].title, QStringLiteral("Open Project"));
    EXPECT_EQ(
        fileDialogs.shown[1].filters, QStringList({ QStringLiteral("Tessaline Project Files (*.ptp)") }));
    EXPECT_EQ(fileDialogs.shown[1].folder, MdGetSpecialFolders::getDocumentsFolder(QString()));
    EXPECT_EQ(fileDialogs.shown[2].title, QStringLiteral("Import Sequence List"));
    EXPECT_EQ(fileDialogs.shown[2].folder, QStringLiteral("/somewhere/"));
    EXPECT_EQ(fileDialogs.shown[3].folder, folder());
    // The import added the file's sequences after the project's and marked it modified.
    EXPECT_EQ(sendNames(), QStringList({ QStringLiteral("Ping"), QStringLiteral("Ping") }));
    // In the file "Ack" points at send sequence 0. The project already had one send sequence, so
    // the imported "Ping" lands at index 1 and the link moves with it: 0 + 1 = 1.
    EXPECT_EQ(modSequenceManagement::receiveSeqList[1].answerIndex, 1);
    EXPECT_TRUE(window.modified);
}

TEST_F(ProjectCommandsTest, importAsksTheSaveQuestionBeforeAddingAnything)
{
    window.modified = true;
    boxes.script = { MsgBoxResult::cancel };
    ProjectCommands::execOpenProjectDialog(QString(), true);
    // Neither the file dialog nor the stop call may come before the question is settled.
    EXPECT_TRUE(fileDialogs.shown.empty());
    EXPECT_FALSE(window.calls.contains(QStringLiteral("stop")));
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(ProjectCommandsTest, swapAsksAndOnlyOkSwaps)
{
    boxes.script = { MsgBoxResult::cancel };
    ProjectCommands::execSwapSequenceList();
    EXPECT_EQ(sendNames(), QStringList({ QStringLiteral("Ping") }));
    boxes.script = { MsgBoxResult::ok };
    ProjectCommands::execSwapSequenceList();
    // The two lists trade places whole: "Ack" is now sent and "Ping" received.
    EXPECT_EQ(sendNames(), QStringList({ QStringLiteral("Ack") }));
    EXPECT_EQ(receiveNames(), QStringList({ QStringLiteral("Ping") }));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Swap Send and Receive Sequence List"));
    EXPECT_EQ(boxes.shown[0].buttons, MsgBoxButtons::okCancel);
    EXPECT_EQ(boxes.shown[0].defaultButton, 1);
    EXPECT_TRUE(window.modified);
}

TEST_F(ProjectCommandsTest, aRecentProjectOpensByItsPathWithoutEnding)
{
    chooseToSave(QStringLiteral("Recent"));
    ASSERT_TRUE(ProjectCommands::execSaveProjectAs());
    // Lists and name are reset so that the values checked afterwards come from opening the file.
    modSequenceManagement::allocateSequenceLists();
    ProgramSettings::projectName.clear();
    ProjectCommands::openRecentProject(folder() + QStringLiteral("Recent"));
    EXPECT_EQ(sendNames(), QStringList({ QStringLiteral("Ping") }));
    EXPECT_EQ(ProgramSettings::projectName, QStringLiteral("Recent"));
}

// A plain mapping that needs neither files nor dialogs, hence no fixture.
TEST(ProjectCommandsVersions, filterEntriesMapToFileFormats)
{
    EXPECT_EQ(ProjectCommands::versionOfFilter(0), 0);
    EXPECT_EQ(ProjectCommands::versionOfFilter(1), 8);
    EXPECT_EQ(ProjectCommands::versionOfFilter(2), 7);
    EXPECT_EQ(ProjectCommands::versionOfFilter(3), 6);
    // An index past the four entries gives 0, the same as the entry for the current format.
    EXPECT_EQ(ProjectCommands::versionOfFilter(7), 0);
}
