/*
 * Checks the store behind the settings file: lines of key=value under section headers, read and
 * rewritten without disturbing what a person typed there. Most cases write a file by hand or
 * through one SettingsStore, change it through setValue, and compare both the values read and the
 * exact bytes left on disk. Others put obstacles in the way of the file and expect a refusal with
 * an error text and nothing changed. The batch and two-instance cases have several stores, or a
 * second process, share one file, where a store has to notice what the others wrote.
 */
#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeMessageBox.h"
#include "project/settings/SettingsStore.h"
#include "tests/common/file_replacements.h"
#include "tests/common/folder_snapshot.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/scoped_file_permissions.h"
#include "tests/common/test_environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that cannot be opened gives a text of its own, so a failed comparison tells it apart from
// an empty file.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

// Decoding replaces bytes that are not UTF-8, so cases with such bytes compare through readBytes
// instead.
QString readFile(const QString &path)
{
    return QString::fromUtf8(readBytes(path));
}

// The file is closed when this returns, so a store opened next sees the whole text. A failed
// assertion here leaves only this helper, not the calling case.
void writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// Follows links and keeps just the permission bits. A path that cannot be examined gives 0, which
// matches none of the modes expected below.
mode_t modeOf(const QString &path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

// A fresh folder for each case, removed with the fixture. The Tessaline folder inside it does not
// exist yet, so a case that starts with setValue also checks that the store makes it.
class SettingsFile : public testing::Test
{
protected:
    QTemporaryDir folder;
    QString path() const { return folder.filePath(QStringLiteral("Tessaline/Tessaline.conf")); }
};

} // namespace

TEST(SettingsStoreLocation, isTheTessalineFileOfTheConfigHome)
{
    EXPECT_EQ(SettingsStore::userFilePath(),
        QString::fromStdString(tess::test::configHome()) + QStringLiteral("/Tessaline/Tessaline.conf"));
}

TEST_F(SettingsFile, valuesSurviveAReopenVerbatimAndInWriteOrder)
{
    // Values that a careless line format would damage: blanks at either end, a second equals sign,
    // brackets and a semicolon, nothing at all, and letters beyond ASCII. The keys are not in
    // alphabetical order, so sorting would show.
    const QList<SettingsStore::Entry> written = {
        { QStringLiteral("Zeta"), QStringLiteral(" 500") },
        { QStringLiteral("Alpha"), QStringLiteral("  two leading, two trailing  ") },
        { QStringLiteral("Path"), QStringLiteral("C:\\Work\\x=y;[z]") },
        { QStringLiteral("Empty"), QString() },
        { QStringLiteral("CommDisplayModeEnabled 1"), QStringLiteral("1") },
        { QStringLiteral("Alias"), QStringLiteral("Grüße ✓") },
    };
    {
        // The block ends this store before the next one opens the file, so the values compared
        // below come from disk.
        SettingsStore store(path());
        for (const auto &[key, value] : written)
            ASSERT_TRUE(store.setValue(QStringLiteral("Settings"), key, value))
                << store.lastError().toStdString();
        ASSERT_TRUE(
            store.setValue(QStringLiteral("Recent"), QStringLiteral("RecentProject1"), QStringLiteral("a")));
    }
    SettingsStore reopened(path());
    EXPECT_EQ(reopened.entries(QStringLiteral("Settings")), written);
    EXPECT_EQ(reopened.value(QStringLiteral("Settings"), QStringLiteral("Zeta")), QStringLiteral(" 500"));
    // A key saved with an empty value is there and gives an empty string; a key or section that
    // does not exist gives no value.
    EXPECT_EQ(reopened.value(QStringLiteral("Settings"), QStringLiteral("Empty")), QString());
    EXPECT_EQ(reopened.value(QStringLiteral("Settings"), QStringLiteral("Missing")), std::nullopt);
    EXPECT_EQ(reopened.value(QStringLiteral("Missing"), QStringLiteral("Zeta")), std::nullopt);
}

