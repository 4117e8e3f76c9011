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

RecoveryStore::About about(const QString &folder, const QString &name, int hour)
{
    return { folder, name, QDateTime(QDate(2026, 12, 17), QTime(hour, 30, 15, 250), QTimeZone::utc()) };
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
    leftCopy("older", about(QString(), QString(), 8));
    std::vector<RecoveryStore::LeftCopy> left = RecoveryStore::leftCopies();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(contentOf(left[0].folder() + QStringLiteral("project.ptp")), "older");
    EXPECT_EQ(left[0].about().projectName, QString());
    EXPECT_EQ(left[0].about().projectFolder, QString());
    EXPECT_EQ(left[0].about().written, about(QString(), QString(), 8).written);
    EXPECT_EQ(left[1].about().projectFolder, demo.projectFolder);
    EXPECT_EQ(left[1].about().projectName, demo.projectName);
    EXPECT_EQ(left[1].about().written, demo.written);
    // Held by whoever found them: no one else is offered them meanwhile.
    EXPECT_TRUE(RecoveryStore::leftCopies().empty());

    const QString adopted = left[1].folder();
    RecoveryStore::discard(std::move(left[0]));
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
