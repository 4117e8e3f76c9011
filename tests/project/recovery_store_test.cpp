// The store of recovery copies: where a copy lies and who may read it, which copies count as left
// behind by a program that ended, and what discarding and adopting one do.

#include "project/RecoveryStore.h"
#include "tests/common/file_lock_holder.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using tess::test::FileLockHolder;

QString stateHome()
{
    return QString::fromStdString(tess::test::stateHome());
}

QString recoveryFolder()
{
    return stateHome() + QStringLiteral("/tessaline/recovery");
}

mode_t modeOf(const QString &path)
{
    struct stat info
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

QStringList copyFolders(const QString &folder = recoveryFolder())
{
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

RecoveryStore::About about(const QString &folder, const QString &name, int hour, qint64 program = 4242)
{
    RecoveryStore::About what;
    what.projectFolder = folder;
    what.projectName = name;
    what.changed = QDateTime(QDate(2026, 12, 17), QTime(hour, 30, 15, 250), QTimeZone::utc());
    what.programId = program;
    what.programStarted = QDateTime(QDate(2026, 12, 17), QTime(7, 0), QTimeZone::utc()).addSecs(program);
    return what;
}

void expectSameAbout(const RecoveryStore::About &read, const RecoveryStore::About &written)
{
    EXPECT_EQ(read.projectFolder, written.projectFolder);
    EXPECT_EQ(read.projectName, written.projectName);
    EXPECT_EQ(read.changed, written.changed);
    EXPECT_EQ(read.programId, written.programId);
    EXPECT_EQ(read.programStarted, written.programStarted);
    EXPECT_TRUE(read.readWhole);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

const RecoveryStore::About demo = about(QStringLiteral("/data/projects/"), QStringLiteral("Demo"), 9);

// A copy whose program has ended; its folder.
QString leftCopy(const QByteArray &project, const RecoveryStore::About &what = demo)
{
    RecoveryStore ended;
    EXPECT_EQ(ended.write(project, QByteArray(), what), QString());
    return ended.copyFolder();
}

} // namespace

TEST(RecoveryStore, aCopyLiesInThePrivateStateFolderAndOnlyItsOwnerMayReadIt)
{
    RecoveryStore store;
    EXPECT_EQ(store.copyFolder(), QString());
    ASSERT_EQ(store.write("project bytes", "notes bytes", demo), QString());
    const QString folder = store.copyFolder();
    EXPECT_EQ(QFileInfo(folder.chopped(1)).absolutePath(), recoveryFolder());
    EXPECT_TRUE(QDir(folder).dirName().startsWith(QString::number(::getpid()) + QLatin1Char('-')));
    EXPECT_EQ(contentOf(folder + QStringLiteral("project.ptp")), "project bytes");
    EXPECT_EQ(contentOf(folder + QStringLiteral("project.ptn")), "notes bytes");
    for (const QString &made : { stateHome() + QStringLiteral("/tessaline"), recoveryFolder(), folder })
        EXPECT_EQ(modeOf(made), 0700u) << made.toStdString();
    for (const char *file : { "project.ptp", "project.ptn", "about", "lock" })
        EXPECT_EQ(modeOf(folder + QLatin1String(file)), 0600u) << file;

    // Notes that are gone take their file with them; the copy stays where it is.
    ASSERT_EQ(store.write("again", QByteArray(), demo), QString());
    EXPECT_EQ(store.copyFolder(), folder);
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("project.ptn")));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
        (QStringList { QStringLiteral("about"), QStringLiteral("lock"), QStringLiteral("project.ptp") }));
    // A copy of a program that runs is none left behind.
    EXPECT_TRUE(RecoveryStore::leftCopies().empty());

    store.remove();
    EXPECT_EQ(store.copyFolder(), QString());
    EXPECT_EQ(copyFolders(), QStringList());
}