TEST_F(SettingsFile, namesMatchInAnyCaseAndKeepTheirFirstSpelling)
{
    SettingsStore store(path());
    ASSERT_TRUE(store.setValue(QStringLiteral("Colors"), QStringLiteral("DispBack"), QStringLiteral("1")));
    ASSERT_TRUE(store.setValue(QStringLiteral("COLORS"), QStringLiteral("dispback"), QStringLiteral("2")));
    ASSERT_TRUE(
        store.setValue(QStringLiteral("colors"), QStringLiteral("CmtTextColor"), QStringLiteral("3")));

    // The second save changed the value of the first key instead of adding a line, and the file
    // keeps the names as they were first written. The third save joined the same section.
    EXPECT_EQ(store.value(QStringLiteral("cOlOrS"), QStringLiteral("DISPBACK")), QStringLiteral("2"));
    EXPECT_EQ(readFile(path()), QStringLiteral("[Colors]\nDispBack=2\nCmtTextColor=3\n"));
}

TEST_F(SettingsFile, handEditedLinesAndUnknownSectionsAreWrittenBackUnchanged)
{
    // Lines of many kinds: a key before any header, mixed line ends, bytes that are not UTF-8,
    // lines that are no entries, a header without its closing bracket and one with blanks around
    // its name.
    const QByteArray original = "# written by hand\r\n"
                                "orphan=before any section\n"
                                "[Future Section]\n"
                                "Knob = 11 \n"
                                "Caf\xE9=Windows-1252 \xE9\xA0\r\n"
                                "a line without an equals sign\n"
                                "=no key\n"
                                "[broken header\n"
                                "\n"
                                "  [ Settings ]  \n"
                                "ProjectPath=/home/u/\r\n"
                                "; a comment after the key\n"
                                "\n"
                                "[Recent]\n"
                                "RecentProject1=/p/a\n";
    writeFile(path(), original);
    SettingsStore store(path());

    // Blanks around a key are dropped, but those of the value belong to it, so "Knob = 11 " reads
    // as " 11 ".
    EXPECT_EQ(store.value(QStringLiteral("Future Section"), QStringLiteral("knob")), QStringLiteral(" 11 "));
    EXPECT_EQ(store.value(QStringLiteral("Future Section"), QStringLiteral("")), std::nullopt);
    // Only the Knob line and the one after it count. The line without an equals sign, the one
    // without a key and the broken header are no entries, and the broken header does not end the
    // section either.
    EXPECT_EQ(store.entries(QStringLiteral("Future Section")).size(), 2);
    EXPECT_EQ(
        store.value(QStringLiteral("Settings"), QStringLiteral("ProjectPath")), QStringLiteral("/home/u/"));

    // One save for each way a file changes: a value replaced in its line, a key added to a
    // section, and a section added. The new key goes below the section's last line that is not
    // blank, here the comment, and the new section goes to the end after a blank line.
    ASSERT_TRUE(
        store.setValue(QStringLiteral("Settings"), QStringLiteral("ProjectPath"), QStringLiteral("/srv/")));
    ASSERT_TRUE(store.setValue(
        QStringLiteral("Settings"), QStringLiteral("SkipWelcomeScreen"), QStringLiteral("true")));
    ASSERT_TRUE(store.setValue(QStringLiteral("Stamp"), QStringLiteral("Date"), QStringLiteral("false")));

    // Untouched lines keep every byte, their CR and bytes that are no UTF-8 included; the
    // changed line keeps its CR line end.
    EXPECT_EQ(readBytes(path()),
        QByteArray("# written by hand\r\n"
                   "orphan=before any section\n"
                   "[Future Section]\n"
                   "Knob = 11 \n"
                   "Caf\xE9=Windows-1252 \xE9\xA0\r\n"
                   "a line without an equals sign\n"
                   "=no key\n"
                   "[broken header\n"
                   "\n"
                   "  [ Settings ]  \n"
                   "ProjectPath=/srv/\r\n"
                   "; a comment after the key\n"
                   "SkipWelcomeScreen=true\n"
                   "\n"
                   "[Recent]\n"
                   "RecentProject1=/p/a\n"
                   "\n"
                   "[Stamp]\n"
                   "Date=false\n"));
    SettingsStore reread(path());
    EXPECT_EQ(
        reread.value(QStringLiteral("Settings"), QStringLiteral("ProjectPath")), QStringLiteral("/srv/"))
        << "a CR line end is no part of the value";
}

