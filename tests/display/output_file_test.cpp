/*
 * Drives ClOutputFile against real files in a temporary folder, with a FakeFlushTimer in place of
 * a running clock. A flush test sets the timer's now, writes, and calls fire to play the tick. The
 * bytes reach the disk on a writer thread, so a file is read back only after waitUntilWritten,
 * after CloseFile or by polling. The cases cover open modes, continuing an RTF document, open
 * errors, flush times and failed writes.
 */
#include "display/ClOutputFile.h"

#include "tests/common/file_size_limit.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/waiting.h"
#include "tests/display/fake_flush_timer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>

using displaytest::FakeFlushTimer;

namespace {

// The marker text keeps a file that cannot be opened apart from an empty one.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class OutputFileTest : public ::testing::Test
{
protected:
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

    // A file with a timer the test drives.
    std::unique_ptr<ClOutputFile> newFile()
    {
        auto timer = std::make_unique<FakeFlushTimer>();
        // The pointer is taken before the move, which empties timer. The file owns the timer from
        // then on.
        m_timer = timer.get();
        return std::make_unique<ClOutputFile>(std::move(timer));
    }

    QTemporaryDir m_dir;
    // Belongs to the file that newFile made last and may be used only while that file lives.
    FakeFlushTimer *m_timer = nullptr;
};

} // namespace

TEST_F(OutputFileTest, overwritesOrAppendsByMode)
{
    // Modes 3 and 7 start the file afresh, 4 and 0 keep what it held: "old " plus "new" plus the
    // break of NextLine.
    const std::pair<int16_t, QByteArray> cases[]
        = { { 3, "new\r\n" }, { 7, "new\r\n" }, { 4, "old new\r\n" }, { 0, "old new\r\n" } };
    for (const auto &[mode, expected] : cases) {
        write(path("file.txt"), "old ");
        auto file = newFile();
        ASSERT_FALSE(file->OpenFile(path("file.txt"), mode).failed());
        file->WriteInFile("new");
        file->NextLine();
        EXPECT_FALSE(file->CloseFile().failed());
        EXPECT_EQ(contentOf(path("file.txt")), expected) << "mode " << mode;
    }
}

TEST_F(OutputFileTest, writesNothingWhileClosed)
{
    // Writing to a closed file is no error, but the bytes are dropped, not kept for the next open:
    // neither "lost" nor "after" shows up in the file.
    auto file = newFile();
    EXPECT_FALSE(file->WriteInFile("lost").failed());
    EXPECT_FALSE(file->NextLine().failed());
    EXPECT_FALSE(file->CloseFile().failed());
    ASSERT_FALSE(file->OpenFile(path("a.txt"), 3).failed());
    file->WriteInFile("kept");
    file->CloseFile();
    file->WriteInFile("after");
    EXPECT_EQ(contentOf(path("a.txt")), QByteArray("kept"));
}

TEST_F(OutputFileTest, appendingToAnRtfDocumentContinuesIt)
{
    struct Case
    {
        const char *name;
        QByteArray before;
        // What the open should leave of before; the test then appends "+" to it.
        QByteArray prepared;
        bool hasHead;
    };
    // New text has to land inside the document, so the open takes away its closing brace and a
    // line break behind it: "{\rtf1 a}\r\n" becomes "{\rtf1 a". A group left open is closed
    // instead, so that only the document itself stays open. The extension counts in upper or lower
    // case and with a blank behind it; with another extension, or without an RTF start, nothing is
    // touched.
    const Case cases[] = {
        { "log.rtf", "{\\rtf1\\ansi x\\par\r\n\\par\r\n}", "{\\rtf1\\ansi x\\par\r\n\\par\r\n", true },
        { "upper.RTF", "{\\rtf1 a}\r\n", "{\\rtf1 a", true },
        { "blank.rtf ", "{\\rtf1 a\\par}", "{\\rtf1 a\\par", true },
        // Lone braces inside the document stay; only the document's own goes.
        { "foreign.Rtf", "{\\rtf1{\\fonttbl\r\n{\\f0 A;}\r\n}\r\ntext\r\n}",
            "{\\rtf1{\\fonttbl\r\n{\\f0 A;}\r\n}\r\ntext\r\n", true },
        // Cut off while it was written: the document is still open.
        { "cut.rtf", "{\\rtf1 text \\}", "{\\rtf1 text \\}", true },
        { "cutgroup.rtf", "{\\rtf1 {\\b text", "{\\rtf1 {\\b text}", true },
        { "other.rtf", "plain }\r\n}", "plain }\r\n}", false },
        { "missing.rtf", QByteArray(), QByteArray(), false },
        { "plain.txt", "{\\rtf1 a\r\n}", "{\\rtf1 a\r\n}", false },
        { "page.htm", "{\\rtf1 a\r\n}", "{\\rtf1 a\r\n}", false },
    };
    for (const Case &c : cases) {
        // Null, unlike empty, means the file is not created, so the open has to make it.
        if (!c.before.isNull())
            write(path(c.name), c.before);
        auto file = newFile();
        ASSERT_FALSE(file->OpenFile(path(c.name), 4).failed()) << c.name;
        EXPECT_EQ(file->hasRtfHeader(), c.hasHead) << c.name;
        file->WriteInFile("+");
        file->CloseFile();
        EXPECT_EQ(contentOf(path(c.name)), c.prepared + "+") << c.name;
    }
}

