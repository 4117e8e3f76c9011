// Logging's cost: received data rendered into all four representations with stamps on, as a
// 1.5 MB/s stream brings them (one pass = 15 ms of data), with no log and with all four
// representations logged in plain text, HTML or RTF into files of a temporary folder. The windows
// are not copied, so the difference between a logging run and the run without logs is what the
// logs cost. Reported: input bytes per second, CPU seconds per MB of input, and the bytes the
// logs receive per second.

#include "display/CommDataRenderer.h"
#include "display/DisplayClock.h"
#include "display/LogFiles.h"
#include "display/MdLogFileSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace {

constexpr int recordBytes = 256;
constexpr int passBytes = 22500; // 15 ms at 1.5 MB/s

// Text lines in both directions, each record with its own stamp.
std::vector<std::vector<SequenceElement>> traffic()
{
    std::vector<std::vector<SequenceElement>> records;
    std::mt19937 random(42u);
    std::uniform_int_distribution<int> value(32, 126);
    for (int done = 0; done < passBytes; done += recordBytes) {
        std::vector<SequenceElement> record(recordBytes + 1);
        for (int i = 0; i < recordBytes; ++i)
            record[i] = static_cast<SequenceElement>(value(random));
        record[recordBytes - 2] = 13;
        record[recordBytes - 1] = 10;
        record[recordBytes] = sequenceEndMarker;
        records.push_back(std::move(record));
    }
    return records;
}

int64_t sizeOfFiles(const QDir &dir)
{
    int64_t size = 0;
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files))
        size += info.size();
    return size;
}

// format: -1 no log, 0 plain text, 1 HTML, 2 RTF.
void logPass(benchmark::State &state)
{
    const int format = static_cast<int>(state.range(0));
    const auto records = traffic();
    QTemporaryDir dir;
    SystemDisplayClock clock;
    LogFiles logs;
    CommDataRenderer renderer { logs, clock };
    logs.attachRenderer(&renderer);
    DisplaySettings settings;
    settings.commWindowModeEnabled = { true, true, true, true };
    renderer.setSettings(settings);
    renderer.startHeaders(QStringLiteral("[COM1] - "), QStringLiteral("[COM2] - "));
    if (format >= 0) {
        MdLogFile::initHtmlTemplates();
        MdLogFile::logAscii = MdLogFile::logHex = MdLogFile::logDecimal = MdLogFile::logBinary = true;
        MdLogFile::logFormat = static_cast<int16_t>(format);
        MdLogFile::logAppendMode = false;
        MdLogFile::logBaseFilePath = dir.filePath(QStringLiteral("bench"));
        if (!logs.openLogFiles()) {
            state.SkipWithError("log files could not be opened");
            return;
        }
    }
    int16_t direction = 0;
    int ms = 0;
    for (auto _ : state) {
        const QDateTime now = QDateTime::currentDateTime();
        for (const auto &record : records) {
            direction ^= 1;
            ms = (ms + 1) % 1000;
            renderer.printHeader(direction, false, now, static_cast<int16_t>(ms));
            renderer.printAndLogIntCommData(direction, false, record, 0, recordBytes - 1);
        }
        renderer.flushLineBuffers(false);
        for (int i = 0; i < 4; ++i)
            renderer.windowBuffer(i).clear();
    }
    logs.stopLogging(true);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * passBytes);
    state.counters["cpu_s_per_MB"] = benchmark::Counter(
        passBytes / 1e6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["logged_bytes_per_s"]
        = benchmark::Counter(static_cast<double>(sizeOfFiles(QDir(dir.path()))), benchmark::Counter::kIsRate);
}

BENCHMARK(logPass)->ArgName("format")->DenseRange(-1, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