TEST_F(SettingsFile, keysOutsideAnySectionAreNotSettings)
{
    writeFile(path(), "Key=value\n[Section]\n");
    SettingsStore store(path());
    // An empty section name does not reach the key above the first header, and that key does not
    // slip into the section that follows.
    EXPECT_EQ(store.value(QStringLiteral(""), QStringLiteral("Key")), std::nullopt);
    EXPECT_TRUE(store.entries(QStringLiteral("Section")).isEmpty());
}

TEST_F(SettingsFile, aRepeatedSectionOrKeyReadsItsFirstValue)
{
    // k stands three times, twice in one section and once in a section of the same name in another
    // case; the first, 1, wins. m stands only in the later section and is still found, so the two
    // read as one list of k=1 and m=4.
    writeFile(path(), "[A]\nk=1\nk=2\n[B]\nx=0\n[a]\nk=3\nm=4\n");
    SettingsStore store(path());
    EXPECT_EQ(store.value(QStringLiteral("A"), QStringLiteral("K")), QStringLiteral("1"));
    EXPECT_EQ(store.value(QStringLiteral("A"), QStringLiteral("m")), QStringLiteral("4"));
    const QList<SettingsStore::Entry> expected
        = { { QStringLiteral("k"), QStringLiteral("1") }, { QStringLiteral("m"), QStringLiteral("4") } };
    EXPECT_EQ(store.entries(QStringLiteral("a")), expected);
}

