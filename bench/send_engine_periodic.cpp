// Periodic sending as the peer sees it: the program's idle loop (MdMain on the real Qt event pump,
// the idle wait switch off) runs a Send/Receive communication on a pseudo-terminal COM port of the
// built libcorvalib.so with one send sequence sent periodically. A thread on the peer's side
// stamps the arrival of every repeat; the counters give the spacing of the arrivals against the
// interval (mean, median, 99th percentile, extremes) and the processor time of the program.
#include "bench/bench_main.h"
#include "bench/pty_communication.h"
#include "binding/modDLLSupport.h"
#include "comm/SendMode.h"
#include "sequence/modSequenceManagement.h"
#include "tests/common/test_environment.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const std::string message = "PING";

double processSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Reads whole repeats and stamps each one's arrival until `wanted` arrived or the limit passed.
std::vector<Clock::time_point> stampArrivals(tess::test::PtyPeer &line, std::size_t wanted, bool &mixedUp)
{
    std::vector<Clock::time_point> arrivals;
    const auto limit = Clock::now() + std::chrono::minutes(2);
    while (arrivals.size() < wanted && Clock::now() < limit) {
        const std::string text = line.readText(message.size(), std::chrono::seconds(5));
        if (text.size() < message.size())
            continue;
        mixedUp = mixedUp || text != message;
        arrivals.push_back(Clock::now());
    }
    return arrivals;
}

void BM_PeriodicSendSpacing(benchmark::State &state)
{
    const auto interval = static_cast<int32_t>(state.range(0));
    const auto repeats = static_cast<std::size_t>(state.range(1));
    if (!modDLLSupport::initCoreLibrary()) {
        state.SkipWithError(modDLLSupport::coreLibraryErrorText.toStdString().c_str());
        return;
    }
    modSequenceManagement::sendSeqList.assign(2, SendSequenceRecord());
    modSequenceManagement::sendSeqCount = 1;
    SendSequenceRecord &record = modSequenceManagement::sendSeqList[0];
    record.name = QStringLiteral("Ping");
    record.sequence.appendFromString(QString::fromStdString(message), 1, int32_t(message.size()));
    record.repeatInterval = interval;

    tess::bench::PtyCommunication engine;
    MdCommunication &communication = engine.communication;

    for (auto _ : state) {
        communication.sendSequenceByIndex(0, SendMode::StartRepeat);
        if (communication.communicationStopped()) {
            state.SkipWithError("communication did not start");
            break;
        }
        bool mixedUp = false;
        std::vector<Clock::time_point> arrivals;
        std::atomic<bool> peerDone { false };
        std::thread peer([&] {
            arrivals = stampArrivals(engine.line, repeats + 1, mixedUp);
            peerDone = true;
        });
        const double cpuStart = processSeconds();
        const auto wallStart = Clock::now();
        while (!peerDone)
            engine.main.idleProcessing();
        const double cpu = processSeconds() - cpuStart;
        const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
        peer.join();
        communication.stopCommunication();
        if (mixedUp || arrivals.size() < repeats + 1) {
            state.SkipWithError("repeats were lost or mixed up");
            break;
        }
        std::vector<double> spacing;
        for (std::size_t i = 1; i < arrivals.size(); ++i)
            spacing.push_back(
                std::chrono::duration<double, std::milli>(arrivals[i] - arrivals[i - 1]).count());
        double sum = 0;
        for (const double s : spacing)
            sum += s;
        state.counters["interval_ms"] = interval;
        state.counters["mean_ms"] = sum / double(spacing.size());
        state.counters["p50_ms"] = tess::bench::percentile(spacing, 0.5);
        state.counters["p99_ms"] = tess::bench::percentile(spacing, 0.99);
        state.counters["min_ms"] = *std::min_element(spacing.begin(), spacing.end());
        state.counters["max_ms"] = *std::max_element(spacing.begin(), spacing.end());
        state.counters["cpu_percent"] = 100.0 * cpu / wall;
    }
}

} // namespace

BENCHMARK(BM_PeriodicSendSpacing)
    ->ArgNames({ "interval_ms", "repeats" })
    ->Args({ 20, 250 })
    ->Args({ 100, 50 })
    ->Args({ 1000, 5 })
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    tess::test::isolateEnvironment();
    return tess::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
