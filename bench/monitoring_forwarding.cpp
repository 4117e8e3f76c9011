// Monitoring between two devices: two pseudo-terminal pairs (COM5 and COM16) with the running
// program in the middle, offscreen (the main window with its four communication windows, 100
// receive sequences with comments and answers, ASCII and HEX logs, the idle pass of the main
// loop). Bench threads write the pattern into each outer end, paced or as fast as the line takes
// it, and read back at the other outer end, checked byte for byte, what the program forwarded.
//
// Per run: bytes written and bytes delivered at the far ends (both lines together; they must be
// equal, every byte in order, whatever the windows could show), bytes shown (rendered into the
// windows and logs), the program's CPU seconds per MB delivered (every thread but the bench's own
// writers and readers) and its GUI thread's. The relay runs move the same streams through a plain
// relay of the same pairs (one thread per direction reading one line and writing the other).
//
// Each run lasts TESSALINE_BENCH_SECONDS seconds of writing (60 when unset); rates are in kB/s
// per line, 0 meaning as fast as the lines take it.

#include "bench/bench_main.h"
#include "bench/monitoring_program.h"
#include "bench/pty_stream.h"
#include "comm/CommDisplay.h"
#include "comm/MdCommunication.h"
#include "comm/MdMain.h"
#include "sequence/modSequenceManagement.h"
#include "tests/common/counting_display.h"
#include "tests/common/pty_peer.h"
#include "tests/common/sequence_lists.h"
#include "tests/common/test_environment.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <random>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using tess::test::CountingDisplay;
using tess::test::PtyPeer;

// Line 2's stream starts elsewhere in the pattern, so that streams swapped between lines show.
constexpr uint64_t line2PatternStart = uint64_t { 1 } << 25;
constexpr uint64_t pacedBlock = 4096;
constexpr uint64_t fullSpeedBlock = 65536;
// Delivery has stalled, so bytes were lost, when nothing arrives for this long.
constexpr auto stallLimit = std::chrono::seconds(15);

double runSeconds()
{
    const char *text = std::getenv("TESSALINE_BENCH_SECONDS");
    const double seconds = text != nullptr ? std::atof(text) : 0;
    return seconds > 0 ? seconds : 60;
}

