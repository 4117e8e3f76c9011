/*
 * Saves a small project into a temporary folder and compares the files, the follow-up calls and
 * the error messages with what is expected. The fixture fills the global sequence lists, the save
 * reads them together with the global settings, and the recorded calls and messages show how far
 * it got. A successful save writes the project file, then the notes, then makes the project
 * current and disables saving; a failure ends that chain early. The version argument is also a
 * result: zero lets the save choose, and the number chosen comes back in it.
 */
#include "tests/project/project_test_support.h"

#include "tests/common/file_lock_holder.h"
#include "tests/common/file_size_limit.h"

#include "platform/AnsiCodePage.h"
#include "project/ProjectFileWriter.h"
#include "project/ProjectLifeCycle.h"
#include "sequence/InternalError.h"

#include <QDir>
#include <sys/stat.h>

using namespace projecttest;

using tess::test::FileLockHolder;

class ProjectSave : public ProjectTest
{
protected:
    ProjectSave()
    {
        // One send and one receive sequence are enough for a complete project; tests reach them as
        // element 0 of the global lists.
        addSend(QStringLiteral("Request"), { 0x52, 0x51, 0x0D });
        addReceive(QStringLiteral("Reply"), 0, { 0x52, 0x50, Any, 0x0D });
    }

    // The reference matters: a caller that saves twice with one variable passes the first save's
    // choice into the second unless it sets it back to 0.
    bool save(const QString &name, int16_t &version)
    {
        return ProgramSettings::saveProjectFile(folder(), name, version);
    }

    // Sorted by code point.
    QStringList filesInFolder() const
    {
        // Hidden is needed because the temporary files start with a dot and would otherwise go
        // unnoticed. Folders and pipes are not listed: Files excludes the first, and the second
        // appear only with QDir::System.
        QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        files.sort();
        return files;
    }
};

TEST_F(ProjectSave, saveWritesTheProjectAndMakesItCurrent)
{
    int16_t version = 0;
    ASSERT_TRUE(save(QStringLiteral("Demo"), version));
    EXPECT_EQ(version, 8);
    // The spans cover just the fixture's one record of each kind, whatever the length of the
    // lists.
    const std::span<const SendSequenceRecord> sends(modSequenceManagement::sendSeqList.data(), 1);
    const std::span<const ReceiveSequenceRecord> receives(modSequenceManagement::receiveSeqList.data(), 1);
    // The expected text comes from the same writer, so this checks the version, settings and
    // sequences handed to it and the encoding into the code page, not the file format itself.
    EXPECT_EQ(readFile(QStringLiteral("Demo.ptp")),
        AnsiCodePage::encode(
            ProjectFileWriter::projectFileText(8, ProgramSettings::commSettings, 0, sends, receives)));
    EXPECT_EQ(services.savedNotes, QStringList { folder() + QStringLiteral("Demo.ptn") });
    // The order counts: the project becomes current and saving is disabled only after the notes
    // are stored, so a failure there can still leave the project as unsaved.
    EXPECT_EQ(calls,
        (QStringList { QStringLiteral("SaveDocumentation"), QStringLiteral("setCurrentFile"),
            QStringLiteral("DisableSave") }));
    EXPECT_EQ(ProgramSettings::projectPath, folder());
    EXPECT_EQ(ProgramSettings::projectName, QStringLiteral("Demo"));
    EXPECT_TRUE(messageBox.shown.empty());

    // This checksum cannot be kept in version 8, so the automatic choice rises to 9. The variable
    // still holds 8 from the first save and must go back to 0, or 8 would be requested.
    modSequenceManagement::sendSeqList[0].checksumSpec = QStringLiteral("MOD256");
    version = 0;
    ASSERT_TRUE(save(QStringLiteral("Demo"), version));
    EXPECT_EQ(version, 9);
}

TEST_F(ProjectSave, version6WritesNoNotes)
{
    // Notes that already exist show both possible mistakes: overwriting them and deleting them.
    writeFile(QStringLiteral("Old.ptn"), "earlier notes");
    int16_t version = 6;
    ASSERT_TRUE(save(QStringLiteral("Old"), version));
    EXPECT_TRUE(services.savedNotes.isEmpty());
    EXPECT_EQ(readFile(QStringLiteral("Old.ptn")), QByteArray("earlier notes"));
    EXPECT_TRUE(readFile(QStringLiteral("Old.ptp")).startsWith("VERSION\r\n6\r\n"));
}

TEST_F(ProjectSave, anIllegalVersionIsAnInternalErrorAndWritesNothing)
{
    // 5 and 10 lie just outside the accepted range of 6 to 9. The loop variable is a copy because
    // the save takes a modifiable reference.
    for (int16_t version : { 5, 10, -1 }) {
        try {
            save(QStringLiteral("Bad"), version);
            // Reached only when nothing was thrown; without it the test would pass silently in
            // that case.
            ADD_FAILURE() << "no internal error for version " << version;
        } catch (const InternalErrorException &error) {
            EXPECT_EQ(error.reportedNumber(), 1002);
            EXPECT_EQ(error.message(), QStringLiteral("Illegal project file version"));
            EXPECT_EQ(error.source(), QStringLiteral("Tessaline.ProgramSettings"));
        }
    }
    EXPECT_TRUE(filesInFolder().isEmpty());
}