TEST(RecoveryStore, copiesOfEndedProgramsAreFoundOldestFirstAndAreDiscardedOrAdopted)
{
    leftCopy("newer", demo);
    const RecoveryStore::About untitled = about(QString(), QString(), 8, 77);
    leftCopy("older", untitled);
    std::vector<RecoveryStore::LeftCopy> left = RecoveryStore::leftCopies();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(contentOf(left[0].folder() + QStringLiteral("project.ptp")), "older");
    expectSameAbout(left[0].about(), untitled);
    expectSameAbout(left[1].about(), demo);
    EXPECT_EQ(left[1].foreignFile(), QString());
    // Held by whoever found them: no one else is offered them meanwhile.
    EXPECT_TRUE(RecoveryStore::leftCopies().empty());

    const QString adopted = left[1].folder();
    EXPECT_TRUE(RecoveryStore::discard(std::move(left[0])));
    RecoveryStore store;
    store.adopt(std::move(left[1]));
    EXPECT_EQ(store.copyFolder(), adopted);
    EXPECT_EQ(copyFolders(), QStringList { QDir(adopted).dirName() });
    EXPECT_TRUE(RecoveryStore::leftCopies().empty());
    ASSERT_EQ(store.write("changed", QByteArray(), demo), QString());
    EXPECT_EQ(contentOf(adopted + QStringLiteral("project.ptp")), "changed");
    store.remove();
    EXPECT_EQ(copyFolders(), QStringList());
}

// Another program that runs holds its copy's lock: its copy is neither offered nor touched.
TEST(RecoveryStore, aCopyWhoseLockAnotherProcessHoldsIsLeftAlone)
{
    const QString folder = leftCopy("running");
    FileLockHolder running(folder + QStringLiteral("lock"));
    ASSERT_TRUE(running.locked());
    EXPECT_TRUE(RecoveryStore::leftCopies().empty());
    EXPECT_EQ(contentOf(folder + QStringLiteral("project.ptp")), "running");

    running.kill();
    EXPECT_EQ(RecoveryStore::leftCopies().size(), 1u);
}

// A program killed while it made its copy's folder leaves one without a project file: nothing to
// offer, so it goes. What does not look like a copy stays.
TEST(RecoveryStore, anEmptyCopyFolderGoesAndForeignFoldersStay)
{
    ASSERT_TRUE(RecoveryStore::recoveryFolderPrivate());
    const QDir recovery(recoveryFolder());
    ASSERT_TRUE(recovery.mkdir(QStringLiteral("123-abc")));
    QFile lock(recovery.filePath(QStringLiteral("123-abc/lock")));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    ASSERT_TRUE(recovery.mkdir(QStringLiteral("124-nolock")));
    ASSERT_TRUE(recovery.mkdir(QStringLiteral("mine")));

    EXPECT_TRUE(RecoveryStore::leftCopies().empty());
    EXPECT_EQ(copyFolders(), (QStringList { QStringLiteral("124-nolock"), QStringLiteral("mine") }));
}

// A discarded copy, and a copy found without its project file, go with their whole folder: the
// folders in it to any depth and the links in it, each link removed as a link; the folder a link
// leads to keeps all it holds.
TEST(RecoveryStore, aCopyGoesWithAllItsFolderHoldsAndNothingALinkLeadsTo)
{
    const QString outside = stateHome() + QStringLiteral("/outside");
    ASSERT_TRUE(QDir().mkpath(outside + QStringLiteral("/inner")));
    writeFile(outside + QStringLiteral("/inner/users-file"), "the user's");
    for (const bool discarded : { true, false }) {
        SCOPED_TRACE(discarded ? "discarded" : "without its project file");
        const QString folder = leftCopy("copied");
        if (!discarded) {
            ASSERT_TRUE(QFile::remove(folder + QStringLiteral("project.ptp")));
        }
        QString level = folder;
        for (int depth = 0; depth < 300; ++depth) {
            ASSERT_TRUE(QFile::link(outside, level + QStringLiteral("up")));
            writeFile(level + QStringLiteral("file"), "in the copy");
            level += QStringLiteral("d/");
            ASSERT_TRUE(QDir().mkdir(level));
        }
        ASSERT_TRUE(
            QFile::link(outside + QStringLiteral("/inner/users-file"), level + QStringLiteral("link")));

        std::vector<RecoveryStore::LeftCopy> left = RecoveryStore::leftCopies();
        ASSERT_EQ(left.size(), discarded ? 1u : 0u);
        if (discarded) {
            EXPECT_TRUE(RecoveryStore::discard(std::move(left[0])));
        }
        EXPECT_FALSE(QFileInfo::exists(folder));
        EXPECT_EQ(copyFolders(), QStringList());
        EXPECT_EQ(contentOf(outside + QStringLiteral("/inner/users-file")), "the user's");
        EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList { QStringLiteral("inner") });
    }
}

