// Received bytes on their whole road through the library: a pseudo-terminal peer writes as fast
// as the kernel takes the bytes, the COM worker of the built libcorvalib.so stamps and queues them,
// and the main thread (the program's receive loop) reads the records out with libRXQueueRead.
// Every byte is checked against the sent pattern; a lost, doubled or changed byte fails the run.
// The goal is at least 50 MB/s.
//
// The receive queue is bounded (250000 words, about 2 ms of data at this speed) and a real line's
// bit rate is its only flow control, so the peer pauses while the queue is more than half full:
// otherwise a reader that is descheduled for a moment would see blocks refused, which is the
// queue's overflow and not a loss on the road measured here.

#include "corvalib/corvalib.h"
#include "tests/common/test_environment.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int32_t port = 4; // COM5
constexpr int32_t channel = 2;
constexpr int recordWords = 8288;

uint8_t patternByte(uint64_t index)
{
    return static_cast<uint8_t>((index * 131 + index / 251) & 0xFF);
}

struct Corvalib
{
    void *handle = nullptr;
    decltype(&SioResetExt) reset = nullptr;
    decltype(&SioDone) done = nullptr;
    decltype(&libInitQueueing) initQueueing = nullptr;
    decltype(&libInitHiresTime) initClock = nullptr;
    decltype(&libRXQueueRead) read = nullptr;
    decltype(&libRXQueueBytes) queuedWords = nullptr;

    Corvalib()
    {
        const std::string path = tess::test::binaryDir() + "/libcorvalib.so";
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            throw std::runtime_error("cannot load " + path);
        reset = bind<decltype(reset)>("SioResetExt");
        done = bind<decltype(done)>("SioDone");
        initQueueing = bind<decltype(initQueueing)>("libInitQueueing");
        initClock = bind<decltype(initClock)>("libInitHiresTime");
        read = bind<decltype(read)>("libRXQueueRead");
        queuedWords = bind<decltype(queuedWords)>("libRXQueueBytes");
        initClock(0);
    }

    template <class Pointer> Pointer bind(const char *name)
    {
        void *address = dlsym(handle, name);
        if (address == nullptr)
            throw std::runtime_error(std::string("missing export ") + name);
        return reinterpret_cast<Pointer>(address);
    }
};

// The master of a pseudo-terminal whose slave is mapped as COM5.
struct PtyLine
{
    int master = -1;

    PtyLine()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        char name[128] = {};
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0
            || ptsname_r(master, name, sizeof name) != 0)
            throw std::runtime_error("cannot make a pseudo-terminal pair");
        const std::filesystem::path folder = std::filesystem::path(tess::test::configHome()) / "Tessaline";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "ports.conf") << "COM5=" << name << "\n";
    }
    ~PtyLine() { close(master); }

    void send(uint64_t first, uint64_t count, const std::atomic<bool> &abandon, Corvalib &library) const
    {
        constexpr int32_t queuePauseWords = 125000;
        std::vector<uint8_t> chunk(65536);
        uint64_t sent = 0;
        while (sent < count && !abandon.load()) {
            const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(chunk.size(), count - sent));
            for (std::size_t i = 0; i < n; ++i)
                chunk[i] = patternByte(first + sent + i);
            while (library.queuedWords() > queuePauseWords && !abandon.load())
                std::this_thread::yield();
            std::size_t written = 0;
            while (written < n && !abandon.load()) {
                const ssize_t w = write(master, chunk.data() + written, n - written);
                if (w > 0) {
                    written += static_cast<std::size_t>(w);
                } else {
                    pollfd entry { master, POLLOUT, 0 };
                    poll(&entry, 1, 10);
                }
            }
            sent += written;
        }
    }
};

void BM_ComWorkerReceive(benchmark::State &state)
{
    tess::test::isolateEnvironment();
    PtyLine line;
    Corvalib library;
    if (library.reset(port, 4096, 4096, 115200, static_cast<int32_t>(state.range(1)), 0, 8, 63, 0) != 0
        || library.initQueueing(port, channel, 0, 14, 20) != 0) {
        state.SkipWithError("cannot open the pseudo-terminal as COM5");
        return;
    }
    const auto bytesPerIteration = static_cast<uint64_t>(state.range(0));
    std::vector<int16_t> record(recordWords);
    uint64_t next = 0;
    const char *fault = nullptr;
    for (auto _ : state) {
        std::atomic<bool> abandon { false };
        std::thread writer([&, first = next] { line.send(first, bytesPerIteration, abandon, library); });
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
    library.done(port);
    state.SetBytesProcessed(static_cast<int64_t>(next));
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
