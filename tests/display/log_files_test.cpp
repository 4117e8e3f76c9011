/*
 * Drives LogFiles through a real CommDataRenderer and checks the bytes that land in a temporary
 * directory, along with the message boxes and the logging state. The usual path is: set the static
 * MdLogFile options, open the logs, print through the renderer, flush, stop, then read the files
 * back. Options are read from statics, so a test sets them before openLogFiles. Time comes from a
 * fake clock and flushing from fake timers, which makes stamps exact and lets a test choose the
 * moment a write reaches the disk.
 */
#include "comm/MdCommunication.h"
#include "display/CommDataRenderer.h"
#include "display/LogFiles.h"
#include "display/MdLogFileSettings.h"
#include "platform/RtfReader.h"
#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeMessageBox.h"

#include "tests/common/file_size_limit.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/scoped_log_settings.h"
#include "tests/display/display_test_support.h"
#include "tests/display/fake_flush_timer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace displaytest;

namespace {

QByteArray contentOf(const QString &path)
{
    // A file that cannot be opened yields the text (missing) instead of an empty array, so a
    // failed comparison shows that the file was absent and not merely empty.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

QByteArray golden(const char *name)
{
    return contentOf(QStringLiteral(TESS_LOG_GOLDEN_DIR "/") + QLatin1String(name));
}

class LogFilesTest : public testing::Test
{
protected:
    // Member order matters here: each installed service is declared after the object it refers to
    // and is therefore destroyed before it. The renderer likewise comes after the logs and the
    // clock it is built on.
    tess::test::ScopedLogSettings logSettings;
    MdCommunication engine;
    ScopedInstall<MdCommunication> installedEngine { engine };
    FakeMessageBox boxes;
    ScopedInstall<MessageBoxService> installedBoxes { boxes };
    FakeClock clock;
    // Borrowed pointers: the factory below hands ownership of each timer to LogFiles, so these are
    // valid only while logs lives. The vector is declared before logs because the factory writes
    // to it and may run as early as the LogFiles constructor.
    std::vector<FakeFlushTimer *> timers;
    LogFiles logs { [this] {
        auto timer = std::make_unique<FakeFlushTimer>();
        timers.push_back(timer.get());
        return timer;
    } };
    CommDataRenderer renderer { logs, clock };
    QTemporaryDir dir;

    void SetUp() override
    {
        // The renderer needs logs to be constructed, so the link back can only be made afterwards.
        // Stopping relies on it to fetch text the renderer still holds.
        logs.attachRenderer(&renderer);
        renderer.setSettings(testSettings());
        renderer.startHeaders(QStringLiteral("[TX] - "), QStringLiteral("[RX] - "));
        MdLogFile::logBaseFilePath = base();
    }

    QString base() const { return dir.filePath(QStringLiteral("log")); }
    QString file(const char *suffix) const { return base() + QLatin1String(suffix); }

    // The format picks the extension: 0 gives .txt, 1 gives .htm and 2 gives .rtf. All four
    // representations are switched on, so one session produces four files.
    void logEverything(int format, bool append)
    {
        MdLogFile::logAscii = MdLogFile::logHex = MdLogFile::logDecimal = MdLogFile::logBinary = true;
        MdLogFile::logFormat = static_cast<int16_t>(format);
        MdLogFile::logAppendMode = append;
    }

    void setClock(int h, int m, int s, int ms)
    {
        clock.now = QDateTime(QDate(2024, 6, 5), QTime(h, m, s, ms));
    }

    // Logging started, "hi" sent, "AB" CR LF received, logging stopped.
    void session()
    {
        // Each clock step shows up in a different place: 14:03:20.000 in the start line,
        // 14:03:21.500 in the sent header, which passes a null time and -1, and 14:05:00.456 in
        // the stop line. The received header brings its own time, 14:03:22 with 123 ms, and
        // ignores the clock.
        setClock(14, 3, 20, 0);
        ASSERT_TRUE(logs.openLogFiles());
        setClock(14, 3, 21, 500);
        renderer.printHeader(0, true, QDateTime(), -1);
        print(renderer, 0, bytesOf("hi"));
        renderer.printHeader(1, false, at(14, 3, 22), 123);
        print(renderer, 1, bytesOf("AB\r\n"));
        renderer.flushLineBuffers(false);
        setClock(14, 5, 0, 456);
        EXPECT_TRUE(logs.stopLogging(false));
    }
};

TEST_F(LogFilesTest, sessionsInEachFormatMatchTheirGoldenFiles)
{
    struct Case
    {
        int format;
        const char *suffix;
        const char *golden;
    };
    // The golden files cover four combinations. Each round overwrites the files of its own format
    // only, so the .htm and .rtf files of the other representations are still there for the checks
    // after the loop.
    for (const Case &c : { Case { 0, "_asc.txt", "log_asc.txt" }, Case { 0, "_hex.txt", "log_hex.txt" },
             Case { 1, "_asc.htm", "log_asc.htm" }, Case { 2, "_asc.rtf", "log_asc.rtf" } }) {
        logEverything(c.format, false);
        session();
        EXPECT_EQ(contentOf(file(c.suffix)), golden(c.golden)) << c.golden;
    }
    EXPECT_TRUE(boxes.shown.empty());
    // Every representation has its file, with its own data.
    EXPECT_TRUE(contentOf(file("_dec.rtf")).contains("\\cf2 104 105 "));
    // The sent "hi" is 104 105 in decimal and 01101000 01101001 in binary.
    EXPECT_TRUE(contentOf(file("_bin.htm")).contains(">01101000 01101001 <"));
}

TEST_F(LogFilesTest, onlyTheLoggedRepresentationsGetFilesAndTheirData)
{
    // ASCII has to be switched off explicitly because it is on unless a test changes it; other
    // tests read the _asc file without setting the flag.
    MdLogFile::logAscii = false;
    MdLogFile::logHex = MdLogFile::logDecimal = true;
    MdLogFile::logFormat = 1;
    session();
    EXPECT_FALSE(QFile::exists(file("_asc.htm")));
    EXPECT_FALSE(QFile::exists(file("_bin.htm")));
    EXPECT_TRUE(contentOf(file("_hex.htm")).contains(">41 42 0D 0A <"));
    // Decimal values are padded to three digits: "AB" CR LF becomes 065 066 013 010.
    EXPECT_TRUE(contentOf(file("_dec.htm")).contains(">065 066 013 010 <"));
}

TEST_F(LogFilesTest, withoutHeadersTheInformationLinesAreLeftOut)
{
    MdLogFile::logNoHeaders = true;
    for (int format = 0; format < 3; ++format) {
        MdLogFile::logFormat = static_cast<int16_t>(format);
        MdLogFile::logAppendMode = false;
        session();
    }
    // Only the wording of the start and stop lines goes; their line breaks stay, hence the leading
    // CR LF and the two extra ones at the end.
    EXPECT_EQ(
        contentOf(file("_asc.txt")), "\r\n14:03:21.500 [TX] - hi\r\n14:03:22.123 [RX] - AB\r\n\r\n\r\n");
    const QByteArray html = contentOf(file("_asc.htm"));
    // In HTML the headings remain as empty h3 elements, one at each end of the data.
    EXPECT_TRUE(html.contains("<h3></h3>\r\n<p><span"));
    EXPECT_TRUE(html.endsWith("</span></p>\r\n<h3></h3>\r\n</body>\r\n</html>\r\n\r\n"));
    const QByteArray rtf = contentOf(file("_asc.rtf"));
    EXPECT_TRUE(rtf.contains("\\f0\\fs20 \\cf1 \\line\r\n14:03:21.500"));
    EXPECT_TRUE(rtf.endsWith("\\cf3 AB\\line\r\n\r\n}"));
}

TEST_F(LogFilesTest, asciiEndOfFileCharacterIsLoggedAs127)
{
    MdLogFile::logHex = true;
    ASSERT_TRUE(logs.openLogFiles());
    // Byte 0x1A is replaced by 0x7F in the ASCII log only; the hex log keeps the real value, 1A.
    print(renderer, 1, bytesOf("a\x1a"));
    renderer.flushLineBuffers(false);
    ASSERT_TRUE(logs.stopLogging(false));
    EXPECT_TRUE(contentOf(file("_asc.txt")).contains("a\x7f"));
    EXPECT_TRUE(contentOf(file("_hex.txt")).contains("61 1A "));
}

// Received bytes reach the logs as data and, through a receive sequence's comment, as a message:
// neither can put markup of its own into an HTML or RTF log.
TEST_F(LogFilesTest, receivedBytesAndCommentsAreEscapedInHtmlAndRtf)
{
    struct Case
    {
        int format;
        const char *suffix;
        const char *data;
        const char *comment;
    };
    for (const Case &c : { Case { 1, "_asc.htm", "&lt;b&gt;&amp;{\\}&quot;", "got &lt;/span&gt;&amp;{\\}" },
             Case { 2, "_asc.rtf", "<b>&\\{\\\\\\}\"", "got </span>&\\{\\\\\\}" } }) {
        logEverything(c.format, false);
        ASSERT_TRUE(logs.openLogFiles());
        print(renderer, 1, bytesOf("<b>&{\\}\""));
        renderer.printMessage(QStringLiteral("got </span>&{\\}"), true);
        EXPECT_TRUE(logs.stopLogging(false));
        const QByteArray logged = contentOf(file(c.suffix));
        EXPECT_TRUE(logged.contains(c.data)) << logged.toStdString();
        EXPECT_TRUE(logged.contains(c.comment)) << logged.toStdString();
    }
}

// Two runs appended to the same files: text follows text; HTML and RTF stay one document each.
TEST_F(LogFilesTest, appendingASecondRunKeepsOneDocument)
{
    // Each format has its own extension, so the first session of a round creates the files and the
    // second one appends to them.
    for (int format = 0; format < 3; ++format) {
        logEverything(format, true);
        session();
        session();
    }
    const QByteArray text = contentOf(file("_asc.txt"));
    EXPECT_EQ(text, golden("log_asc.txt") + golden("log_asc.txt"));

    const QByteArray html = contentOf(file("_asc.htm"));
    EXPECT_EQ(html.count("<html>"), 1);
    EXPECT_EQ(html.count("<body"), 1);
    EXPECT_EQ(html.count("</body>"), 1);
    EXPECT_EQ(html.count("</html>"), 1);
    EXPECT_EQ(html.count("Started 14:03:20.000"), 2);
    // The second run's heading directly follows the first run's stop line, so the closing tags
    // written by the first run must have been removed before appending.
    EXPECT_TRUE(html.contains("Stopped 14:05:00.456 </h3>\r\n<h3>Tessaline Log File (ASCII) - Started"));
    EXPECT_TRUE(html.endsWith("</body>\r\n</html>\r\n\r\n"));

    const QByteArray rtf = contentOf(file("_asc.rtf"));
    EXPECT_EQ(rtf.count("{\\rtf1"), 1);
    // Parsing the result shows that the group braces still balance after the append, which
    // counting the opening group alone would not prove.
    const RtfReader::Result read = RtfReader::read(rtf);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    const QString plain = read.content.plainText();
    EXPECT_EQ(plain.count(QStringLiteral("Started 14:03:20.000")), 2);
    EXPECT_EQ(plain.count(QStringLiteral("[RX] - AB")), 2);
    EXPECT_TRUE(plain.trimmed().endsWith(QStringLiteral("Stopped 14:05:00.456")));
}

TEST_F(LogFilesTest, overwritingReplacesAnEarlierRun)
{
    // With append mode off, the second session must leave exactly one session's bytes; any
    // remainder of the first would make the file differ from the golden one.
    logEverything(2, false);
    session();
    session();
    EXPECT_EQ(contentOf(file("_asc.rtf")), golden("log_asc.rtf"));
}

TEST_F(LogFilesTest, openFailureClosesEverythingAndSaysWhy)
{
    struct Case
    {
        QString base;
        QString message;
    };
    // Creates an empty regular file, so that "plain/log" names a path whose parent is not a
    // directory. The temporary QFile closes it at the end of the statement.
    QFile(dir.filePath(QStringLiteral("plain"))).open(QIODevice::WriteOnly);
    for (const Case &c : { Case { dir.filePath(QStringLiteral("missing/log")),
                               QStringLiteral("Failed to create log file(s) - Path not found") },
             Case { dir.filePath(QStringLiteral("plain/log")),
                 QStringLiteral("Failed to create log file(s) - Path not found") },
             Case { dir.filePath(QString(300, u'x')),
                 QStringLiteral(
                     "Failed to create log file(s) - illegal file path or not allowed to access") } }) {
        // Cleared for each case, so the count of one below means one message per failed opening,
        // however many files were to be opened.
        boxes.shown.clear();
        MdLogFile::logBaseFilePath = c.base;
        EXPECT_FALSE(logs.openLogFiles());
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, c.message);
        EXPECT_EQ(boxes.shown[0].icon, MsgBoxIcon::critical);
        EXPECT_FALSE(logs.loggingActive());
        EXPECT_EQ(MdLogFile::loggingState, 0);
    }
    // A file opened before the failing one is closed again.
    logEverything(0, true);
    MdLogFile::logBaseFilePath = base();
    // A directory now occupies the hex log's path, so that file cannot be opened for writing.
    // Index 0, the ASCII log, comes before it and index 2, the decimal log, after it; neither may
    // be left open.
    QDir().mkpath(file("_hex.txt"));
    EXPECT_FALSE(logs.openLogFiles());
    EXPECT_FALSE(logs.getLogFile(0).isOpen());
    EXPECT_FALSE(logs.getLogFile(2).isOpen());
}

// The disk fills while logging runs: the flush fails; logging stops with one message, the windows
// go on.
TEST_F(LogFilesTest, aWriteFailureStopsLoggingOnceAndTheWindowsGoOn)
{
    MdLogFile::logHex = true;
    ASSERT_TRUE(logs.openLogFiles());
    print(renderer, 1, bytesOf("data"));
    renderer.flushLineBuffers(false);
    const auto tickAndWait = [&] {
        // A fake timer fires only if it was started, so ticking all of them is harmless for logs
        // with nothing to flush.
        for (FakeFlushTimer *timer : timers)
            timer->fire();
        // Writing happens apart from the tick, so the test waits for each writer; otherwise the
        // outcome would depend on timing.
        for (int representation = 0; representation < 4; ++representation)
            logs.getLogFile(representation).waitUntilWritten();
    };
    // Puts "data" on disk before the limit applies; the last check of this test looks for it there
    // as 64 61 74 61.
    tickAndWait();
    {
        // The limit holds until the end of this block, so both ticks that follow have to run
        // inside it.
        const tess::test::FileSizeLimit full(1);
        print(renderer, 1, bytesOf("lost"));
        renderer.flushLineBuffers(false);
        // The tick hands the data to the file's writer; the tick after it finds the write failed.
        tickAndWait();
        tickAndWait();
    }
    // Two logs are open, ASCII and hex, yet just one message may appear.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
        QStringLiteral(
            "Error while writing to log file(s) - Error 61: Disk full. Logging has been stopped."));
    EXPECT_FALSE(logs.loggingActive());
    EXPECT_FALSE(logs.getLogFile(1).isOpen());

