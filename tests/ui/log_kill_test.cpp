// The program logs while its line brings data without a pause and is killed (SIGKILL, as a crash
// ends it at once): every line it had received more than a second before is in each of its logs,
// in each format. The program runs in a process of its own (tools/logging_program.cpp), which says
// how many bytes it has received so far.

#include "tests/common/pty_peer.h"
#include "tests/ui/logging_program_process.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using tess::test::LoggingProgram;
using tess::test::PtyPeer;

constexpr qsizetype lineLength = 14;

// "line 0000001" CR LF, and so on: each line says its number.
QByteArray lineText(uint64_t number)
{
    return "line " + QByteArray::number(static_cast<qulonglong>(number)).rightJustified(7, '0') + "\r\n";
}

// Writes numbered lines into the line, one about every millisecond, until it is destroyed.
class LineFeeder
{
public:
    explicit LineFeeder(PtyPeer &line)
        : m_thread([this, &line] { feed(line); })
    {
    }
    LineFeeder(const LineFeeder &) = delete;
    LineFeeder &operator=(const LineFeeder &) = delete;
    ~LineFeeder()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    void feed(PtyPeer &line)
    {
        try {
            for (uint64_t number = 1; !m_stop; ++number) {
                const QByteArray text = lineText(number);
                for (qsizetype sent = 0; sent < text.size() && !m_stop;)
                    sent += static_cast<qsizetype>(
                        line.writeSome(reinterpret_cast<const uint8_t *>(text.constData()) + sent,
                            static_cast<std::size_t>(text.size() - sent), 20ms));
                std::this_thread::sleep_for(1ms);
            }
        } catch (const std::exception &) {
            // The program is gone and its line with it.
        }
    }

    std::atomic<bool> m_stop { false };
    std::thread m_thread;
};

// The text of a log without its markup and without any white space.
QByteArray textOf(const QString &path, int format)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromLatin1(file.readAll());
    if (format == 1)
        text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    if (format == 2)
        text.remove(QRegularExpression(QStringLiteral("\\\\[a-z]+-?[0-9]* ?|[{}]")));
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text.toLatin1();
}

// How many of the lines 1 to count an ASCII log lacks, and the first of them (0 for none).
std::pair<uint64_t, uint64_t> linesMissing(const QByteArray &text, uint64_t count)
{
    std::vector<bool> found(count + 1, false);
    const QRegularExpression numbered(QStringLiteral("line(\\d{7})"));
    for (const QRegularExpressionMatch &match : numbered.globalMatch(QString::fromLatin1(text))) {
        const uint64_t number = match.captured(1).toULongLong();
        if (number <= count)
            found[number] = true;
    }
    uint64_t missing = 0;
    uint64_t first = 0;
    for (uint64_t number = count; number >= 1; --number) {
        if (!found[number]) {
            ++missing;
            first = number;
        }
    }
    return { missing, first };
}

} // namespace

TEST(LogsAtAKill, everyLineReceivedASecondBeforeTheKillIsInEachLog)
{
    const char *const extensions[] = { ".txt", ".htm", ".rtf" };
    for (int format = 0; format < 3; ++format) {
        SCOPED_TRACE(extensions[format]);
        PtyPeer line;
        tess::test::writePortMap({ "COM5=" + line.slavePath() });
        QTemporaryDir folder;
        const QString base = folder.filePath(QStringLiteral("run"));
        LoggingProgram program(base, format);
        ASSERT_TRUE(program.started()) << program.errors();
        uint64_t receivedBefore = 0;
        {
            LineFeeder feeder(line);
            ASSERT_TRUE(program.waitUntil([&] { return program.received() >= 500 * lineLength; }))
                << program.errors();
            receivedBefore = program.received();
            const auto mark = Clock::now();
            // Killed more than a second later, while data still arrive.
            ASSERT_TRUE(program.waitUntil([&] {
                return Clock::now() - mark > 1s && program.received() > receivedBefore;
            })) << program.errors();
            program.kill();
        }
        EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);

        const uint64_t lines = receivedBefore / lineLength;
        const auto [missing, firstMissing] = linesMissing(
            textOf(base + QStringLiteral("_asc") + QLatin1String(extensions[format]), format), lines);
        EXPECT_EQ(missing, 0u) << "of the " << lines << " lines received, the ASCII log lacks line "
                               << firstMissing << " and " << missing - 1 << " more";
        QByteArray hex;
        for (uint64_t number = 1; number <= lines; ++number)
            hex += lineText(number).toHex().toUpper();
        EXPECT_TRUE(
            textOf(base + QStringLiteral("_hex") + QLatin1String(extensions[format]), format).contains(hex))
            << "the HEX log lacks lines 1 to " << lines;
    }
}