TEST_F(OutputFileTest, openErrorsReachTheCaller)
{
    write(path("regular"), "x");
    // On POSIX a blocking open for writing waits until a reader comes, so a mistake here shows as
    // a test that hangs.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
    // 76 means the way to the file is missing, also when a plain file stands where a folder should
    // be; 75 means the target is there but cannot be opened for writing.
    const std::pair<QString, OutputFileError> cases[] = {
        { path("no/such/folder/log.txt"), { 76, QStringLiteral("Path not found") } },
        { path("regular/log.txt"), { 76, QStringLiteral("Path not found") } },
        { m_dir.path(), { 75, QStringLiteral("Path/File access error") } },
        // Nobody reads the pipe: an error at once, never a wait.
        { path("fifo"), { 75, QStringLiteral("Path/File access error") } },
        { QString(), { 76, QStringLiteral("Path not found") } },
    };
    for (const auto &[target, expected] : cases) {
        auto file = newFile();
        const OutputFileError error = file->OpenFile(target, 7);
        EXPECT_EQ(error.number, expected.number) << target.toStdString();
        EXPECT_EQ(error.description, expected.description) << target.toStdString();
        EXPECT_FALSE(file->isOpen());
    }
}

TEST_F(OutputFileTest, flushesWithinFiveSecondsOfTheLastWrite)
{
    struct Case
    {
        const char *name;
        int64_t writeAt;
    };
    // Also a write in the first second after the open: it is not left unflushed.
    for (const Case c : { Case { "late", 1500 }, Case { "early", 200 } }) {
        auto file = newFile();
        ASSERT_FALSE(file->OpenFile(path("flush.txt"), 7).failed());
        m_timer->now = c.writeAt;
        file->WriteInFile("line");
        // One start, at the time of the write. The limit on restarts must not count from the open,
        // or the write at 200 would start no timer.
        EXPECT_EQ(m_timer->startedAt, std::vector<int64_t> { c.writeAt }) << c.name;
        m_timer->fire();
        file->waitUntilWritten();
        EXPECT_EQ(contentOf(path("flush.txt")), QByteArray("line")) << c.name;
    }
}

// With no tick, no flush and no close, what is written reaches the file by itself, a few lines
// as well as more than a piece: a program killed a moment later has not lost it.
TEST_F(OutputFileTest, writesReachTheFileWithoutATickOrAClose)
{
    const std::pair<const char *, std::vector<QByteArray>> cases[] = {
        { "lines", { "first\r\n", "second", "\r\n" } },
        { "pieces", { QByteArray(100 * 1024, 'a'), QByteArray(50 * 1024, 'b'), "tail" } },
    };
    for (const auto &[name, writes] : cases) {
        auto file = newFile();
        ASSERT_FALSE(file->OpenFile(path("soon.txt"), 7).failed()) << name;
        QByteArray written;
        for (const QByteArray &bytes : writes) {
            file->WriteInFile(bytes);
            written += bytes;
            // Checked after each write, so a piece cannot arrive merely because the next one
            // pushed it out.
            EXPECT_TRUE(tess::test::waitUntil([&] { return contentOf(path("soon.txt")) == written; }))
                << name << " after " << written.size() << " bytes";
        }
        EXPECT_FALSE(file->CloseFile().failed()) << name;
    }
}

