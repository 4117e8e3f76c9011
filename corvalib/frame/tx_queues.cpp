/*
 * Keeps a first-in, first-out queue of word blocks per channel, with a running word count beside
 * it for the limit check. Pushes, queries, erases and drains all run under the one txQueueLock:
 * the free functions take it for a single call, while TxQueueAccess holds it for its lifetime, so
 * that a worker can look at, copy and remove the same entry.
 */
#include "corvalib/frame/tx_queues.h"

#include "corvalib/frame/library_state.h"
#include "corvalib/frame/resident.h"
#include "corvalib/frame/rx_queue.h"

#include <algorithm>
#include <deque>

namespace corvalib {

namespace {

struct TxQueue
{
    std::deque<std::vector<uint16_t>> entries;
    // The sum of the sizes of all entries; whatever changes entries must change it under the same
    // hold of the lock.
    uint32_t words = 0;
};

using TxQueueSet = std::array<TxQueue, txQueueCount>;

Resident<TxQueueSet> &resident()
{
    static Resident<TxQueueSet> instance;
    return instance;
}

// Does no range check: callers test isTxQueueChannel first, since another number would index
// outside the array.
TxQueue &queueOf(int channel)
{
    return (*resident())[static_cast<std::size_t>(channel)];
}

// Tested before an entry goes in, so the last one may overshoot: at 249999 words a block of 8192
// is still accepted and leaves 258191.
bool atLimit(const TxQueue &q)
{
    return q.entries.size() >= queueEntryLimit || q.words >= queueWordLimit;
}

} // namespace

bool txQueuePush(int channel, std::vector<uint16_t> &&words)
{
    if (!isTxQueueChannel(channel))
        return false;
    TxQueue &q = queueOf(channel);
    std::lock_guard guard(txQueueLock);
    if (atLimit(q))
        return false;
    // The size has to be read before the move below empties the vector.
    q.words += static_cast<uint32_t>(words.size());
    q.entries.push_back(std::move(words));
    return true;
}

int32_t txQueueWriteWords(int channel, const int16_t *words, int32_t count)
{
    if (count <= 0)
        return 0;
    if (!isTxQueueChannel(channel))
        return -1;
    const std::size_t n = std::min(static_cast<std::size_t>(count), entryWordLimit);
    return txQueuePush(channel, std::vector<uint16_t>(words, words + n)) ? static_cast<int32_t>(n) : 0;
}

int32_t txQueueStatus(int channel)
{
    if (!isTxQueueChannel(channel))
        return QueueStatus::empty;
    const TxQueue &q = queueOf(channel);
    std::lock_guard guard(txQueueLock);
    if (atLimit(q))
        return QueueStatus::full;
    return q.entries.empty() ? QueueStatus::empty : QueueStatus::notEmpty;
}

uint32_t txQueueWords(int channel)
{
    if (!isTxQueueChannel(channel))
        return 0;
    const TxQueue &q = queueOf(channel);
    std::lock_guard guard(txQueueLock);
    return q.words;
}

bool txQueueErase(int channel)
{
    if (!isTxQueueChannel(channel))
        return false;
    TxQueue &q = queueOf(channel);
    std::lock_guard guard(txQueueLock);
    q.entries.clear();
    q.words = 0;
    return true;
}

// A std::mutex is not recursive: a thread holding this object must not call txQueuePush,
// txQueueStatus or another function that locks for itself.
TxQueueAccess::TxQueueAccess()
    : guard(txQueueLock)
{
}

bool TxQueueAccess::hasEntry(int channel) const
{
    return isTxQueueChannel(channel) && !queueOf(channel).entries.empty();
}

std::size_t TxQueueAccess::copyFront(int channel, uint8_t *buffer, std::size_t capacity) const
{
    if (!hasEntry(channel))
        return 0;
    const std::vector<uint16_t> &words = queueOf(channel).entries.front();
    const std::size_t n = std::min(words.size(), capacity);
    std::transform(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(n), buffer,
        [](uint16_t word) { return static_cast<uint8_t>(word & 0xFF); });
    return n;
}

// The whole entry goes, including words that copyFront left out for lack of capacity.
void TxQueueAccess::removeFront(int channel)
{
    if (!hasEntry(channel))
        return;
    TxQueue &q = queueOf(channel);
    q.words -= static_cast<uint32_t>(q.entries.front().size());
    q.entries.pop_front();
}

bool txQueueTakeFront(int channel, uint8_t *buffer, std::size_t capacity, std::size_t &length)
{
    // One hold spans copy and removal, so no erase can come between them. An entry without words
    // still gives true, with length 0; on false, length is left untouched.
    TxQueueAccess access;
    if (!access.hasEntry(channel))
        return false;
    length = access.copyFront(channel, buffer, capacity);
    access.removeFront(channel);
    return true;
}

void releaseTxQueues()
{
    resident().release();
}

} // namespace corvalib
