#include "corvalib/frame/rx_queue.h"

#include "corvalib/frame/hires_clock.h"
#include "corvalib/frame/library_state.h"
#include "corvalib/frame/resident.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <memory>
#include <mutex>

namespace corvalib {

namespace {

// The limits bound what the queue can ever hold: fewer than queueEntryLimit entries and fewer than
// queueWordLimit words before the last accepted push, plus that push. So the queue is two fixed
// rings, one of entry headers and one of data words, allocated once: a push copies its data in, a
// read copies it out, and nothing is allocated or freed per record.
constexpr std::size_t entryRingSize = 16384;
constexpr std::size_t wordRingSize = 262144;
static_assert(entryRingSize >= queueEntryLimit);
static_assert(wordRingSize >= queueWordLimit - 1 + entryWordLimit);
constexpr std::size_t cacheLine = 64;

struct EntryHeader
{
    int16_t channel;
    uint16_t status;
    CorvalibSystemTime time;
    uint64_t firstWord; // position in the word ring, counted from the start of the load
    uint32_t wordCount;
};

// Producers write behind the tail under rxQueueLock and then publish the new tail; the single
// reader takes from the head without rxQueueLock and publishes the new head. The counters only
// grow, so their differences are the entry and word counts. A push sees the head as it stands at
// that moment: it is refused exactly when the queue is at its limits then.
// The producers' and the reader's fields sit on cache lines of their own, so a reader polling an
// empty queue does not slow the producers down.
struct RxQueue
{
    std::unique_ptr<EntryHeader[]> entries = std::make_unique<EntryHeader[]>(entryRingSize);
    std::unique_ptr<uint16_t[]> words = std::make_unique<uint16_t[]>(wordRingSize);
    alignas(cacheLine) std::atomic<uint64_t> entryTail { 0 };
    std::atomic<uint64_t> wordTail { 0 };
    alignas(cacheLine) std::atomic<uint64_t> entryHead { 0 };
    std::atomic<uint64_t> wordHead { 0 };
    alignas(cacheLine) std::mutex readLock; // the reader's side: the head moves only under it
    // Data words refused by a full queue or erased, not yet taken by rxQueueTakeDropped.
    std::atomic<uint64_t> droppedWords { 0 };
};

Resident<RxQueue> &resident()
{
    static Resident<RxQueue> instance;
    return instance;
}

RxQueue &queue()
{
    return *resident();
}

// Head first: it never passes the tail, so the difference never goes below 0.
uint64_t countOf(const std::atomic<uint64_t> &head, const std::atomic<uint64_t> &tail)
{
    const uint64_t first = head.load(std::memory_order_acquire);
    return tail.load(std::memory_order_acquire) - first;
}

bool atLimit(const RxQueue &q)
{
    return countOf(q.entryHead, q.entryTail) >= queueEntryLimit
        || countOf(q.wordHead, q.wordTail) >= queueWordLimit;
}

// Calls copy(ringOffset, sourceOffset, length) for the one or two stretches of the word ring that
// hold count words from position first on.
template <class Copy> void forWordStretches(uint64_t first, std::size_t count, Copy &&copy)
{
    const std::size_t start = first % wordRingSize;
    const std::size_t before = std::min(count, wordRingSize - start);
    copy(start, 0, before);
    if (before < count)
        copy(0, before, count - before);
}

// Appends an entry whose count data words fill(ring, sourceOffset, length) writes into the ring.
template <class Fill>
bool push(int16_t channel, uint16_t status, const CorvalibSystemTime &time, std::size_t count, Fill &&fill)
{
    RxQueue &q = queue();
    count = std::min(count, entryWordLimit);
    std::lock_guard guard(rxQueueLock);
    // A loss must never go unseen: the reader takes the count of what never got in.
    if (atLimit(q)) {
        q.droppedWords.fetch_add(count, std::memory_order_relaxed);
        return false;
    }
    const uint64_t entry = q.entryTail.load(std::memory_order_relaxed);
    const uint64_t first = q.wordTail.load(std::memory_order_relaxed);
    forWordStretches(first, count, [&](std::size_t ring, std::size_t source, std::size_t length) {
        fill(q.words.get() + ring, source, length);
    });
    q.entries[entry % entryRingSize]
        = EntryHeader { channel, status, time, first, static_cast<uint32_t>(count) };
    q.wordTail.store(first + count, std::memory_order_release);
    q.entryTail.store(entry + 1, std::memory_order_release);
    return true;
}

void writeEmptyRecord(int16_t *record)
{
    std::fill_n(record, rxRecordHeaderWords, int16_t { 0 });
    record[rxRecordHeaderWords] = -1;
}

} // namespace

bool rxQueuePush(RxQueueEntry &&entry)
{
    const uint16_t *data = entry.data.data();
    return push(entry.channel, entry.status, entry.time, entry.data.size(),
        [data](uint16_t *ring, std::size_t source, std::size_t length) {
            std::copy_n(data + source, length, ring);
        });
}

int32_t rxQueuePushBytes(
    int16_t channel, uint16_t status, const CorvalibSystemTime &time, const uint8_t *bytes, std::size_t count)
{
    const std::size_t n = std::min(count, entryWordLimit);
    if (n == 0)
        return 0;
    const bool accepted
        = push(channel, status, time, n, [bytes](uint16_t *ring, std::size_t source, std::size_t length) {
              std::copy_n(bytes + source, length, ring);
          });
    return accepted ? static_cast<int32_t>(n) : 0;
}

void queueReceiveEntry(
    int16_t channel, uint16_t status, const CorvalibSystemTime &stamp, const uint8_t *bytes, int32_t n)
{
    if (n > 0)
        rxQueuePushBytes(channel, status, stamp, bytes, static_cast<std::size_t>(n));
    else
        rxQueuePush(RxQueueEntry { channel, status, stamp, {} });
}

int32_t rxQueuePushWords(int16_t channel, uint16_t status, const CorvalibSystemTime &time,
    const uint16_t *words, std::size_t count)
{
    const std::size_t n = std::min(count, entryWordLimit);
    if (n == 0)
        return 0;
    const bool accepted
        = push(channel, status, time, n, [words](uint16_t *ring, std::size_t source, std::size_t length) {
              std::copy_n(words + source, length, ring);
          });
    return accepted ? static_cast<int32_t>(n) : 0;
}

void rxQueuePushChannelLost(int16_t channel)
{
    const CorvalibSystemTime now = hiresTimeStamp();
    push(channel, RxFlags::channelLost, now, 0, [](uint16_t *, std::size_t, std::size_t) {});
}

int32_t rxQueueRead(int16_t *record)
{
    RxQueue &q = queue();
    std::lock_guard reading(q.readLock);
    const uint64_t entry = q.entryHead.load(std::memory_order_relaxed);
    if (entry == q.entryTail.load(std::memory_order_acquire)) {
        writeEmptyRecord(record);
        return -1;
    }
    const EntryHeader &header = q.entries[entry % entryRingSize];
    const CorvalibSystemTime &t = header.time;
    const uint16_t fields[rxRecordHeaderWords] = { static_cast<uint16_t>(header.channel), t.year, t.month,
        t.day, t.hour, t.minute, t.second, t.milliseconds, header.status };
    int16_t *data = std::copy(std::begin(fields), std::end(fields), record);
    forWordStretches(
        header.firstWord, header.wordCount, [&](std::size_t ring, std::size_t target, std::size_t length) {
            std::copy_n(q.words.get() + ring, length, data + target);
        });
    const uint32_t n = header.wordCount;
    data[n] = -1;
    q.wordHead.store(header.firstWord + n, std::memory_order_release);
    q.entryHead.store(entry + 1, std::memory_order_release);
    return static_cast<int32_t>(n);
}

int32_t rxQueueStatus()
{
    const RxQueue &q = queue();
    if (atLimit(q))
        return QueueStatus::full;
    return countOf(q.entryHead, q.entryTail) == 0 ? QueueStatus::empty : QueueStatus::notEmpty;
}

uint32_t rxQueueWords()
{
    const RxQueue &q = queue();
    return static_cast<uint32_t>(countOf(q.wordHead, q.wordTail));
}

void rxQueueErase()
{
    RxQueue &q = queue();
    std::lock_guard reading(q.readLock);
    std::lock_guard guard(rxQueueLock);
    const uint64_t tail = q.wordTail.load();
    q.droppedWords.fetch_add(tail - q.wordHead.load(), std::memory_order_relaxed);
    q.wordHead.store(tail);
    q.entryHead.store(q.entryTail.load());
}

void rxQueueCountDropped(std::size_t words)
{
    queue().droppedWords.fetch_add(std::min(words, entryWordLimit), std::memory_order_relaxed);
}

int32_t rxQueueTakeDropped()
{
    std::atomic<uint64_t> &dropped = queue().droppedWords;
    uint64_t count = dropped.load(std::memory_order_relaxed);
    uint64_t taken = 0;
    // What does not fit the result stays for the next call.
    do {
        taken = std::min<uint64_t>(count, INT32_MAX);
    } while (!dropped.compare_exchange_weak(count, count - taken, std::memory_order_relaxed));
    return static_cast<int32_t>(taken);
}

void releaseRxQueue()
{
    resident().release();
}

} // namespace corvalib