TEST_F(OutputFileTest, continuousWritesAreFlushedAtLeastEveryFiveSeconds)
{
    auto file = newFile();
    ASSERT_FALSE(file->OpenFile(path("busy.txt"), 7).failed());
    QByteArray written;
    // No tick comes inside the loop, so the flushes have to be triggered by the writes. One byte
    // each 500 ms makes ten bytes in five seconds, the lag allowed below.
    for (int64_t at = 1000; at <= 21000; at += 500) {
        m_timer->now = at;
        file->WriteInFile("x");
        written += 'x';
        file->waitUntilWritten();
        const qsizetype onDisk = contentOf(path("busy.txt")).size();
        // What is on the disk never lags the writes by more than five seconds of data.
        EXPECT_GE(onDisk, written.size() - 10) << "at " << at;
    }
    // The timer was restarted at most once a second.
    for (size_t index = 1; index < m_timer->startedAt.size(); ++index)
        EXPECT_GE(m_timer->startedAt[index] - m_timer->startedAt[index - 1], 1000);
    m_timer->fire();
    file->waitUntilWritten();
    EXPECT_EQ(contentOf(path("busy.txt")), written);
}

TEST_F(OutputFileTest, closingCancelsThePendingFlush)
{
    auto file = newFile();
    ASSERT_FALSE(file->OpenFile(path("c.txt"), 7).failed());
    m_timer->now = 2000;
    file->WriteInFile("x");
    EXPECT_TRUE(m_timer->active);
    EXPECT_FALSE(file->CloseFile().failed());
    EXPECT_FALSE(m_timer->active);
    EXPECT_EQ(contentOf(path("c.txt")), QByteArray("x"));
}

// Closing waits for the writer thread: nothing handed to it is lost, and it keeps the order.
TEST_F(OutputFileTest, closingWritesEverythingWrittenBefore)
{
    auto file = newFile();
    ASSERT_FALSE(file->OpenFile(path("big.txt"), 7).failed());
    QByteArray written;
    for (char mark = 'a'; mark <= 'z'; ++mark) {
        // A letter of its own and a slightly different length for each block, 102497 bytes for 'a'
        // and 102498 for 'b', make a lost or swapped block visible.
        const QByteArray block(100 * 1024 + mark, mark);
        file->WriteInFile(block);
        written += block;
    }
    EXPECT_FALSE(file->CloseFile().failed());
    EXPECT_EQ(contentOf(path("big.txt")), written);
}

TEST_F(OutputFileTest, aFailedFlushIsReportedOnceAndEndsFlushing)
{
    write(path("removed.txt"), QByteArray());
    const std::pair<const char *, OutputFileError> cases[] = {
        { "full.txt", { 61, QStringLiteral("Disk full") } },
        { "removed.txt", { 53, QStringLiteral("File not found") } },
    };
    for (const auto &[name, expected] : cases) {
        auto file = newFile();
        std::vector<OutputFileError> reported;
        file->setFlushFailureHandler([&](const OutputFileError &error) { reported.push_back(error); });
        ASSERT_FALSE(file->OpenFile(path(name), 4).failed()) << name;
        // On POSIX a removed file that is still open can be written, so the write alone gives no
        // error.
        QFile::remove(path("removed.txt"));
        // Filled only in the full.txt round and destroyed at its end, before the next file is
        // opened.
        std::optional<tess::test::FileSizeLimit> full;
        if (name == std::string_view("full.txt"))
            full.emplace(1);
        m_timer->now = 3000;
        file->WriteInFile("data");
        m_timer->fire();
        // A failed write is reported at the tick after it.
        file->waitUntilWritten();
        m_timer->now = 9000;
        file->WriteInFile("more");
        m_timer->fire();
        // Two writes and two ticks give one report, whichever tick brings it.
        ASSERT_EQ(reported.size(), 1u) << name;
        EXPECT_EQ(reported[0].number, expected.number) << name;
        EXPECT_EQ(reported[0].description, expected.description) << name;
    }
}
