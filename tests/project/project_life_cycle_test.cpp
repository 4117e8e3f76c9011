/*
 * Runs the steps that replace, open and save the program's current project, with files in a test
 * folder and recorded message boxes and calls. The project is global state in ProgramSettings and
 * modSequenceManagement, so each test sets up a state, calls newProject, openProject,
 * openProjectNotes, loadProjectFile or saveProjectFile, and then looks at that state, at the texts
 * shown and at the log of calls. Failures differ in how far they reach: a file that is missing or
 * not a regular file leaves the project alone, while notes that fail during the read leave an open
 * with an empty project.
 */
#include "tests/project/project_test_support.h"

#include "platform/ProgramInfo.h"
#include "project/ProjectLifeCycle.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>

using namespace projecttest;

namespace {

// Has neither blank lines nor settings blocks; the reader takes it all the same. The one send
// sequence is enough to see whether the file was read.
const QByteArray smallProject = crlfLines({ "VERSION", "8", "SEND", "0", "Hello", "48 69", "0", "5" });

} // namespace

class ProjectLifeCycle : public ProjectTest
{
protected:
    QStringList openedNames() const { return sendNames(); }
};

TEST_F(ProjectLifeCycle, newProjectEmptiesTheListsAndKeepsSettingsAndFolder)
{
    // These values must outlive newProject, which empties the lists and the project name but
    // leaves settings, display mode and folder as they are.
    ProgramSettings::commSettings.CommType = 1;
    ProgramSettings::commSettings.ChannelAliasA = QStringLiteral("DTE");
    ProgramSettings::commSettings.CommChannelB = QStringLiteral("COM7");
    ProgramSettings::commDisplayMode = 2;
    ProgramSettings::projectPath = QStringLiteral("/work/");
    ProgramSettings::projectName = QStringLiteral("Old");
    addSend(QStringLiteral("a"));
    addReceive(QStringLiteral("r"), 0);
    modSequenceManagement::sendEditorIndex = 1;

    ProgramSettings::newProject();
    EXPECT_EQ(modSequenceManagement::sendSeqCount, 0);
    EXPECT_EQ(modSequenceManagement::receiveSeqCount, 0);
    EXPECT_EQ(modSequenceManagement::sendEditorIndex, 0);
    // The count is 0, yet element 0 can still be read: the emptied list keeps one blank record in
    // that place.
    EXPECT_EQ(modSequenceManagement::sendSeqList[0].name, QString()) << "the placeholder is fresh";
    EXPECT_EQ(ProgramSettings::commSettings.CommType, 1);
    EXPECT_EQ(ProgramSettings::commSettings.ChannelAliasA, QStringLiteral("DTE"));
    EXPECT_EQ(ProgramSettings::commSettings.CommChannelB, QStringLiteral("COM7"));
    EXPECT_EQ(ProgramSettings::commDisplayMode, 2);
    EXPECT_EQ(ProgramSettings::projectPath, QStringLiteral("/work/"));
    EXPECT_EQ(ProgramSettings::projectName, QString());
    // The log is compared as a whole, so both the calls and their order are fixed here. The extra
    // parentheses keep the commas of the list from splitting the macro's arguments.
    EXPECT_EQ(calls,
        (QStringList { QStringLiteral("closeFindDialog"), QStringLiteral("validateCommSettings"),
            QStringLiteral("resetFindDialogState"), QStringLiteral("clearDocumentation"),
            QStringLiteral("setWindowCaption"), QStringLiteral("DisableSave"),
            QStringLiteral("setSequenceVisibility 1"), QStringLiteral("setMainScreenDisplayStatus"),
            QStringLiteral("RefreshSendSeqList1"), QStringLiteral("RefreshReceiveSeqList1"),
            QStringLiteral("ResetSequenceDoc") }));
}

