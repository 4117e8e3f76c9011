// End-to-end ingest: two pseudo-terminal peers stream into the running program in Monitoring mode
// (COM5 and COM16), which forwards each line's data to the other and shows and logs both. The
// program is the real one, offscreen: the main window with its four communication windows all
// rendered, the engine with 10, 100 or 1000 receive sequences loaded, logging of all four
// representations in plain text, HTML or RTF, and the idle pass of the main loop. Bench threads write the
// pattern into both lines and read back, checked byte for byte, what the program forwarded: a lost, doubled
// or swapped byte fails the run, and a forwarded byte is one the receive loop has handled.
//
// Two runs per log format:
// - full speed: the peers write as fast as the program forwards, pausing while the receive queue
//   or a transmit queue fills (a real line's bit rate is its only flow control, and a line the
//   program forwards into has the same rate). Reported: the
//   rate of both lines together, and CPU seconds per MB of the GUI thread and of the program
//   (every thread but the bench's own writers and readers), against the rate of a plain reader of
//   a pseudo-terminal measured first in the same run (raw).
// - paced at 1.5 MB/s per line (and at half that), in blocks of 4 KiB: kept_up is 1 when every byte came
// through and
//   the last one was forwarded within 0.5 s of the schedule's end; the GUI thread's and the
//   program's share of one core over the run and their CPU seconds per MB forwarded (until the
//   loss, when one ended it early: the receive queue holds about 80 ms of both lines at this
//   rate), and the share of the schedule's bytes forwarded intact.
// Both report the matches of the receive sequences: the same data give the same count.

#include "bench/bench_main.h"
#include "bench/monitoring_program.h"
#include "bench/pty_stream.h"
#include "comm/MdCommunication.h"
#include "comm/MdMain.h"
#include "sequence/modSequenceManagement.h"
#include "tests/common/corvalib_library.h"
#include "tests/common/pty_peer.h"
#include "tests/common/sequence_lists.h"
#include "tests/common/test_environment.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using tess::test::PtyPeer;

constexpr uint64_t pacedBlock = 4096; // under 3 ms of the line
// The second line's stream starts elsewhere in the pattern, so that streams swapped between
// the lines show.
constexpr uint64_t line2PatternStart = uint64_t { 1 } << 25;