TEST_F(SettingsFile, isPrivateToTheUserAndLeavesNoTemporaryFiles)
{
    SettingsStore store(path());
    // The first save creates the file and the second replaces it, so the modes and the folder are
    // checked after both ways of writing.
    ASSERT_TRUE(store.setValue(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
    ASSERT_TRUE(store.setValue(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("w")));

    EXPECT_EQ(modeOf(path()), mode_t(0600));
    EXPECT_EQ(modeOf(QFileInfo(path()).absolutePath()), mode_t(0700));
    // Hidden files are listed too, so a temporary file with a leading dot would not go unnoticed.
    const QStringList files = QDir(QFileInfo(path()).absolutePath()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(files, QStringList { QStringLiteral("Tessaline.conf") });
}

TEST_F(SettingsFile, aFileWrittenWithWideModesIsTightenedOnTheNextWrite)
{
    // The mode is set explicitly, since the one a new file gets depends on the umask of the
    // process.
    writeFile(path(), "[S]\nk=v\n");
    ::chmod(QFile::encodeName(path()).constData(), 0644);
    SettingsStore store(path());
    ASSERT_TRUE(store.setValue(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("w")));
    EXPECT_EQ(modeOf(path()), mode_t(0600));
}

TEST_F(SettingsFile, aWriteThatCannotReachTheFolderIsReportedAndChangesNothing)
{
    // A plain file where the settings folder should be: no user, root included, can write there.
    writeFile(folder.filePath(QStringLiteral("Tessaline")), "not a folder");
    SettingsStore store(path());

    // The failed save must not live on in memory: the error names the path, and the key still has
    // no value, so readers see what is on disk.
    EXPECT_FALSE(store.setValue(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_TRUE(store.lastError().contains(path())) << store.lastError().toStdString();
    EXPECT_EQ(store.value(QStringLiteral("S"), QStringLiteral("k")), std::nullopt);
}

TEST_F(SettingsFile, aWriteIntoAReadOnlyFolderIsReportedAndKeepsTheOldValue)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "folder permissions do not bind the super-user";
    SettingsStore store(path());
    ASSERT_TRUE(store.setValue(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("old")));
    // Mode 0500 lets the store enter the folder and read the file but create nothing there. The
    // last line of the case gives the write permission back, without which the temporary folder
    // could not be cleared away.
    const QByteArray settingsFolder = QFile::encodeName(QFileInfo(path()).absolutePath());
    ::chmod(settingsFolder.constData(), 0500);

    EXPECT_FALSE(store.setValue(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("new")));
    EXPECT_FALSE(store.lastError().isEmpty());
    EXPECT_EQ(store.value(QStringLiteral("S"), QStringLiteral("k")), QStringLiteral("old"));
    EXPECT_EQ(readFile(path()), QStringLiteral("[S]\nk=old\n"));
    ::chmod(settingsFolder.constData(), 0700);
}

// A file the store cannot read: nothing is read (a pipe would block the program for good),
// nothing is written, so no link is followed to make its target and no file is replaced by one
// made without its contents, and the user is told once.
TEST_F(SettingsFile, aFileThatCannotBeReadIsNeverReplacedAndSaidOnce)
{
    const auto inFolder = [](const QString &p) { return QDir().mkpath(QFileInfo(p).absolutePath()); };
    const auto link = [](const QString &target, const QString &p) {
        return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(p).constData()) == 0;
    };
    // A row makes its obstacle at the given path and holds the one message expected for it, with
    // %1 for the path. The functions return whether the obstacle was really made, so a row cannot
    // pass on an ordinary path.
    const struct
    {
        const char *kind;
        std::function<bool(const QString &)> make;
        QString told;
    } cases[] = {
        { "folder", [](const QString &p) { return QDir().mkpath(p); },
            QStringLiteral("The settings file %1 is a folder. No setting is saved while it is there.") },
        { "pipe",
            [&](const QString &p) {
                return inFolder(p) && ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0;
            },
            QStringLiteral("The settings file %1 is not a regular file and is not read. No setting is "
                           "saved while it is there.") },
        { "file without read permission",
            [](const QString &p) {
                writeFile(p, "[S]\nk=old\n");
                return ::chmod(QFile::encodeName(p).constData(), 0) == 0;
            },
            QStringLiteral("The settings file %1 cannot be read (Permission denied). No setting is saved "
                           "until it can be read.") },
        { "link to nothing",
            [&](const QString &p) { return inFolder(p) && link(QStringLiteral("gone.conf"), p); },
            QStringLiteral("The settings file %1 is a link to a file that does not exist. No setting is "
                           "saved while it is there.") },
        { "loop of links",
            [&](const QString &p) {
                // The path leads to a second name and that one back to the path, so following the
                // links has no end.
                return inFolder(p) && link(p + QStringLiteral(".2"), p) && link(p, p + QStringLiteral(".2"));
            },
            QStringLiteral("The settings file %1 cannot be read (Too many levels of symbolic links). No "
                           "setting is saved until it can be read.") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        QTemporaryDir caseFolder;
        const QString file = caseFolder.filePath(QStringLiteral("Tessaline/Tessaline.conf"));
        ASSERT_TRUE(c.make(file));
        // Taken before the store exists and compared at the end, so a link target created, a file
        // replaced or an obstacle removed on the way would show.
        const QString before = tess::test::folderSnapshot(file);
        // The fake box has to be in place before the store is made, so that a message is caught
        // even if it comes with the first access.
        FakeMessageBox boxes;
        const ScopedInstall<MessageBoxService> installed(boxes);
        const tess::test::ScopedFilePermissions bound;
        SettingsStore store(file);

        EXPECT_EQ(store.value(QStringLiteral("S"), QStringLiteral("k")), std::nullopt);
        EXPECT_FALSE(store.setValue(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
        EXPECT_FALSE(store.lastError().isEmpty());
        {
            // A batch holds values back for later, yet here the save is refused at once and the
            // value does not show up as a waiting one.
            const SettingsStore::Batch batch(store);
            EXPECT_FALSE(store.setValue(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("w")));
            EXPECT_EQ(store.value(QStringLiteral("S"), QStringLiteral("k")), std::nullopt);
        }
        EXPECT_EQ(store.entries(QStringLiteral("S")), QList<SettingsStore::Entry> {});
        // Reads, saves and a batch have all met the obstacle by now, and the list still holds a
        // single message.
        EXPECT_EQ(boxes.takeTexts(), QStringList { c.told.arg(file) });
        EXPECT_EQ(tess::test::folderSnapshot(file), before);
    }
}

// A value edited by hand while the program runs is read and survives the program's next write.
TEST_F(SettingsFile, aHandEditBetweenTwoWritesIsSeenAndKept)
{
    SettingsStore store(path());
    ASSERT_TRUE(store.setValue(QStringLiteral("Colors"), QStringLiteral("DispBack"), QStringLiteral("1")));
    // Reading once before the edit gives the store the old value, so the next read has to notice
    // that the file changed.
    EXPECT_EQ(store.value(QStringLiteral("Colors"), QStringLiteral("DispBack")), QStringLiteral("1"));

    writeFile(path(), "[Colors]\nDispBack=255\n\n[Tweaks]\nMaxSendSequences=500\n");
    // The same store gives the new value without a call to reload.
    EXPECT_EQ(store.value(QStringLiteral("Colors"), QStringLiteral("DispBack")), QStringLiteral("255"));
    ASSERT_TRUE(
        store.setValue(QStringLiteral("Colors"), QStringLiteral("CmtTextColor"), QStringLiteral("7")));

    // The save starts from the edited text: the 255 and the section added by hand stay, and the
    // new key goes in before the blank line that ends Colors.
    EXPECT_EQ(readFile(path()),
        QStringLiteral("[Colors]\nDispBack=255\nCmtTextColor=7\n\n[Tweaks]\nMaxSendSequences=500\n"));
    EXPECT_EQ(
        store.value(QStringLiteral("Tweaks"), QStringLiteral("MaxSendSequences")), QStringLiteral("500"));
}

// The keys saved in one batch land where saving them one by one puts them, in one replacement
// of the file; until then the file is as it was and reads give the waiting values.
TEST_F(SettingsFile, aBatchWritesWhatSingleWritesWouldInOneReplacement)
{
    // Colors appears twice, in different letter case, and its first section also repeats a key.
    // That makes it matter which section and which line a save picks.
    const QByteArray original = "# by hand\r\n"
                                "[Colors]\r\n"
                                "DispBack=1\r\n"
                                "dispback=a second line of the key\n"
                                "\n"
                                "[Settings]\n"
                                "ProjectPath=/home/u/\n"
                                "\n"
                                "\n"
                                "[colors]\n"
                                "Dir2TextColor=5\n"
                                "[Future]\n"
                                "Knob=11\n";
    const struct
    {
        const char *section, *key, *value;
    } writes[] = {
        { "COLORS", "dispBack", "255" }, // the key's first line, named in another case
        { "Colors", "Dir2TextColor", "208" }, // only in the second section of that name
        { "Colors", "CmtTextColor", "7" }, // new: at the end of the first section of that name
        { "Settings", "SkipWelcomeScreen", "true" }, // new: before the blank lines ending the section
        { "Stamp", "Date", "false" }, // a new section
        { "stamp", "Time", " 500" }, // into that new section, spelled as first saved
        { "Recent", "RecentProject1", "/w/a" }, // a second new section
        { "Colors", "CmtTextColor", "8" }, // saved again: its last value in its first place
    };
    const QString single = folder.filePath(QStringLiteral("single/Tessaline.conf"));
    writeFile(single, original);
    // The same saves without a batch, on a copy of the same text, give the result that the batch
    // is measured against.
    SettingsStore oneByOne(single);
    for (const auto &w : writes)
        ASSERT_TRUE(
            oneByOne.setValue(QLatin1String(w.section), QLatin1String(w.key), QLatin1String(w.value)));

    writeFile(path(), original);
    SettingsStore batched(path());
    // Counting starts after the starting text is written, so that write is not among the
    // replacements.
    tess::test::FileReplacements replacements(path());
    {
        // Two batches are open on one store. The end of the inner one must not write; the file
        // changes when the outer one ends.
        const SettingsStore::Batch outer(batched);
        {
            const SettingsStore::Batch inner(batched);
            for (const auto &w : writes)
                ASSERT_TRUE(
                    batched.setValue(QLatin1String(w.section), QLatin1String(w.key), QLatin1String(w.value)));
        }
        EXPECT_EQ(readBytes(path()), original) << "an inner batch joins the outer one";
        // While the values wait, whole sections already read as they do after single saves, in the
        // same order. Future, which no save touches, is compared as well.
        for (const char *section : { "Colors", "Settings", "Stamp", "Recent", "Future" })
            EXPECT_EQ(batched.entries(QLatin1String(section)), oneByOne.entries(QLatin1String(section)))
                << section;
        EXPECT_EQ(
            batched.value(QStringLiteral("colors"), QStringLiteral("cmttextcolor")), QStringLiteral("8"));
    }
    // Eight saves, one replacement of the file.
    EXPECT_EQ(replacements.take(), 1);
    // The changed DispBack line keeps its CR, while added lines end with a line feed only, even
    // between lines that have a CR. CmtTextColor was saved as 7 and then as 8: it stays where the
    // first save put it and holds the last value.
    const QByteArray expected = "# by hand\r\n"
                                "[Colors]\r\n"
                                "DispBack=255\r\n"
                                "dispback=a second line of the key\n"
                                "CmtTextColor=8\n"
                                "\n"
                                "[Settings]\n"
                                "ProjectPath=/home/u/\n"
                                "SkipWelcomeScreen=true\n"
                                "\n"
                                "\n"
                                "[colors]\n"
                                "Dir2TextColor=208\n"
                                "[Future]\n"
                                "Knob=11\n"
                                "\n"
                                "[Stamp]\n"
                                "Date=false\n"
                                "Time= 500\n"
                                "\n"
                                "[Recent]\n"
                                "RecentProject1=/w/a\n";
    EXPECT_EQ(readBytes(path()), expected);
    EXPECT_EQ(readBytes(single), expected);
}

// Another instance saving while a batch waits: its keys stay, the batch's own keys win, and what
// it saved is read at once.
TEST_F(SettingsFile, keysAnotherInstanceSavesDuringABatchSurviveIt)
{
    writeFile(path(), "[Colors]\nDispBack=1\n");
    // Both stores are open on the same file in one process, each standing for an instance of the
    // program.
    SettingsStore mine(path());
    SettingsStore other(path());
    {
        const SettingsStore::Batch batch(mine);
        ASSERT_TRUE(mine.setValue(QStringLiteral("Colors"), QStringLiteral("DispBack"), QStringLiteral("2")));
        ASSERT_TRUE(mine.setValue(
            QStringLiteral("Recent"), QStringLiteral("RecentProject1"), QStringLiteral("/w/mine")));
        ASSERT_TRUE(
            other.setValue(QStringLiteral("Colors"), QStringLiteral("DispBack"), QStringLiteral("3")));
        ASSERT_TRUE(
            other.setValue(QStringLiteral("Colors"), QStringLiteral("CmtTextColor"), QStringLiteral("7")));
        ASSERT_TRUE(
            other.setValue(QStringLiteral("Tweaks"), QStringLiteral("ComWaitTimeout"), QStringLiteral("50")));
        // A key that the batch does not hold comes from the file and shows what the other store
        // just saved. DispBack is waiting in the batch, so it reads as 2 although the file says 3.
        EXPECT_EQ(mine.value(QStringLiteral("Colors"), QStringLiteral("CmtTextColor")), QStringLiteral("7"));
        EXPECT_EQ(mine.value(QStringLiteral("Colors"), QStringLiteral("DispBack")), QStringLiteral("2"));
    }
    // The waiting values go into the file as it is when the batch ends, not as it was at its
    // start. So 2 replaces the other's 3, the keys of the other store remain, and Recent follows
    // the Tweaks section that came in meanwhile.
    EXPECT_EQ(readFile(path()),
        QStringLiteral("[Colors]\nDispBack=2\nCmtTextColor=7\n\n[Tweaks]\nComWaitTimeout=50\n\n[Recent]\n"
                       "RecentProject1=/w/mine\n"));
    // The other store sees in turn that its own 3 was overwritten.
    EXPECT_EQ(other.value(QStringLiteral("Colors"), QStringLiteral("DispBack")), QStringLiteral("2"));
}

namespace {

// Names the environment variable that carries the path of the shared file to the second process.
// Its absence is what makes the writing case skip itself in an ordinary run.
const char secondWriterVariable[] = "TESS_SETTINGS_SECOND_WRITER";
// Used by the writing process and by the case that checks its keys, so the two agree: Other0 to
// Other39.
constexpr int secondWriterKeys = 40;

} // namespace

// The second process of the case below: another instance of the program writing its own keys
// into the same file. Runs only when that case starts it.
TEST(SettingsStoreSecondProcess, writesItsKeys)
{
    const QString file = qEnvironmentVariable(secondWriterVariable);
    if (file.isEmpty())
        GTEST_SKIP() << "started by the two-instance case only";
    SettingsStore store(file);
    for (int index = 0; index < secondWriterKeys; ++index)
        ASSERT_TRUE(store.setValue(QStringLiteral("Recent"), QStringLiteral("Other%1").arg(index),
            QStringLiteral("/w/other%1.ptp").arg(index)))
            << store.lastError().toStdString();
}

// Two instances write different keys at the same time: no key of either is lost, and each sees
// what the other wrote.
TEST_F(SettingsFile, twoProcessesWritingDifferentKeysKeepEachOthersKeys)
{
    SettingsStore store(path());
    // Written before the second process starts, so the file already has a Recent section when both
    // begin to add to it.
    ASSERT_TRUE(store.setValue(QStringLiteral("Recent"), QStringLiteral("Mine0"), QStringLiteral("0")));
    QProcess second;
    // The environment set on a process replaces the inherited one, so the variable is added to a
    // copy of this process's own.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(secondWriterVariable), path());
    second.setProcessEnvironment(environment);
    // Starts this same test program again, with a filter that leaves only the writing case to run.
    second.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_filter=SettingsStoreSecondProcess.*") });
    ASSERT_TRUE(second.waitForStarted());

    // This instance writes on until it sees the other's last key, so the writes overlap.
    const QString lastOther = QStringLiteral("Other%1").arg(secondWriterKeys - 1);
    // Mine0 is already saved, so this is both the number of the next key and the count of keys
    // saved so far.
    int mine = 1;
    bool secondEnded = false;
    for (; !store.value(QStringLiteral("Recent"), lastOther) && !secondEnded; ++mine) {
        secondEnded = second.waitForFinished(0);
        ASSERT_TRUE(store.setValue(
            QStringLiteral("Recent"), QStringLiteral("Mine%1").arg(mine), QString::number(mine)))
            << store.lastError().toStdString();
    }
    ASSERT_TRUE(second.waitForFinished(120000));
    // The writing case reports a failed save through the exit code; its output is shown here
    // because it would otherwise be lost.
    ASSERT_EQ(second.exitCode(), 0) << second.readAllStandardOutput().toStdString();
    EXPECT_EQ(store.value(QStringLiteral("Recent"), lastOther),
        QStringLiteral("/w/other%1.ptp").arg(secondWriterKeys - 1));

    SettingsStore reread(path());
    const QList<SettingsStore::Entry> entries = reread.entries(QStringLiteral("Recent"));
    // If the loop stopped at 25, say, Mine0 to Mine24 and the 40 keys of the other process make 65
    // entries. A key lost or listed twice would change the count, and the loops below check the
    // values one by one.
    EXPECT_EQ(entries.size(), mine + secondWriterKeys);
    for (int index = 0; index < mine; ++index)
        EXPECT_EQ(reread.value(QStringLiteral("Recent"), QStringLiteral("Mine%1").arg(index)),
            QString::number(index));
    for (int index = 0; index < secondWriterKeys; ++index)
        EXPECT_EQ(reread.value(QStringLiteral("Recent"), QStringLiteral("Other%1").arg(index)),
            QStringLiteral("/w/other%1.ptp").arg(index));
}

TEST_F(SettingsFile, textsThatWouldBreakTheLineFormatAreRefused)
{
    SettingsStore store(path());
    ASSERT_TRUE(store.setValue(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("kept")));
    // Texts that would not read back as they were saved. The key "a=b" with the value "v" would
    // give the line a=b=v, which reads as the key a, and the key "[x]" would start its line like a
    // section header. Line ends and a null character in values are refused too, as are a closing
    // bracket in a section name and empty names.
    const struct
    {
        QString section, key, value;
    } refused[] = {
        { QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("two\nlines") },
        { QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("carriage\rreturn") },
        { QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("nul") + QChar(0) },
        { QStringLiteral("S"), QStringLiteral("a=b"), QStringLiteral("v") },
        { QStringLiteral("S"), QStringLiteral("[x]"), QStringLiteral("v") },
        { QStringLiteral("S"), QStringLiteral(""), QStringLiteral("v") },
        { QStringLiteral("S]"), QStringLiteral("k"), QStringLiteral("v") },
        { QStringLiteral(""), QStringLiteral("k"), QStringLiteral("v") },
    };
    for (const auto &c : refused) {
        EXPECT_FALSE(store.setValue(c.section, c.key, c.value)) << c.key.toStdString();
        EXPECT_FALSE(store.lastError().isEmpty());
    }
    // After all the refusals the file still holds just the first save, so no refused text reached
    // it even in part.
    EXPECT_EQ(readFile(path()), QStringLiteral("[S]\nk=kept\n"));
}