// A folder that others may enter, or one that is not the user's own folder, might hold copies
// put there by someone else, or hand the user's copies to someone else: none is read or written.
TEST(RecoveryStore, aRecoveryFolderThatIsNotPrivateIsRefused)
{
    const QString elsewhere = stateHome() + QStringLiteral("/elsewhere");
    const auto chmodTo = [](const QString &path, mode_t mode) {
        return [path, mode] { return ::chmod(QFile::encodeName(path).constData(), mode) == 0; };
    };
    const struct
    {
        const char *name;
        std::function<bool()> open;
    } faults[] = {
        { "program folder open to the group", chmodTo(stateHome() + QStringLiteral("/tessaline"), 0750) },
        { "recovery folder open to others", chmodTo(recoveryFolder(), 0701) },
        { "recovery folder a link",
            [&] {
                return QDir().rename(recoveryFolder(), elsewhere) && QFile::link(elsewhere, recoveryFolder());
            } },
    };
    for (const auto &fault : faults) {
        SCOPED_TRACE(fault.name);
        std::filesystem::remove_all(tess::test::stateHome());
        const QString copy = QDir(leftCopy("left")).dirName();
        ASSERT_TRUE(fault.open());

        EXPECT_FALSE(RecoveryStore::recoveryFolderPrivate());
        EXPECT_TRUE(RecoveryStore::leftCopies().empty());
        RecoveryStore store;
        EXPECT_TRUE(store.write("new", QByteArray(), demo).contains(recoveryFolder()));
        EXPECT_EQ(store.copyFolder(), QString());
        const QString real = QFileInfo(recoveryFolder()).isSymLink() ? elsewhere : recoveryFolder();
        EXPECT_EQ(copyFolders(real), QStringList { copy });
    }
}

// Nothing is made for a program that never copies a project: the folders come with the first copy.
TEST(RecoveryStore, theRecoveryFolderIsMadeAtTheFirstCopyOnly)
{
    const QString programFolder = stateHome() + QStringLiteral("/tessaline");
    EXPECT_TRUE(RecoveryStore::leftCopies().empty());
    EXPECT_FALSE(QFileInfo::exists(programFolder));

    RecoveryStore store;
    ASSERT_EQ(store.write("first", QByteArray(), demo), QString());
    EXPECT_EQ(modeOf(recoveryFolder()), 0700u);
}

// A copy whose files are links (or pipes) was not left so by the program, nor one holding a link
// of another name, which the reader could take for its notes. Reading it follows no link and waits
// on no pipe; it is found with the file named; and a copy written again replaces the name, never
// what a link leads to.
TEST(RecoveryStore, aCopysFilesAreNeitherReadNorWrittenThroughALink)
{
    const QString outsideFolder = stateHome() + QStringLiteral("/outside/");
    const QString outside = outsideFolder + QStringLiteral("users-file");
    const struct
    {
        const char *file;
        bool pipe;
    } rows[] = { { "project.ptp", false }, { "project.ptn", false }, { "about", false }, { "about", true },
        { "project.ptn", true }, { "Project.PTN", false } };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.file) + (row.pipe ? " as a pipe" : " as a link"));
        std::filesystem::remove_all(tess::test::stateHome());
        ASSERT_TRUE(QDir().mkpath(outsideFolder));
        writeFile(outside, "folder=/elsewhere/\nname=Outside\n");
        ASSERT_EQ(::chmod(QFile::encodeName(outside).constData(), 0644), 0);
        const QString planted = leftCopy("copied") + QLatin1String(row.file);
        const QByteArray plantedName = QFile::encodeName(planted);
        ::unlink(plantedName.constData());
        ASSERT_TRUE(row.pipe ? ::mkfifo(plantedName.constData(), 0600) == 0 : QFile::link(outside, planted));

        std::vector<RecoveryStore::LeftCopy> left = RecoveryStore::leftCopies();
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left[0].foreignFile(), QLatin1String(row.file));
        EXPECT_NE(left[0].about().projectName, QStringLiteral("Outside"));

        RecoveryStore store;
        store.adopt(std::move(left[0]));
        ASSERT_EQ(store.write("again", "notes again", demo), QString());
        EXPECT_EQ(contentOf(outside), "folder=/elsewhere/\nname=Outside\n");
        EXPECT_EQ(modeOf(outside), 0644u);
        // The program's own names are files of its own again; a link of another name stays a link.
        if (QLatin1String(row.file) != QLatin1String("Project.PTN")) {
            EXPECT_EQ(modeOf(planted), 0600u);
            EXPECT_TRUE(QFileInfo(planted).isFile() && !QFileInfo(planted).isSymLink());
        }
        store.remove();
        EXPECT_EQ(copyFolders(), QStringList());
        EXPECT_EQ(contentOf(outside), "folder=/elsewhere/\nname=Outside\n");
    }
}