TEST_F(ProjectSave, aFailedWriteLeavesTheOldFileWholeAndSaysSo)
{
    // The old file has 37 bytes and so fits under the limit of 64 set below; the new project text
    // does not, which makes its write break off.
    const QByteArray old = "VERSION\r\n8\r\n\r\nthe last good project\r\n";
    writeFile(QStringLiteral("Demo.ptp"), old);
    ProgramSettings::projectName = QStringLiteral("Before");
    int16_t version = 0;
    {
        // The limit has its own block so that it covers the save alone and not the checks after
        // it.
        const tess::test::FileSizeLimit limit(64);
        EXPECT_FALSE(save(QStringLiteral("Demo"), version));
    }
    EXPECT_EQ(readFile(QStringLiteral("Demo.ptp")), old);
    EXPECT_EQ(filesInFolder(), QStringList { QStringLiteral("Demo.ptp") }) << "no temporary file left";
    ASSERT_EQ(messageTexts().size(), 1);
    // Only the beginning is compared, since the reason after the path is left open here; it is
    // printed on a mismatch.
    EXPECT_TRUE(messageTexts()[0].startsWith(
        QStringLiteral("Error while saving the project\n\n") + folder() + QStringLiteral("Demo.ptp:\n")))
        << messageTexts()[0].toStdString();
    EXPECT_EQ(messageBox.shown[0].icon, MsgBoxIcon::critical);
    EXPECT_TRUE(calls.isEmpty()) << "the project keeps its name and its modified state";
    EXPECT_EQ(ProgramSettings::projectName, QStringLiteral("Before"));
}