    // Output after the failure must reach the window without a second message, and stopping again
    // succeeds although logging has already ended.
    print(renderer, 1, bytesOf("more"));
    renderer.flushLineBuffers(false);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(logs.stopLogging(false));
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(pending(renderer, 0).find("more"), std::string::npos);
    // The logs hold what was written before the disk filled.
    EXPECT_TRUE(contentOf(file("_hex.txt")).contains("64 61 74 61 "));
}

TEST_F(LogFilesTest, aLargeWriteToAFullDiskIsReportedAtTheNextTick)
{
    const tess::test::FileSizeLimit full(1);
    ASSERT_TRUE(logs.openLogFiles());
    // Written straight to the logs, without the renderer. Unlike the small write in the previous
    // test, 200 KiB reaches the writer before any tick, so the failure is already known when the
    // first tick comes and one is enough.
    logs.writeLogData(0, 1, QByteArray(100 * 1024, 'x'));
    logs.writeLogData(0, 1, QByteArray(100 * 1024, 'x'));
    logs.getLogFile(0).waitUntilWritten();
    for (FakeFlushTimer *timer : timers)
        timer->fire();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_FALSE(logs.loggingActive());
}

TEST_F(LogFilesTest, closingFailureIsReportedUnlessShuttingDown)
{
    // Opening succeeds even under the limit; the failure surfaces only when stopping has to write
    // out and close the file.
    const tess::test::FileSizeLimit full(1);
    ASSERT_TRUE(logs.openLogFiles());
    EXPECT_FALSE(logs.stopLogging(false));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Error while closing log file(s) - Disk full"));
    EXPECT_FALSE(logs.loggingActive());

    ASSERT_TRUE(logs.openLogFiles());
    // With the argument true, the same failure gives no message and the call returns true, so the
    // box count stays at one.
    EXPECT_TRUE(logs.stopLogging(true));
    EXPECT_EQ(boxes.shown.size(), 1u);
}