double cpuSeconds(int who)
{
    rusage usage {};
    getrusage(who, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A writer's pause: a short sleep when it must pause, so that the writers leave the processor
// to the program they feed.
bool pausing(bool mustPause)
{
    if (mustPause)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    return mustPause;
}

// A line at a fixed rate in bytes per second: a writer that fell behind (held up by a full line or
// descheduled) goes on at the rate from where it is, instead of catching up faster than a line could send.
class LinePace
{
public:
    LinePace(Clock::time_point start, double rate)
        : m_origin(start)
        , m_rate(rate)
    {
    }

    bool operator()(uint64_t sent)
    {
        const auto now = Clock::now();
        if (double(sent) + double(pacedBlock) < due(now))
            m_origin = now
                - std::chrono::duration_cast<Clock::duration>(
                    std::chrono::duration<double>(double(sent) / m_rate));
        return pausing(double(sent) > due(now));
    }

private:
    double due(Clock::time_point now) const
    {
        return m_rate * std::chrono::duration<double>(now - m_origin).count();
    }

    Clock::time_point m_origin;
    const double m_rate;
};

// Eight bytes of the pattern around a place where its step changes: a stretch of it that comes
// back about once in 64 KiB (a shorter one, or one without the change, comes back every 256).
tess::test::Elements patternPiece()
{
    constexpr uint64_t stepChange = 251 * 1000;
    tess::test::Elements piece;
    for (uint64_t k = stepChange - 4; k < stepChange + 4; ++k)
        piece.push_back(tess::bench::patternByte(k));
    return piece;
}

// count receive sequences of 3 to 8 bytes, as a protocol's set of replies to watch for: every
// tenth with a wildcard byte inside, every tenth with a one-byte XOR checksum and every tenth with
// a CRC at its end; one of them a piece of the pattern, so that some matches happen, as many with
// ten sequences as with a thousand.
void loadReceiveSequences(int count)
{
    std::mt19937 random(18u);
    std::uniform_int_distribution<int> length(3, 8);
    std::uniform_int_distribution<int> byte(0, 255);
    modSequenceManagement::allocateSequenceLists();
    for (int i = 0; i < count; ++i) {
        tess::test::Elements elements;
        const int n = length(random);
        for (int k = 0; k < n; ++k)
            elements.push_back(
                static_cast<int16_t>(i % 10 == 0 && k == 1 ? tess::test::special::Any : byte(random)));
        tess::test::addReceive(QStringLiteral("Reply %1").arg(i), -1, i == 5 ? patternPiece() : elements);
        ReceiveSequenceRecord &record = modSequenceManagement::receiveSeqList[static_cast<std::size_t>(
            modSequenceManagement::receiveSeqCount - 1)];
        if (i % 10 == 3)
            record.checksumSpec = QStringLiteral("XOR");
        else if (i % 10 == 7)
            record.checksumSpec = QStringLiteral("CRC-MODBUS L");
    }
}

int32_t matchesCounted()
{
    int32_t matches = 0;
    for (int16_t i = 0; i < modSequenceManagement::receiveSeqCount; ++i)
        matches += modSequenceManagement::receiveSeqList[static_cast<std::size_t>(i)].matchCount;
    return matches;
}

// All four representations logged in the given format, with the given number of receive
// sequences.
tess::bench::MonitoringSetup ingestSetup(int16_t logFormat, int receiveSequences)
{
    tess::bench::MonitoringSetup setup;
    setup.loadReceiveSequences = [receiveSequences] { loadReceiveSequences(receiveSequences); };
    setup.logged = { true, true, true, true };
    setup.logFormat = logFormat;
    setup.logName = QStringLiteral("ingest");
    return setup;
}

// One line's stream: written into one peer, read back checked at the other, where the program
// forwards it. Both threads add their own CPU time to benchThreadSeconds.
class Stream
{
public:
    Stream(PtyPeer &from, PtyPeer &to, uint64_t patternStart, uint64_t count)
        : m_from(from)
        , m_to(to)
        , m_patternStart(patternStart)
        , m_count(count)
    {
    }

    template <class Pause> void start(Pause mustPause, uint64_t block)
    {
        m_writer = std::thread([this, mustPause, block]() mutable {
            tess::bench::sendPattern(m_from, m_patternStart, m_count, m_abandon, mustPause, block);
            m_writtenAt = Clock::now();
            benchThreadSeconds += cpuSeconds(RUSAGE_THREAD);
        });
        m_reader = std::thread([this] {
            readBack();
            benchThreadSeconds += cpuSeconds(RUSAGE_THREAD);
        });
    }

    void join()
    {
        m_abandon = true;
        m_writer.join();
        m_reader.join();
    }

    bool done() const { return m_forwarded.load() == m_count; }
    bool intact() const { return m_intact.load(); }
    uint64_t forwarded() const { return m_forwarded.load(); }
    Clock::time_point writtenAt() const { return m_writtenAt; }
    Clock::time_point forwardedAt() const { return m_forwardedAt; }

    static inline std::atomic<double> benchThreadSeconds { 0 };

private:
    void readBack()
    {
        uint64_t next = 0;
        while (next < m_count && m_intact && !m_abandon) {
            const std::vector<uint8_t> got
                = m_to.read(std::min<uint64_t>(65536, m_count - next), std::chrono::milliseconds(20));
            for (std::size_t i = 0; i < got.size() && m_intact; ++i)
                m_intact = got[i] == tess::bench::patternByte(m_patternStart + next + i);
            next += got.size();
            m_forwarded = next;
        }
        m_forwardedAt = Clock::now();
    }

    PtyPeer &m_from;
    PtyPeer &m_to;
    const uint64_t m_patternStart;
    const uint64_t m_count;
    std::atomic<bool> m_abandon { false };
    std::atomic<bool> m_intact { true };
    std::atomic<uint64_t> m_forwarded { 0 };
    Clock::time_point m_writtenAt;
    Clock::time_point m_forwardedAt;
    std::thread m_writer;
    std::thread m_reader;
};

// What one run measured, from the writers' start to the last forwarded byte.
struct Run
{
    const char *fault = nullptr;
    double wall = 0;
    double guiCpu = 0;
    double programCpu = 0;
    double endLag = 0; // last byte forwarded after the later writer finished, in seconds
    uint64_t forwarded = 0; // bytes of both lines forwarded intact
};

// Streams count bytes each way in blocks of at most block bytes while the main loop's idle passes
// run, until both streams came back whole, one broke, or nothing came back for 10 s. Each writer
// pauses as the function object that pace(start time) makes tells it.
template <class Pace>
Run streamBothWays(PtyPeer &line1, PtyPeer &line2, uint64_t count, uint64_t block, Pace pace)
{
    // Made before the clock starts: it takes a while.
    tess::bench::patternTable();
    Stream one(line1, line2, 0, count);
    Stream two(line2, line1, line2PatternStart, count);
    Stream::benchThreadSeconds = 0;
    MdMain &program = MdMain::current();
    Run run;
    const double guiStart = cpuSeconds(RUSAGE_THREAD);
    const double processStart = cpuSeconds(RUSAGE_SELF);
    const auto start = Clock::now();
    one.start(pace(start), block);
    two.start(pace(start), block);
    auto lastProgress = start;
    uint64_t lastForwarded = 0;
    while (!(one.done() && two.done()) && run.fault == nullptr) {
        program.idleProcessing();
        const uint64_t forwarded = one.forwarded() + two.forwarded();
        if (forwarded != lastForwarded)
            lastProgress = Clock::now(), lastForwarded = forwarded;
        if (!one.intact() || !two.intact())
            run.fault = "a forwarded byte was lost, doubled or changed";
        else if (Clock::now() - lastProgress > std::chrono::seconds(10))
            run.fault = "nothing forwarded for 10 s: bytes were lost";
    }
    const auto end = Clock::now();
    run.guiCpu = cpuSeconds(RUSAGE_THREAD) - guiStart;
    one.join();
    two.join();
    run.programCpu = cpuSeconds(RUSAGE_SELF) - processStart - Stream::benchThreadSeconds;
    run.forwarded = one.forwarded() + two.forwarded();
    run.wall = std::chrono::duration<double>(end - start).count();
    run.endLag = std::chrono::duration<double>(
        std::max(one.forwardedAt(), two.forwardedAt()) - std::max(one.writtenAt(), two.writtenAt()))
                     .count();
    return run;
}

void fullSpeed(benchmark::State &state)
{
    tess::test::isolateEnvironment();
    tess::bench::Lines lines;
    const auto count = static_cast<uint64_t>(state.range(1));
    // A pair of its own: a line the program opens later would keep the plain reader's settings.
    PtyPeer rawLine;
    const double rawRate = tess::bench::rawReadRate(rawLine, count);
    tess::bench::MonitoringProgram program(lines.line1, lines.line2,
        ingestSetup(static_cast<int16_t>(state.range(0)), static_cast<int>(state.range(2))));
    if (!program.failure.empty()) {
        state.SkipWithError(program.failure.c_str());
        return;
    }
    tess::test::CorvalibLibrary library;
    const auto receiveQueueWords = CORVALIB_REQUIRED(library, libRXQueueBytes);
    const auto transmitQueueWords = CORVALIB_REQUIRED(library, libTXQueueBytes);
    // Both writers may add a block after the check: the queues (250000 words each) stay below
    // their limits.
    constexpr int32_t queuePauseWords = 50000;
    const auto queuesFilling = [&] {
        return receiveQueueWords() > queuePauseWords || transmitQueueWords(1) > queuePauseWords
            || transmitQueueWords(2) > queuePauseWords;
    };
    Run run;
    for (auto _ : state) {
        run = streamBothWays(lines.line1, lines.line2, count, 65536,
            [&](Clock::time_point) { return [&](uint64_t) { return pausing(queuesFilling()); }; });
        state.SetIterationTime(run.wall);
        if (run.fault != nullptr) {
            state.SkipWithError(run.fault);
            return;
        }
    }
    const double megabytes = 2.0 * double(count) / 1e6;
    state.SetBytesProcessed(static_cast<int64_t>(2 * count));
    state.counters["raw_MB_per_s"] = rawRate / 1e6;
    state.counters["MB_per_s"] = megabytes / run.wall;
    state.counters["of_raw"] = rawRate > 0 ? megabytes * 1e6 / run.wall / rawRate : 0;
    state.counters["gui_cpu_s_per_MB"] = run.guiCpu / megabytes;
    state.counters["program_cpu_s_per_MB"] = run.programCpu / megabytes;
    state.counters["too_slow"] = program.communication.displayTooSlow ? 1 : 0;
    state.counters["matches"] = matchesCounted();
}

void paced(benchmark::State &state)
{
    tess::test::isolateEnvironment();
    tess::bench::Lines lines;
    const double seconds = double(state.range(1));
    const double rate = double(state.range(2)) * 1e3;
    const auto count = static_cast<uint64_t>(rate * seconds);
    tess::bench::MonitoringProgram program(lines.line1, lines.line2,
        ingestSetup(static_cast<int16_t>(state.range(0)), static_cast<int>(state.range(3))));
    if (!program.failure.empty()) {
        state.SkipWithError(program.failure.c_str());
        return;
    }
    Run run;
    for (auto _ : state) {
        run = streamBothWays(lines.line1, lines.line2, count, pacedBlock,
            [rate](Clock::time_point start) { return LinePace(start, rate); });
        state.SetIterationTime(run.wall);
    }
    // A run that lost data still says how long it lasted and what it cost until then.
    const bool keptUp = run.fault == nullptr && run.wall < seconds + 0.5;
    state.counters["kept_up"] = keptUp ? 1 : 0;
    state.counters["seconds_run"] = run.wall;
    state.counters["end_lag_ms"] = run.fault == nullptr ? run.endLag * 1e3 : 0;
    state.counters["gui_core_share"] = run.guiCpu / run.wall;
    state.counters["program_core_share"] = run.programCpu / run.wall;
    const double megabytes = double(run.forwarded) / 1e6;
    state.counters["gui_cpu_s_per_MB"] = megabytes > 0 ? run.guiCpu / megabytes : 0;
    state.counters["program_cpu_s_per_MB"] = megabytes > 0 ? run.programCpu / megabytes : 0;
    state.counters["kept_share"] = double(run.forwarded) / (2.0 * double(count));
    state.counters["too_slow"] = program.communication.displayTooSlow ? 1 : 0;
    state.counters["matches"] = matchesCounted();
    if (run.fault != nullptr)
        state.SetLabel(run.fault);
}

} // namespace

// Arguments: log format (0 plain text, 1 HTML, 2 RTF); bytes per line; receive sequences. Every
// format with 100 sequences, and plain text with 10 and 1000: the cost of the receive matching.
BENCHMARK(fullSpeed)
    ->ArgNames({ "log_format", "bytes", "sequences" })
    ->ArgsProduct({ { 0, 1, 2 }, { 16 << 20 }, { 100 } })
    ->Args({ 0, 16 << 20, 10 })
    ->Args({ 0, 16 << 20, 1000 })
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
// Arguments: log format; seconds of the schedule; kB per second and line (the goal, and half);
// receive sequences.
BENCHMARK(paced)
    ->ArgNames({ "log_format", "seconds", "kB_per_s", "sequences" })
    ->ArgsProduct({ { 0, 1, 2 }, { 10 }, { 1500, 750 }, { 100 } })
    ->Args({ 0, 10, 1500, 10 })
    ->Args({ 0, 10, 1500, 1000 })
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    return tess::bench::runOffscreenBenchmarks<QApplication>(argc, argv);
}