TEST_F(ProjectSave, aFolderThatCannotBeWrittenIsReported)
{
    int16_t version = 0;
    EXPECT_FALSE(ProgramSettings::saveProjectFile(
        folder() + QStringLiteral("gone/"), QStringLiteral("Demo"), version));
    // The folder was not created, so the message ends with the system's text for a missing path,
    // and the empty call list shows that the notes were not attempted.
    EXPECT_EQ(messageTexts(),
        QStringList { QStringLiteral("Error while saving the project\n\n") + folder()
            + QStringLiteral("gone/Demo.ptp:\nNo such file or directory") });
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(ProjectSave, notesThatCannotBeWrittenFailTheSave)
{
    services.notesSaveError = QStringLiteral("Permission denied");
    // Version 7 is used because it has notes; with version 6 the prepared error would not be met.
    int16_t version = 7;
    EXPECT_FALSE(save(QStringLiteral("Demo"), version));
    EXPECT_EQ(messageTexts(),
        QStringList { QStringLiteral("Error while saving the project\n\n") + folder()
            + QStringLiteral("Demo.ptn:\nPermission denied") });
    EXPECT_TRUE(readFile(QStringLiteral("Demo.ptp")).startsWith("VERSION\r\n7\r\n"))
        << "the project file stays";
    // The project file is written before the notes, so it exists here, but the chain ends at the
    // failed call: no setCurrentFile and no DisableSave follow.
    EXPECT_EQ(calls, QStringList { QStringLiteral("SaveDocumentation") });
}

// A save never puts a new file in the place of a pipe or a folder, of the project or of its notes,
// and then writes neither of the two.
TEST_F(ProjectSave, aPipeOrFolderUnderTheNameOfAFileWrittenFailsTheSave)
{
    const struct
    {
        const char *name;
        const char *blocked;
        bool folder;
        const char *reason;
    } cases[] = {
        { "PipeProject", "PipeProject.ptp", false, "It is not a regular file." },
        { "PipeNotes", "PipeNotes.ptn", false, "It is not a regular file." },
        { "FolderNotes", "FolderNotes.ptn", true, "It is a folder." },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The message list is compared as a whole, so the previous case's message has to go first.
        messageBox.shown.clear();
        const QString blocked = folder() + QLatin1String(c.blocked);
        if (c.folder)
            ASSERT_TRUE(QDir().mkdir(blocked));
        else
            ASSERT_EQ(::mkfifo(QFile::encodeName(blocked).constData(), 0600), 0);
        int16_t version = 0;
        EXPECT_FALSE(save(QLatin1String(c.name), version));
        EXPECT_EQ(messageTexts(),
            QStringList { QStringLiteral("Error while saving the project\n\n%1:\n%2")
                              .arg(blocked, QLatin1String(c.reason)) });
        // For a pipe this only says that no folder took its place; a regular file put there would
        // show up in the listing checked next.
        EXPECT_EQ(QFileInfo(blocked).isDir(), c.folder) << "left as it was";
        EXPECT_TRUE(filesInFolder().isEmpty()) << "neither file written";
        EXPECT_TRUE(calls.isEmpty()) << "the project keeps its name and its modified state";
    }
    // Version 6 writes no notes: a pipe there is no hindrance.
    int16_t version = 6;
    // PipeNotes.ptn is still the pipe made by the second case.
    EXPECT_TRUE(save(QStringLiteral("PipeNotes"), version));
}

TEST_F(ProjectSave, theFileThatWasReadIsReplacedWhateverItsCase)
{
    // The two files differ in case from the usual .ptp and .ptn, and the notes also from the
    // project's name. Writing to the usual names would leave two extra files on a case-sensitive
    // file system.
    writeFile(QStringLiteral("DEMO.PTP"), "old");
    writeFile(QStringLiteral("demo.PTN"), "old notes");
    int16_t version = 0;
    ASSERT_TRUE(save(QStringLiteral("DEMO"), version));
    EXPECT_EQ(filesInFolder(), (QStringList { QStringLiteral("DEMO.PTP"), QStringLiteral("demo.PTN") }));
    EXPECT_TRUE(readFile(QStringLiteral("DEMO.PTP")).startsWith("VERSION\r\n8\r\n"));
    EXPECT_EQ(services.savedNotes, QStringList { folder() + QStringLiteral("demo.PTN") });
}

TEST_F(ProjectSave, aSavedProjectOpensAsItWas)
{
    // The values set here differ from one another so that a field lost or swapped on the way shows
    // up in the final comparison.
    ProgramSettings::commSettings.CommType = 1;
    ProgramSettings::commSettings.ChannelAliasA = QStringLiteral("DTE");
    ProgramSettings::commDisplayMode = 3;
    SendSequenceRecord &send = modSequenceManagement::sendSeqList[0];
    send.checksumSpec = QStringLiteral("CRC-MODBUS L");
    send.repeatInterval = 1234;
    modSequenceManagement::receiveSeqList[0].comment = QStringLiteral("seen");
    addReceive(QStringLiteral("Nothing"), -1);
    // Built before the reset below clears the lists, and with a fixed version 9, which the second
    // save requests too; otherwise the two texts could differ in version alone.
    const QByteArray before
        = AnsiCodePage::encode(ProjectFileWriter::projectFileText(9, ProgramSettings::commSettings,
            ProgramSettings::commDisplayMode, std::span(modSequenceManagement::sendSeqList.data(), 1),
            std::span(modSequenceManagement::receiveSeqList.data(), 2)));
    int16_t version = 0;
    ASSERT_TRUE(save(QStringLiteral("Round"), version));

    // Without the reset, values still in memory could hide something the load does not restore.
    resetProjectState();
    QString name = QStringLiteral("Round");
    ASSERT_TRUE(ProgramSettings::loadProjectFile(folder(), name, false));
    EXPECT_EQ(ProgramSettings::commSettings.ChannelAliasA, QStringLiteral("DTE"));
    EXPECT_EQ(ProgramSettings::commDisplayMode, 3);
    version = 9;
    ASSERT_TRUE(save(QStringLiteral("Again"), version));
    EXPECT_EQ(readFile(QStringLiteral("Again.ptp")), before);
}

// A save killed while it wrote leaves its temporary file; the next save in that folder removes it,
// but not the temporary of a save running now, nor files that only look alike.
TEST_F(ProjectSave, temporariesLeftByAKilledSaveAreRemovedByTheNextSave)
{
    const QString killedName = QStringLiteral(".Demo.ptp.tessaline-1k9z.tmp");
    const QString runningName = QStringLiteral(".Other.ptn.tessaline-7q2b.tmp");
    // Both names fit the pattern of a temporary file. After the kill below, one is left without a
    // lock while the other's is still held, and the save tells them apart by that.
    FileLockHolder killed(folder() + killedName);
    FileLockHolder running(folder() + runningName);
    ASSERT_TRUE(killed.locked() && running.locked());
    killed.kill();
    // In turn these lack the program's marker, lack both the dot and the marker, have nothing
    // after the marker's hyphen, and lack the leading dot.
    const QStringList lookAlikes = { QStringLiteral(".Demo.ptp.k1l2.tmp"), QStringLiteral("Demo.tmp"),
        QStringLiteral(".Demo.ptp.tessaline-.tmp"), QStringLiteral("x.tessaline-12.tmp") };
    for (const QString &name : lookAlikes)
        writeFile(name, "not ours");
    // The link's own name fits the pattern, yet it must stay, as must its target.
    ASSERT_TRUE(
        QFile::link(folder() + QStringLiteral("Demo.tmp"), folder() + QStringLiteral(".L.tessaline-1.tmp")));

    int16_t version = 0;
    ASSERT_TRUE(save(QStringLiteral("Demo"), version));
    QStringList expected = lookAlikes;
    expected << QStringLiteral(".L.tessaline-1.tmp") << runningName << QStringLiteral("Demo.ptp");
    expected.sort();
    EXPECT_EQ(filesInFolder(), expected);

    running.kill();
    // With its lock gone the second temporary is removed as well, though it belongs to another
    // project: the clean-up covers the folder, not just the name being saved.
    ASSERT_TRUE(save(QStringLiteral("Demo"), version));
    expected.removeOne(runningName);
    EXPECT_EQ(filesInFolder(), expected);
}