double cpuSeconds(int who)
{
    rusage usage {};
    getrusage(who, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Receive sequences of 3 to 8 bytes, every fifth with a comment and an answer (answers are not
// sent in Monitoring, but they are looked at). Every tenth is a piece of the pattern, so that it
// matches once per pattern period (64256 bytes) and its comment is printed; the others are
// random and rarely match.
void loadReceiveSequences()
{
    std::mt19937 random(37u);
    std::uniform_int_distribution<int> length(3, 8);
    std::uniform_int_distribution<int> byte(0, 255);
    modSequenceManagement::allocateSequenceLists();
    tess::test::addSend(QStringLiteral("Answer"), { 'O', 'K' });
    for (int i = 0; i < 100; ++i) {
        tess::test::Elements elements;
        const int n = length(random);
        const uint64_t at = static_cast<uint64_t>(i) * 641;
        for (int k = 0; k < n; ++k)
            elements.push_back(static_cast<int16_t>(
                i % 10 == 0 ? tess::bench::patternByte(at + static_cast<uint64_t>(k)) : byte(random)));
        const bool answered = i % 5 == 0;
        tess::test::addReceive(QStringLiteral("Reply %1").arg(i), answered ? 0 : -1, elements);
        if (answered)
            modSequenceManagement::receiveSeqList[static_cast<std::size_t>(i)].comment
                = QStringLiteral("Reply %1 seen").arg(i);
    }
}

// One direction: a writer into one outer end for the run's time, paced at rate bytes per second
// (0: as fast as the line takes it), and a reader at the other outer end that checks every byte.
// Both add their CPU time to benchThreadSeconds.
class Stream
{
public:
    Stream(PtyPeer &from, PtyPeer &to, uint64_t patternStart)
        : from(from)
        , to(to)
        , patternStart(patternStart)
    {
    }

    void start(double seconds, double rate)
    {
        const auto begin = Clock::now();
        const auto end
            = begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        writer = std::thread([this, begin, end, rate] {
            const auto mustPause = [&](uint64_t sent) {
                if (Clock::now() >= end)
                    stopWriting = true;
                const bool ahead = rate > 0
                    && double(written + sent)
                        >= rate * std::chrono::duration<double>(Clock::now() - begin).count();
                if (ahead)
                    std::this_thread::sleep_for(std::chrono::microseconds(500));
                return ahead && !stopWriting;
            };
            // Written until the time is up, one block at a time; what sendPattern wrote is counted.
            const uint64_t block = rate > 0 ? pacedBlock : fullSpeedBlock;
            while (!stopWriting && !abandon) {
                tess::bench::sendPattern(from, patternStart + written, block, abandon, mustPause, block);
                written += block;
            }
            writing = false;
            benchThreadSeconds += cpuSeconds(RUSAGE_THREAD);
        });
        reader = std::thread([this] {
            readBack();
            benchThreadSeconds += cpuSeconds(RUSAGE_THREAD);
        });
    }

    // Waits until everything written arrived, a byte was wrong, or delivery stalled.
    bool finished() const
    {
        return !intact || (!writing && delivered.load() >= written.load())
            || Clock::now() - lastArrival.load() > stallLimit;
    }

    void join()
    {
        abandon = true;
        writer.join();
        reader.join();
    }

    std::atomic<uint64_t> written { 0 };
    std::atomic<uint64_t> delivered { 0 };
    std::atomic<bool> intact { true };
    static inline std::atomic<double> benchThreadSeconds { 0 };

private:
    void readBack()
    {
        lastArrival = Clock::now();
        while (intact && !abandon) {
            const std::vector<uint8_t> got = to.read(65536, std::chrono::milliseconds(20));
            const uint64_t next = delivered.load();
            for (std::size_t i = 0; i < got.size() && intact; ++i)
                intact = got[i] == tess::bench::patternByte(patternStart + next + i);
            if (!got.empty())
                lastArrival = Clock::now();
            delivered = next + got.size();
        }
    }

    PtyPeer &from;
    PtyPeer &to;
    const uint64_t patternStart;
    std::atomic<bool> abandon { false };
    std::atomic<bool> stopWriting { false };
    std::atomic<bool> writing { true };
    std::atomic<Clock::time_point> lastArrival { Clock::now() };
    std::thread writer;
    std::thread reader;
};

struct Figures
{
    uint64_t written = 0;
    uint64_t delivered = 0;
    bool intact = true;
    double wall = 0;
    double programCpu = 0; // every thread but the bench's writers and readers
    double guiCpu = 0;
};

// Runs both streams while step() runs on the calling thread, until both are finished.
Figures streamBothWays(PtyPeer &line1, PtyPeer &line2, double rate, const std::function<void()> &step)
{
    tess::bench::patternTable();
    Stream one(line1, line2, 0);
    Stream two(line2, line1, line2PatternStart);
    Stream::benchThreadSeconds = 0;
    const double guiStart = cpuSeconds(RUSAGE_THREAD);
    const double processStart = cpuSeconds(RUSAGE_SELF);
    const auto start = Clock::now();
    const double seconds = runSeconds();
    one.start(seconds, rate);
    two.start(seconds, rate);
    while (!(one.finished() && two.finished()))
        step();
    Figures figures;
    figures.wall = std::chrono::duration<double>(Clock::now() - start).count();
    figures.guiCpu = cpuSeconds(RUSAGE_THREAD) - guiStart;
    one.join();
    two.join();
    figures.programCpu = cpuSeconds(RUSAGE_SELF) - processStart - Stream::benchThreadSeconds;
    figures.written = one.written + two.written;
    figures.delivered = one.delivered + two.delivered;
    figures.intact = one.intact && two.intact;
    return figures;
}

void report(benchmark::State &state, const Figures &figures, double otherCpu)
{
    const double megabytes = double(figures.delivered) / 1e6;
    state.SetIterationTime(figures.wall);
    state.counters["MB_written"] = double(figures.written) / 1e6;
    state.counters["MB_delivered"] = megabytes;
    state.counters["lost_bytes"] = double(figures.written) - double(figures.delivered);
    state.counters["MB_per_s"] = megabytes / figures.wall;
    state.counters["cpu_s_per_MB"] = megabytes > 0 ? otherCpu / megabytes : 0;
    if (!figures.intact)
        state.SetLabel("a delivered byte was wrong: lost, doubled or swapped");
    else if (figures.delivered != figures.written)
        state.SetLabel("bytes were lost on the line");
}

void monitoring(benchmark::State &state)
{
    tess::test::isolateEnvironment();
    tess::bench::Lines lines;
    CountingDisplay *counting = nullptr;
    tess::bench::MonitoringSetup setup;
    setup.loadReceiveSequences = [] { loadReceiveSequences(); };
    setup.logged = { true, true, false, false };
    setup.logName = QStringLiteral("monitoring");
    setup.wrapDisplay = [&counting](CommDisplay &inner) {
        auto display = std::make_unique<CountingDisplay>(inner);
        counting = display.get();
        return std::unique_ptr<CommDisplay>(std::move(display));
    };
    tess::bench::MonitoringProgram program(lines.line1, lines.line2, setup);
    if (!program.failure.empty()) {
        state.SkipWithError(program.failure.c_str());
        return;
    }
    MdMain &main = MdMain::current();
    Figures figures;
    for (auto _ : state)
        figures = streamBothWays(
            lines.line1, lines.line2, double(state.range(0)) * 1e3, [&] { main.idleProcessing(); });
    report(state, figures, figures.programCpu);
    const double megabytes = double(figures.delivered) / 1e6;
    state.counters["MB_shown"] = double(counting->shown.load()) / 1e6;
    state.counters["gui_cpu_s_per_MB"] = megabytes > 0 ? figures.guiCpu / megabytes : 0;
    state.counters["too_slow"] = program.communication.displayTooSlow ? 1 : 0;
}

// A raw non-blocking opening of a line's slave end.
int openRaw(const PtyPeer &line)
{
    const int fd = ::open(line.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        termios raw {};
        tcgetattr(fd, &raw);
        cfmakeraw(&raw);
        tcsetattr(fd, TCSANOW, &raw);
    }
    return fd;
}

// Reads one line and writes the other until stop, waiting in poll; adds its CPU time to cpu.
void relay(int from, int to, const std::atomic<bool> &stop, std::atomic<double> &cpu)
{
    std::vector<uint8_t> buffer(8192);
    while (!stop) {
        pollfd in { from, POLLIN, 0 };
        if (::poll(&in, 1, 20) <= 0)
            continue;
        const ssize_t n = ::read(from, buffer.data(), buffer.size());
        for (ssize_t done = 0; n > 0 && done < n && !stop;) {
            const ssize_t w = ::write(to, buffer.data() + done, static_cast<std::size_t>(n - done));
            if (w > 0) {
                done += w;
            } else {
                pollfd out { to, POLLOUT, 0 };
                ::poll(&out, 1, 20);
            }
        }
    }
    cpu += cpuSeconds(RUSAGE_THREAD);
}

void plainRelay(benchmark::State &state)
{
    tess::bench::Lines lines;
    const int end1 = openRaw(lines.line1);
    const int end2 = openRaw(lines.line2);
    if (end1 < 0 || end2 < 0) {
        state.SkipWithError("the lines could not be opened");
        return;
    }
    std::atomic<bool> stop { false };
    std::atomic<double> relayCpu { 0 };
    std::thread oneWay([&] { relay(end1, end2, stop, relayCpu); });
    std::thread otherWay([&] { relay(end2, end1, stop, relayCpu); });
    Figures figures;
    for (auto _ : state)
        figures = streamBothWays(lines.line1, lines.line2, double(state.range(0)) * 1e3,
            [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
    stop = true;
    oneWay.join();
    otherWay.join();
    ::close(end1);
    ::close(end2);
    report(state, figures, relayCpu);
}

} // namespace

// Argument: kB per second and line; 0 as fast as the lines take it.
void atLineRates(benchmark::internal::Benchmark *run)
{
    run->ArgName("kB_per_s")
        ->Arg(1500)
        ->Arg(3000)
        ->Arg(0)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
}

BENCHMARK(monitoring)->Apply(atLineRates);
BENCHMARK(plainRelay)->Apply(atLineRates);

int main(int argc, char **argv)
{
    return tess::bench::runOffscreenBenchmarks<QApplication>(argc, argv);
}
