#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

// The eleven transmit queues, channels 0 to 10, all under txQueueLock. The program's thread fills
// them; the channel's COM, pipe or HID worker drains its own. Limits as for the receive queue
// (rx_queue.h); an entry holds at most entryWordLimit words, of which the low bytes are sent.
namespace corvalib {

inline constexpr int txQueueCount = 11;

inline bool isTxQueueChannel(int channel)
{
    return channel >= 0 && channel < txQueueCount;
}

// Appends an entry to a channel's queue; false for a channel outside 0 to 10 or at the limits,
// and then words are left as they were.
bool txQueuePush(int channel, std::vector<uint16_t> &&words);

// Queues the first min(count, entryWordLimit) words as one entry. Returns the number of words
// queued; 0 when count is 0 or less (checked first) or the push was refused; -1 for a channel
// outside 0 to 10.
int32_t txQueueWriteWords(int channel, const int16_t *words, int32_t count);

// QueueStatus of a channel's queue; 0 (empty) for a channel outside 0 to 10.
int32_t txQueueStatus(int channel);
// The sum of the words of a channel's entries; 0 for a channel outside 0 to 10.
uint32_t txQueueWords(int channel);
// Removes every entry of a channel; false for a channel outside 0 to 10.
bool txQueueErase(int channel);

// A draining worker's hold on txQueueLock. While it lives the worker looks at the first entry of
// its channel, writes it, and removes it once it counts as sent. Keep it no longer than one entry;
// a worker that holds it across a blocking write makes the program's queue calls wait for it.
class TxQueueAccess
{
public:
    TxQueueAccess();

    bool hasEntry(int channel) const;
    // Copies the low bytes of the first entry's words into buffer (at most capacity bytes);
    // returns the number copied, 0 when the queue is empty or the channel is outside 0 to 10.
    std::size_t copyFront(int channel, uint8_t *buffer, std::size_t capacity) const;
    // Removes the first entry and subtracts its words from the channel's count.
    void removeFront(int channel);

private:
    std::lock_guard<std::mutex> guard;
};

// Copies the first entry of a channel's queue into buffer (as TxQueueAccess::copyFront) and
// removes it, holding txQueueLock for no longer; false when the queue has no entry. For workers
// whose entry counts as done whether or not its write succeeds.
bool txQueueTakeFront(int channel, uint8_t *buffer, std::size_t capacity, std::size_t &length);

// Frees the queues at unload; nothing may use them afterwards.
void releaseTxQueues();

} // namespace corvalib