// What the renderer still holds when logging stops is in the logs, before their footers.
TEST_F(LogFilesTest, stoppingWritesPendingLineTextFirst)
{
    ASSERT_TRUE(logs.openLogFiles());
    // No flush follows this print on purpose: stopLogging itself has to fetch "tail" from the
    // renderer and write it ahead of the stop line.
    print(renderer, 0, bytesOf("tail"));
    ASSERT_TRUE(logs.stopLogging(false));
    EXPECT_TRUE(contentOf(file("_asc.txt")).contains("tail\r\n\r\nTessaline Log File (ASCII) - Stopped"));
}

TEST_F(LogFilesTest, loggingStateDecidesWhatIsRenderedAndFilled)
{
    // Stopping when nothing is open counts as success and shows no message.
    EXPECT_TRUE(logs.stopLogging(false));
    EXPECT_TRUE(boxes.shown.empty());
    DisplaySettings s = testSettings();
    // Only the first window is enabled, so representation 3 can become active solely through the
    // binary log.
    s.commWindowModeEnabled = { true, false, false, false };
    renderer.setSettings(s);
    MdLogFile::logBinary = true;
    MdLogFile::commWindowDisabled = true;
    ASSERT_TRUE(logs.openLogFiles());
    EXPECT_EQ(MdLogFile::loggingState, 2);
    EXPECT_TRUE(renderer.representationActive(3));
    EXPECT_FALSE(renderer.windowsFilled());
    ASSERT_TRUE(logs.stopLogging(false));
    EXPECT_EQ(MdLogFile::loggingState, 0);
    EXPECT_FALSE(renderer.representationActive(3));
    // commWindowDisabled is still set at this point: it keeps the windows from being filled only
    // while logging is active.
    EXPECT_TRUE(renderer.windowsFilled());
}

} // namespace
