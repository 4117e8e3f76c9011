// Received bytes on their whole road through the library: a pseudo-terminal peer writes as fast
// as the kernel takes the bytes, the COM worker of the built libcorvalib.so stamps and queues them,
// and the main thread (the program's receive loop) reads the records out with libRXQueueRead.
// Every byte is checked against the sent pattern; a lost, doubled or changed byte fails the run.
// In the same run a plain reader of the same pseudo-terminal (one read call per block, nothing
// else) gives the raw rate; the counter of_raw is the worker path's share of it. The goal is at
// least 0.85.
//
// The receive queue is bounded (250000 words, about 2 ms of data at this speed) and a real line's
// bit rate is its only flow control, so the peer pauses while the queue is more than half full:
// otherwise a reader that is descheduled for a moment would see blocks refused, which is the
// queue's overflow and not a loss on the road measured here.

#include "bench/pty_stream.h"
#include "corvalib/corvalib.h"
#include "tests/common/corvalib_library.h"
#include "tests/common/pty_peer.h"
#include "tests/common/test_environment.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using tess::bench::patternByte;

constexpr int32_t port = 4; // COM5
constexpr int32_t channel = 2;
constexpr int recordWords = 8288;

struct Corvalib
{
    tess::test::CorvalibLibrary loaded;
    decltype(&SioResetExt) reset = CORVALIB_REQUIRED(loaded, SioResetExt);
    decltype(&SioDone) done = CORVALIB_REQUIRED(loaded, SioDone);
    decltype(&libInitQueueing) initQueueing = CORVALIB_REQUIRED(loaded, libInitQueueing);
    decltype(&libInitHiresTime) initClock = CORVALIB_REQUIRED(loaded, libInitHiresTime);
    decltype(&libRXQueueRead) read = CORVALIB_REQUIRED(loaded, libRXQueueRead);
    decltype(&libRXQueueBytes) queuedWords = CORVALIB_REQUIRED(loaded, libRXQueueBytes);

    Corvalib() { initClock(0); }
};

void BM_ComWorkerReceive(benchmark::State &state)
{
    tess::test::isolateEnvironment();
    tess::test::PtyPeer line;
    tess::test::writePortMap({ "COM5=" + line.slavePath() });
    const double rawRate = tess::bench::rawReadRate(line, static_cast<uint64_t>(state.range(0)));
    Corvalib library;
    if (library.reset(port, 4096, 4096, 115200, static_cast<int32_t>(state.range(1)), 0, 8, 63, 0) != 0
        || library.initQueueing(port, channel, 0, 14, 20) != 0) {
        state.SkipWithError("cannot open the pseudo-terminal as COM5");
        return;
    }
    const auto bytesPerIteration = static_cast<uint64_t>(state.range(0));
    std::vector<int16_t> record(recordWords);
    uint64_t next = 0;
    const auto start = std::chrono::steady_clock::now();
    const char *fault = nullptr;
    for (auto _ : state) {
        std::atomic<bool> abandon { false };
        constexpr int32_t queuePauseWords = 125000;
        std::thread writer([&, first = next] {
            tess::bench::sendPattern(line, first, bytesPerIteration, abandon,
                [&](uint64_t) { return library.queuedWords() > queuePauseWords; });
        });
        const uint64_t end = next + bytesPerIteration;
        auto lastProgress = std::chrono::steady_clock::now();
        while (next < end && fault == nullptr) {
            const int32_t n = library.read(record.data());
            if (n < 0) {
                if (std::chrono::steady_clock::now() - lastProgress > std::chrono::seconds(10))
                    fault = "no data for 10 s: bytes were lost";
                continue;
            }
            lastProgress = std::chrono::steady_clock::now();
            if (record[0] != channel || record[8] != 0 || record[9 + n] != -1)
                fault = "a record with a wrong channel, status or end";
            for (int32_t i = 0; i < n && fault == nullptr; ++i) {
                if (static_cast<uint8_t>(record[9 + i]) != patternByte(next + static_cast<uint64_t>(i)))
                    fault = "a received byte was lost, doubled or changed";
            }
            next += static_cast<uint64_t>(n);
        }
        abandon = fault != nullptr;
        writer.join();
        if (fault != nullptr) {
            state.SkipWithError(fault);
            break;
        }
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    library.done(port);
    state.SetBytesProcessed(static_cast<int64_t>(next));
    state.counters["raw"]
        = benchmark::Counter(rawRate, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    state.counters["of_raw"] = rawRate > 0 ? static_cast<double>(next) / took.count() / rawRate : 0;
}
// Arguments: bytes per iteration; parity (0 none; 2 even, where the kernel marks and the library
// decodes every 0xFF of the pattern).
BENCHMARK(BM_ComWorkerReceive)
    ->Args({ 64 << 20, 0 })
    ->Args({ 64 << 20, 2 })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