// A side record of any size is read only as far as any record of the program goes; its cut texts
// name no file to save to.
TEST(RecoveryStore, aHugeSideRecordIsReadInABoundedPieceAndNamesNoFile)
{
    const QString folder = leftCopy("copied");
    const QByteArray hugeName(50 * 1024 * 1024, 'N');
    writeFile(folder + QStringLiteral("about"),
        "folder=/data/\nname=" + hugeName + "\nchanged=2026-12-17T09:30:15Z\n");

    const std::vector<RecoveryStore::LeftCopy> left = RecoveryStore::leftCopies();
    ASSERT_EQ(left.size(), 1u);
    const RecoveryStore::About &read = left[0].about();
    EXPECT_FALSE(read.readWhole);
    EXPECT_EQ(read.projectFolder, QStringLiteral("/data/"));
    EXPECT_LE(read.projectName.size(), RecoveryStore::aboutLimit);
    EXPECT_TRUE(read.projectName.startsWith(QStringLiteral("NNNN")));
    EXPECT_FALSE(read.namesProjectFile());
    // The time of a cut record falls back to the project file's.
    EXPECT_TRUE(read.changed.isValid());
}

// Only a record that can be the project's own files gives a name that Save would write to.
TEST(RecoveryStore, aRecordNamesAProjectFileOnlyWithAnAbsoluteFolderAndAPlainName)
{
    const struct
    {
        const char *name;
        QString folder;
        QString project;
        bool names;
    } rows[] = {
        { "plain", QStringLiteral("/data/projects/"), QStringLiteral("Demo"), true },
        { "a name as long as a file name may be", QStringLiteral("/data/"), QString(251, QLatin1Char('n')),
            true },
        { "a longer name", QStringLiteral("/data/"), QString(252, QLatin1Char('n')), false },
        { "a name with a folder", QStringLiteral("/data/"), QStringLiteral("../etc/Demo"), false },
        { "a relative folder", QStringLiteral("data/"), QStringLiteral("Demo"), false },
        { "a folder without its separator", QStringLiteral("/data"), QStringLiteral("Demo"), false },
        { "a folder longer than a path",
            QLatin1Char('/') + QString(5000, QLatin1Char('f')) + QLatin1Char('/'), QStringLiteral("Demo"),
            false },
        { "untitled", QString(), QString(), false },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(about(row.folder, row.project, 9).namesProjectFile(), row.names);
    }
    RecoveryStore::About cut = demo;
    cut.readWhole = false;
    EXPECT_FALSE(cut.namesProjectFile());
}

// Copies left by the earlier version of the program record the time as "written".
TEST(RecoveryStore, anEarlierSideRecordGivesItsTime)
{
    const QString folder = leftCopy("copied");
    writeFile(
        folder + QStringLiteral("about"), "folder=/data/\nname=Demo\nwritten=2026-12-17T09:30:15.250Z\n");
    const std::vector<RecoveryStore::LeftCopy> left = RecoveryStore::leftCopies();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].about().changed, demo.changed);
    EXPECT_EQ(left[0].about().programId, 0);
    EXPECT_TRUE(left[0].about().namesProjectFile());
}
