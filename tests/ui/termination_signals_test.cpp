// More termination signals than one, at once or while the end that the first began still runs,
// change nothing of that end: the logs end whole, the recovery copy of the modified project is
// written whole and offered at the next start, the standard error stream says so once, and the
// program exits as after one signal. The program runs in a process of its own
// (tools/logging_program.cpp), logging and with a modified project; each case runs a few times,
// as the signals race with the program's end.

#include "display/LogFileMarkup.h"
#include "display/LogFileNames.h"
#include "platform/AtomicFileWrite.h"
#include "project/RecoveryStore.h"
#include "tests/common/log_endings.h"
#include "tests/common/pty_peer.h"
#include "tests/ui/logging_program_process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using tess::test::LoggingProgram;
using tess::test::PtyPeer;
namespace L = MdLogFile;

const char receivedData[] = "first line\r\npartial";
constexpr int runsPerCase = 3;

struct Ending
{
    const char *name;
    std::vector<int> sent;
    // After them, SIGTERM again and again until the program has ended.
    bool repeatedUntilEnded;
};

const Ending endings[] = {
    { "one SIGTERM", { SIGTERM }, false },
    { "two SIGTERMs at once", { SIGTERM, SIGTERM }, false },
    { "five SIGTERMs at once", { SIGTERM, SIGTERM, SIGTERM, SIGTERM, SIGTERM }, false },
    { "SIGTERM, SIGINT and SIGHUP at once", { SIGTERM, SIGINT, SIGHUP }, false },
    { "SIGTERM, then SIGTERM again and again while the program ends", { SIGTERM }, true },
};

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The names in a copy's folder that the program does not leave there: the temporaries of a
// write that was cut.
QStringList temporariesIn(const QString &folder)
{
    QStringList found;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (AtomicFileWrite::isTemporaryName(name))
            found.append(name);
    }
    return found;
}

// Ends the program with the case's signals; false when it did not end.
bool endWith(LoggingProgram &program, const Ending &ending)
{
    for (const int signal : ending.sent)
        program.sendSignal(signal);
    const auto deadline = Clock::now() + 60s;
    if (ending.repeatedUntilEnded) {
        while (program.sendSignal(SIGTERM) && !program.waitForFinished(1ms) && Clock::now() < deadline) { }
    }
    return program.waitForFinished(60s) || !program.running();
}

} // namespace

TEST(TerminationSignalsAtOnce, endTheProgramAsOneSignalDoes)
{
    for (const int format : { L::formatHtml, L::formatRtf }) {
        for (const Ending &ending : endings) {
            for (int run = 0; run < runsPerCase; ++run) {
                SCOPED_TRACE(testing::Message()
                    << (format == L::formatRtf ? "RTF, " : "HTML, ") << ending.name << ", run " << run + 1);
                PtyPeer line;
                tess::test::writePortMap({ "COM5=" + line.slavePath() });
                QTemporaryDir folder;
                const QString base = folder.filePath(QStringLiteral("run"));
                LoggingProgram program(base, format);
                ASSERT_TRUE(program.started()) << program.errors();
                line.write(receivedData);
                ASSERT_TRUE(program.waitUntil([&] {
                    return program.received() >= std::strlen(receivedData);
                })) << program.errors();

                ASSERT_TRUE(endWith(program, ending)) << program.errors();
                const std::string told = program.errors();
                EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << told;
                EXPECT_EQ(program.exitCode(), 0) << told;

                for (const int16_t window : { 0, 1 }) {
                    const QByteArray log
                        = contentOf(L::getLogFileName(window, static_cast<int16_t>(format), base));
                    EXPECT_GT(log.indexOf("- Stopped"), 0) << log.toStdString();
                    EXPECT_TRUE(tess::test::logEndsWhole(log, format)) << log.toStdString();
                }

                std::vector<RecoveryStore::LeftCopy> kept = RecoveryStore::leftCopies();
                ASSERT_EQ(kept.size(), 1u) << told;
                const QString copy = kept[0].folder();
                EXPECT_FALSE(
                    contentOf(copy + RecoveryStore::projectFileName + QStringLiteral(".ptp")).isEmpty());
                EXPECT_TRUE(kept[0].about().changed.isValid());
                EXPECT_TRUE(kept[0].foreignFile().isEmpty()) << kept[0].foreignFile().toStdString();
                EXPECT_TRUE(temporariesIn(copy).isEmpty()) << temporariesIn(copy).join(u' ').toStdString();
                // Once, naming the signal that came first.
                const std::string note
                    = ": the changes to the project were not saved; a recovery copy is kept in "
                    + QFile::encodeName(QDir::cleanPath(copy)).toStdString() + ".\n";
                const size_t noteAt = told.find(note);
                ASSERT_NE(noteAt, std::string::npos) << told;
                EXPECT_EQ(noteAt, told.rfind(": the changes to the project")) << told;
                const size_t lineAt = told.rfind("Tessaline: ", noteAt);
                ASSERT_NE(lineAt, std::string::npos) << told;
                const std::string named = told.substr(lineAt + 11, noteAt - lineAt - 11);
                EXPECT_TRUE(std::any_of(ending.sent.begin(), ending.sent.end(), [&](int signal) {
                    return named == strsignal(signal);
                })) << named;
                // The next run starts without it.
                RecoveryStore::discard(std::move(kept[0]));
            }
        }
    }
}