TEST_F(ProjectLifeCycle, aProjectIsOpenedByItsFolderAndNameWhateverTheExtension)
{
    writeFile(QStringLiteral("Demo.ptp"), smallProject);
    writeFile(QStringLiteral("my.project.ptp"), smallProject);
    // Only the last extension is cut, so "my.project.ptp" gives "my.project", and blanks around
    // the path are ignored. "Demo.txt" does not exist in the folder; its name leads to Demo.ptp.
    const struct
    {
        const char *path;
        const char *name;
    } cases[] = { { "Demo.txt", "Demo" }, { "Demo.ptp", "Demo" }, { "my.project.ptp", "my.project" },
        { "  Demo.ptp  ", "Demo" } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        // Otherwise the name left by the round before could pass for the one this round should
        // set.
        ProgramSettings::projectName.clear();
        // The second argument asks for the script hint, the third turns the open into an import.
        EXPECT_TRUE(ProgramSettings::openProject(folder() + QLatin1String(c.path), true, false));
        EXPECT_EQ(ProgramSettings::projectName, QLatin1String(c.name));
        EXPECT_EQ(openedNames(), QStringList { QStringLiteral("Hello") });
    }
    EXPECT_TRUE(messageBox.shown.empty());
}

TEST_F(ProjectLifeCycle, aMissingProjectFileLeavesTheProjectAlone)
{
    addSend(QStringLiteral("kept"));
    const QString path = folder() + QStringLiteral("Absent.txt");
    EXPECT_FALSE(ProgramSettings::openProject(path, true, false));
    // The message holds the path as it was passed in, with .txt, and not the .ptp name that was
    // looked for.
    EXPECT_EQ(messageTexts(), QStringList { QStringLiteral("Could not find project file ") + path });
    EXPECT_EQ(messageBox.shown[0].icon, MsgBoxIcon::critical);
    EXPECT_EQ(sendNames(), QStringList { QStringLiteral("kept") });
    // An empty log shows that not even the reset of newProject has begun.
    EXPECT_TRUE(calls.isEmpty());
}

// What stands under the name of a project or notes file but is no regular file is named as what
// it is and never opened: a read of a pipe without a writer would hold the program for good.
TEST_F(ProjectLifeCycle, aProjectOrNotesFileThatIsNoRegularFileIsNamedAndNotRead)
{
    addSend(QStringLiteral("kept"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder() + QStringLiteral("Pipe.ptp")).constData(), 0600), 0);
    // Differs in case from the Notes.ptn opened below, so the message shows that the name found on
    // disk is the one reported.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder() + QStringLiteral("NOTES.PTN")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("Folder.ptp")));
    // The kind is judged by what a link leads to: this one ends at the pipe and is refused like
    // it.
    ASSERT_TRUE(QFile::link(folder() + QStringLiteral("Pipe.ptp"), folder() + QStringLiteral("Link.ptp")));
    const struct
    {
        // opened is the name passed in and found the file the message must name. They differ where
        // the extension is replaced, Folder.txt to Folder.ptp, or the case does not match.
        const char *opened;
        bool notes;
        const char *found;
        const char *text;
    } cases[] = {
        { "Pipe.ptp", false, "Pipe.ptp", "The project file %1 is not a regular file and is not read." },
        { "Folder.txt", false, "Folder.ptp", "The project file %1 is a folder and is not read." },
        { "Link.ptp", false, "Link.ptp", "The project file %1 is not a regular file and is not read." },
        { "Notes.ptn", true, "NOTES.PTN", "The notes file %1 is not a regular file and is not read." },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.opened);
        messageBox.shown.clear();
        const QString path = folder() + QLatin1String(c.opened);
        EXPECT_FALSE(c.notes ? ProgramSettings::openProjectNotes(path)
                             : ProgramSettings::openProject(path, true, false));
        EXPECT_EQ(messageTexts(),
            QStringList { QString::fromLatin1(c.text).arg(folder() + QLatin1String(c.found)) });
        EXPECT_EQ(messageBox.shown[0].icon, MsgBoxIcon::critical);
        EXPECT_EQ(sendNames(), QStringList { QStringLiteral("kept") });
        EXPECT_TRUE(calls.isEmpty());
    }

    // Nor does the reader open a pipe handed to it by name.
    messageBox.shown.clear();
    // A variable and not a literal, because loadProjectFile can change the name it is given.
    QString name = QStringLiteral("Pipe");
    EXPECT_FALSE(ProgramSettings::loadProjectFile(folder(), name, false));
    EXPECT_EQ(messageTexts(),
        QStringList { QStringLiteral("Error opening project file Pipe.ptp\n\nnot a regular file") });
    EXPECT_EQ(sendNames(), QStringList { QStringLiteral("kept") });
}

