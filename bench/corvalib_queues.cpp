// The receive queue as the program meets it: a producer thread (a channel's worker) pushes records
// into the built libcorvalib.so while the main thread (the receive loop) reads them one at a time
// through the exports. The program needs at least a million small records per second, and full
// 8192-word records at about the speed of handing their memory from thread to thread
// (BM_HandOffReference).

#include "corvalib/corvalib.h"
#include "tests/common/corvalib_library.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr int recordWords = 8202;

struct Corvalib
{
    tess::test::CorvalibLibrary loaded;
    decltype(&libRXQueueWriteBytes) writeBytes = CORVALIB_REQUIRED(loaded, libRXQueueWriteBytes);
    decltype(&libRXQueueRead) read = CORVALIB_REQUIRED(loaded, libRXQueueRead);
    decltype(&libRXQueueStatus) status = CORVALIB_REQUIRED(loaded, libRXQueueStatus);
    decltype(&libRXQueueErase) erase = CORVALIB_REQUIRED(loaded, libRXQueueErase);
    decltype(&libTXQueueWrite) txWrite = CORVALIB_REQUIRED(loaded, libTXQueueWrite);
    decltype(&libTXQueueErase) txErase = CORVALIB_REQUIRED(loaded, libTXQueueErase);
    decltype(&libInitHiresTime) initClock = CORVALIB_REQUIRED(loaded, libInitHiresTime);
    decltype(&libGetHiresTime) readClock = CORVALIB_REQUIRED(loaded, libGetHiresTime);

    Corvalib() { initClock(0); }
};

Corvalib &library()
{
    static Corvalib instance;
    return instance;
}

// A worker that keeps the receive queue fed with records of one size until it is told to stop;
// a refused push (full queue) is simply tried again, as a fast device would deliver more.
class Producer
{
public:
    explicit Producer(int bytesPerRecord)
        : data(static_cast<std::size_t>(bytesPerRecord), 0x55)
        , thread([this] { run(); })
    {
    }
    ~Producer()
    {
        stop = true;
        thread.join();
        library().erase();
    }

private:
    void run()
    {
        const auto length = static_cast<int32_t>(data.size());
        while (!stop.load(std::memory_order_relaxed)) {
            if (library().writeBytes(data.data(), length, 1) == 0)
                std::this_thread::yield();
        }
    }

    std::vector<uint8_t> data;
    std::atomic<bool> stop { false };
    std::thread thread;
};

void BM_ReceiveRecords(benchmark::State &state)
{
    const auto bytes = static_cast<int>(state.range(0));
    std::vector<int16_t> record(recordWords);
    Producer producer(bytes);
    int64_t words = 0;
    for (auto _ : state) {
        // The receive loop asks for the queue's status before it reads.
        while (library().status() == 0) { }
        words += library().read(record.data());
        benchmark::DoNotOptimize(record.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(words * static_cast<int64_t>(sizeof(int16_t)));
}
BENCHMARK(BM_ReceiveRecords)->Arg(1)->Arg(16)->Arg(256)->Arg(8192)->UseRealTime();

// Every record and every sent block takes one time stamp.
void BM_TimeStamp(benchmark::State &state)
{
    CorvalibSystemTime time {};
    for (auto _ : state)
        benchmark::DoNotOptimize(library().readClock(&time));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TimeStamp);

// What full records cost at memory speed: the same hand-off with nothing but the copies. A thread
// widens 8192 bytes into one slot of a ring as large as the queue's word ring, the main thread
// copies the slot out; two atomic counters pass the slots between them.
void BM_HandOffReference(benchmark::State &state)
{
    constexpr std::size_t words = 8192;
    constexpr std::size_t slots = 32;
    std::vector<uint16_t> ring(words * slots);
    std::vector<int16_t> record(recordWords);
    std::atomic<uint64_t> written { 0 };
    std::atomic<uint64_t> taken { 0 };
    std::atomic<bool> stop { false };
    std::thread producer([&] {
        const std::vector<uint8_t> data(words, 0x55);
        uint64_t next = 0;
        while (!stop.load(std::memory_order_relaxed)) {
            if (next - taken.load(std::memory_order_acquire) == slots)
                continue;
            std::copy_n(data.data(), words, ring.data() + (next % slots) * words);
            written.store(++next, std::memory_order_release);
        }
    });
    uint64_t next = 0;
    for (auto _ : state) {
        while (written.load(std::memory_order_acquire) == next) { }
        std::memcpy(record.data(), ring.data() + (next % slots) * words, words * sizeof(int16_t));
        benchmark::DoNotOptimize(record.data());
        taken.store(++next, std::memory_order_release);
    }
    stop = true;
    producer.join();
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(words * sizeof(int16_t)));
}
BENCHMARK(BM_HandOffReference)->UseRealTime();

// The program's side of sending: one transmit entry queued and erased again per iteration.
void BM_TransmitWrite(benchmark::State &state)
{
    const std::vector<int16_t> words(static_cast<std::size_t>(state.range(0)), 0x41);
    const auto count = static_cast<int32_t>(words.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(library().txWrite(-1, words.data(), count, 0));
        library().txErase(0);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TransmitWrite)->Arg(16)->Arg(8192);

} // namespace

BENCHMARK_MAIN();
