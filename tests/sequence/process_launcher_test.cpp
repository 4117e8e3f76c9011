/*
 * Starts real system programs through the launcher and judges them by the returned number and by
 * the files they leave in a temporary folder. shellExecuteAndWait gives 0 for success, -1 when
 * nothing could be started and -2 when the program was killed at its time limit. The last test
 * goes to ProcessLauncher directly, because it also asks for event handling during the wait.
 */
#include "platform/ProcessLauncher.h"
#include "sequence/ShellFunctions.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Common_Function;

namespace {

// Looks in two fixed folders instead of PATH and returns an absolute path, which the launcher
// insists on. A tool that is not there gives empty text, so callers check for that first.
QString toolPath(const QString &name)
{
    return QStandardPaths::findExecutable(name, { QStringLiteral("/usr/bin"), QStringLiteral("/bin") });
}

} // namespace

// The argument reaches the program as one word, exactly as given: no shell splits it, expands
// it or runs what follows a ";".
TEST(QtProcessLauncher, startsWithoutShellAndArgumentsArriveVerbatim)
{
    const QString touch = toolPath(QStringLiteral("touch"));
    ASSERT_FALSE(touch.isEmpty());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Holds blanks, quotes and shell operators but no slash, so it is still one valid file name.
    const QString name = QStringLiteral("a b;touch injected|$(id)&`x`*'\"");

    EXPECT_EQ(shellExecuteAndWait(touch, { name }, folder.path(), 0), 0);

    // Comparing the whole list also catches extra files, such as an "injected" made by a shell
    // that ran the part after the ";".
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({ name }));
}

TEST(QtProcessLauncher, workingDirectoryIsHonoured)
{
    const QString touch = toolPath(QStringLiteral("touch"));
    ASSERT_FALSE(touch.isEmpty());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());

    EXPECT_EQ(shellExecuteAndWait(touch, { QStringLiteral("relative.txt") }, folder.path(), 10000), 0);

    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("relative.txt"))));
}

TEST(QtProcessLauncher, refusesBareNamesAndMissingPrograms)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());

    // "touch" would be found along PATH; only absolute paths are started.
    EXPECT_EQ(shellExecuteAndWait(QStringLiteral("touch"), { QStringLiteral("x") }, folder.path(), 0), -1);
    EXPECT_EQ(shellExecuteAndWait(
                  QStringLiteral("cmd"), { QStringLiteral("/c"), QStringLiteral("x") }, folder.path(), 0),
        -1);
    // A missing program gives -1 with a negative timeout too: not waiting for the end must not
    // hide a failed start.
    EXPECT_EQ(shellExecuteAndWait(folder.filePath(QStringLiteral("missing")), {}, folder.path(), 0), -1);
    EXPECT_EQ(shellExecuteAndWait(folder.filePath(QStringLiteral("missing")), {}, folder.path(), -1), -1);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TEST(QtProcessLauncher, programStillRunningAtTheTimeoutIsKilled)
{
    const QString sleep = toolPath(QStringLiteral("sleep"));
    ASSERT_FALSE(sleep.isEmpty());

    // The program would sleep 30 seconds and the limit is 50 ms, so it is certain to be running
    // when time is up.
    EXPECT_EQ(shellExecuteAndWait(sleep, { QStringLiteral("30") }, QString(), 50), -2);
}

// The copy reads a named pipe that only this test writes to, so a launcher that waited would
// never return; the write also proves the program was started.
TEST(QtProcessLauncher, negativeTimeoutReturnsRightAfterTheStart)
{
    const QString copy = toolPath(QStringLiteral("cp"));
    ASSERT_FALSE(copy.isEmpty());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString fifo = folder.filePath(QStringLiteral("gate"));
    const QString copied = folder.filePath(QStringLiteral("copied"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    EXPECT_EQ(shellExecuteAndWait(copy, { fifo, copied }, QString(), -1), 0);

    int writer = -1;
    QDeadlineTimer limit(10000);
    // A non-blocking open for writing fails until some process has the pipe open for reading, so
    // success shows that the copy is running. A blocking open would hang the test if the program
    // had never started.
    while (writer < 0 && !limit.hasExpired()) {
        writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (writer < 0)
            QThread::msleep(5);
    }
    ASSERT_GE(writer, 0) << "the program never opened the pipe";
    // Closing the pipe after these two bytes gives the copy its end of file, so that it can
    // finish.
    ASSERT_EQ(::write(writer, "go", 2), 2);
    ::close(writer);
    // A missing file has size 0, so this also waits for the copy to be created. Both loops share
    // the one limit of 10 seconds.
    while (QFileInfo(copied).size() < 2 && !limit.hasExpired())
        QThread::msleep(5);
    QFile result(copied);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(result.readAll(), QByteArray("go"));
}

// Waiting with events: handlers run while the program runs, arguments still arrive verbatim,
// and a program still running at the limit is killed.
TEST(QtProcessLauncher, waitingWithEventsHandlesThemMeanwhile)
{
    const QString touch = toolPath(QStringLiteral("touch"));
    const QString sleep = toolPath(QStringLiteral("sleep"));
    ASSERT_FALSE(touch.isEmpty());
    ASSERT_FALSE(sleep.isEmpty());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString name = QStringLiteral("a b;touch injected|$(id)&`x`*'\"");

    ProcessRequest request { touch, { name }, folder.path(), 10000, true };
    EXPECT_EQ(ProcessLauncher::current().startAndWait(request), ProcessLauncher::finished);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({ name }));

    int handled = 0;
    QTimer ticks;
    // ticks is declared after handled and so destroyed first; the handler cannot run on a dead
    // counter.
    QObject::connect(&ticks, &QTimer::timeout, [&] { ++handled; });
    ticks.start(1);
    request = { sleep, { QStringLiteral("30") }, QString(), 300, true };
    EXPECT_EQ(ProcessLauncher::current().startAndWait(request), ProcessLauncher::terminatedAtTimeout);
    // The timer fires only if events are handled during the 300 ms wait. How often depends on the
    // machine, so just one tick is required.
    EXPECT_GT(handled, 0);
}