// A notes file that is no regular file is named as the project file would be, and fails the read
// as notes that cannot be read do: an open ends with an empty project, an import keeps the
// sequences it added. The notes reader is never handed it.
TEST_F(ProjectLifeCycle, aNotesFileThatIsNoRegularFileEndsTheReadAndIsNamed)
{
    // The target of the "link to a folder" case. It lies outside the name Demo, so it is not
    // itself taken for notes.
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("Elsewhere")));
    const struct
    {
        const char *kind;
        const char *found;
        const char *wrong;
    } cases[] = { { "pipe", "Demo.ptn", "is not a regular file" }, { "folder", "Demo.ptn", "is a folder" },
        { "link to a folder", "Demo.ptn", "is a folder" }, { "pipe", "DEMO.PTN", "is not a regular file" } };
    for (const auto &c : cases) {
        // Open and import fail with the same message but leave different projects behind, which
        // the branches at the end of the loop check.
        for (const bool add : { false, true }) {
            SCOPED_TRACE(std::string(c.kind) + " " + c.found + (add ? ", import" : ", open"));
            const QString notes = folder() + QLatin1String(c.found);
            const QByteArray encoded = QFile::encodeName(notes);
            const QString kind = QLatin1String(c.kind);
            if (kind == QLatin1String("pipe"))
                ASSERT_EQ(::mkfifo(encoded.constData(), 0600), 0);
            else if (kind == QLatin1String("folder"))
                ASSERT_TRUE(QDir().mkdir(notes));
            else
                ASSERT_TRUE(QFile::link(folder() + QStringLiteral("Elsewhere"), notes));
            writeFile(QStringLiteral("Demo.ptp"), smallProject);
            // Every round starts from the same project: the round before has emptied it or added
            // "Hello" to it. The log is cleared last, since newProject writes to it as well.
            ProgramSettings::newProject();
            addSend(QStringLiteral("kept"));
            ProgramSettings::projectName = QStringLiteral("Before");
            messageBox.shown.clear();
            calls.clear();

            EXPECT_FALSE(ProgramSettings::openProject(folder() + QStringLiteral("Demo.ptp"), true, add));
            ASSERT_EQ(messageTexts(),
                QStringList { QStringLiteral("Error opening project documentation %1 - check if file is "
                                             "already open in second application, e.g. Word.\n\nThe notes "
                                             "file %2 %3 and is not read.")
                                  .arg(QLatin1String(c.found), notes, QLatin1String(c.wrong)) });
            EXPECT_EQ(messageBox.shown[0].icon, MsgBoxIcon::critical);
            // The kind of file is checked before the notes reader is called, so that a pipe cannot
            // block it.
            EXPECT_FALSE(calls.contains(QStringLiteral("LoadDocumentation")));
            if (add) {
                // The import fails, yet "Hello" was added before the notes were looked at. The
                // project has therefore changed and Save is enabled, under its old name.
                EXPECT_EQ(sendNames(), (QStringList { QStringLiteral("kept"), QStringLiteral("Hello") }));
                EXPECT_TRUE(calls.contains(QStringLiteral("EnableSave")));
                EXPECT_EQ(ProgramSettings::projectName, QStringLiteral("Before"));
            } else {
                EXPECT_EQ(sendNames(), QStringList());
                EXPECT_EQ(ProgramSettings::projectName, QString());
            }
            // The next round creates its notes anew, and mkfifo, mkdir and link fail on a name
            // that is taken. Removing the link takes away only the link; the check after the loops
            // confirms that its target is still there.
            ASSERT_TRUE(kind == QLatin1String("folder") ? QDir().rmdir(notes) : QFile::remove(notes));
        }
    }
    EXPECT_TRUE(QFileInfo(folder() + QStringLiteral("Elsewhere")).isDir());
}

TEST_F(ProjectLifeCycle, theScriptHintIsShownOnlyWhenAskedForAndTheScriptExists)
{
    writeFile(QStringLiteral("Demo.ptp"), smallProject);
    const QString hint
        = QStringLiteral("This project also has an accompanying Tessaline script (_auto.pts file). "
                         "Script files are only executed in the extended 'Tessaline Scripting' "
                         "software edition. See ")
        + QString::fromUtf8(ProgramInfo::productWebAddress) + QStringLiteral(" for more details.");
    const QString path = folder() + QStringLiteral("Demo.ptp");

    EXPECT_TRUE(ProgramSettings::openProject(path, true, false));
    EXPECT_TRUE(messageBox.shown.empty()) << "no script beside it";

    // The script is a program no one may run by opening a project: the hint names it only.
    const QString script = writeFile(QStringLiteral("Demo_auto.pts"), "#!/bin/sh\ntouch ran\n");
    QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);
    EXPECT_TRUE(ProgramSettings::openProject(path, true, false));
    EXPECT_EQ(messageTexts(), QStringList { hint });
    EXPECT_EQ(messageBox.shown[0].icon, MsgBoxIcon::information);
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("ran")));

    messageBox.shown.clear();
    // The script is still there, so it is the false second argument alone that keeps the hint
    // away.
    EXPECT_TRUE(ProgramSettings::openProject(path, false, false)) << "a sample";
    EXPECT_TRUE(ProgramSettings::openProject(path, false, true)) << "an import";
    EXPECT_TRUE(messageBox.shown.empty());

    // A name the reader suffixed is the one looked for.
    writeFile(QStringLiteral("Net.ptp"),
        crlfLines(
            { "VERSION", "8", "COMMSETTINGS", "0", "UDP:1", "COM2", "9600", "2", "63", "4", "0", "0" }));
    writeFile(QStringLiteral("Net_auto.pts"), "");
    // The answer that the channel question gets. It is set again before the second open, which
    // asks once more.
    messageBox.script = { MsgBoxResult::yes };
    EXPECT_TRUE(ProgramSettings::openProject(folder() + QStringLiteral("Net.ptp"), true, false));
    // Answering yes renames the project to Net_SerialOnly, so Net_auto.pts is not the script that
    // belongs to it.
    EXPECT_EQ(messageTexts().size(), 1) << "the channel question only";
    writeFile(QStringLiteral("Net_SerialOnly_auto.pts"), "");
    messageBox.script = { MsgBoxResult::yes };
    EXPECT_TRUE(ProgramSettings::openProject(folder() + QStringLiteral("Net.ptp"), true, false));
    // The list was not cleared in between: one question from the first open, then a question and
    // the hint from the second.
    EXPECT_EQ(messageTexts().size(), 3);
    EXPECT_EQ(messageTexts().last(), hint);
}

TEST_F(ProjectLifeCycle, aNotesFileOpensTheProjectBesideIt)
{
    writeFile(QStringLiteral("Demo.ptp"), smallProject);
    writeFile(QStringLiteral("Demo.ptn"), "notes");
    writeFile(QStringLiteral("Demo_auto.pts"), "");
    EXPECT_TRUE(ProgramSettings::openProjectNotes(folder() + QStringLiteral("Demo.ptn")));
    EXPECT_EQ(openedNames(), QStringList { QStringLiteral("Hello") });
    // The numbers are 0 for an open and two zeros for lists that are empty; an import of notes
    // shows 1 and the numbers of sequences already there.
    EXPECT_EQ(services.loadedNotes, QStringList { QStringLiteral("Demo.ptn 0 0 0") });
    EXPECT_EQ(ProgramSettings::projectName, QStringLiteral("Demo"));
    EXPECT_TRUE(messageBox.shown.empty()) << "never the script hint";
}

TEST_F(ProjectLifeCycle, notesAloneOpenAnEmptyProjectNamedAfterThem)
{
    addSend(QStringLiteral("old"));
    writeFile(QStringLiteral("Notes.ptn"), "notes");
    // False because no project file was read, although the notes are loaded and the project takes
    // their folder and name.
    EXPECT_FALSE(ProgramSettings::openProjectNotes(folder() + QStringLiteral("Notes.ptn")));
    EXPECT_EQ(modSequenceManagement::sendSeqCount, 0);
    EXPECT_EQ(services.loadedNotes, QStringList { QStringLiteral("Notes.ptn 0 0 0") });
    EXPECT_EQ(ProgramSettings::projectPath, folder());
    EXPECT_EQ(ProgramSettings::projectName, QStringLiteral("Notes"));
    // Only the end of the log matters here: the notes are loaded first, and the file becomes the
    // current one after that.
    EXPECT_EQ(calls.mid(calls.size() - 2),
        (QStringList { QStringLiteral("LoadDocumentation"), QStringLiteral("setCurrentFile") }));
    EXPECT_FALSE(calls.contains(QStringLiteral("EnableSave")));
    EXPECT_TRUE(messageBox.shown.empty());

    // The first Save then writes the project file beside the notes, without asking for a name.
    int16_t version = 0;
    EXPECT_TRUE(ProgramSettings::saveProjectFile(
        ProgramSettings::projectPath, ProgramSettings::projectName, version));
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("Notes.ptp")));
}

TEST_F(ProjectLifeCycle, notesThatCannotBeFoundOrReadAreReported)
{
    addSend(QStringLiteral("old"));
    const QString missing = folder() + QStringLiteral("Missing.ptn");
    EXPECT_FALSE(ProgramSettings::openProjectNotes(missing));
    EXPECT_EQ(messageTexts(), QStringList { QStringLiteral("Could not find notepad file ") + missing });
    // A missing file is noticed before the reset. Notes that exist but cannot be read, as below,
    // fail after it, so there the old sequences and the name are gone.
    EXPECT_EQ(sendNames(), QStringList { QStringLiteral("old") }) << "unchanged";

    messageBox.shown.clear();
    // Makes the recorded notes service fail with this text, which must reach the user below the
    // path.
    services.notesLoadError = QStringLiteral("This is not an RTF text.");
    ProgramSettings::projectName = QStringLiteral("Old");
    const QString broken = writeFile(QStringLiteral("Broken.ptn"), "notes");
    EXPECT_FALSE(ProgramSettings::openProjectNotes(broken));
    EXPECT_EQ(messageTexts(),
        QStringList { QStringLiteral("Error while trying to open notepad file ") + broken
            + QStringLiteral("\n\nThis is not an RTF text.") });
    EXPECT_EQ(modSequenceManagement::sendSeqCount, 0) << "empty";
    EXPECT_EQ(ProgramSettings::projectName, QString()) << "and unnamed";
}

TEST_F(ProjectLifeCycle, pathsAreNeverPassedThroughTheCodePage)
{
    // No single Windows code page holds this name: 1251 lacks the ü and 1252 lacks the Cyrillic
    // letters. A path converted on the way would lead to another folder, and the open or the save
    // would fail.
    const QString subfolder = QString::fromUtf8("Проекты ünal €");
    ASSERT_TRUE(QDir(dir.path()).mkdir(subfolder));
    writeFile(subfolder + QStringLiteral("/Demo.ptp"), smallProject);
    const QString path = folder() + subfolder + QStringLiteral("/Demo.ptp");
    ASSERT_TRUE(ProgramSettings::openProject(path, true, false));
    // The stored folder ends with a slash, so a file name can be appended to it directly.
    EXPECT_EQ(ProgramSettings::projectPath, folder() + subfolder + QLatin1Char('/'));
    int16_t version = 0;
    EXPECT_TRUE(
        ProgramSettings::saveProjectFile(ProgramSettings::projectPath, QStringLiteral("Copy"), version));
    EXPECT_TRUE(QFile::exists(folder() + subfolder + QStringLiteral("/Copy.ptp")));
}
