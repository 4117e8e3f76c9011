#pragma once

#include "corvalib/corvalib.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The one receive queue that every channel's data meet in, time-stamped, in arrival order. Every
// worker and the program's thread push; only the program's thread reads. Pushes and reads take
// rxQueueLock themselves: call them holding no library lock, with the time stamp already taken.
namespace corvalib {

// Limits shared by the receive and the transmit queues: a push is refused once a queue holds this
// many entries or words; an accepted push may take the word count past its limit by one entry.
inline constexpr std::size_t queueEntryLimit = 16000;
inline constexpr uint32_t queueWordLimit = 250000;
// Data words of one entry; longer blocks are cut or split by the producer.
inline constexpr std::size_t entryWordLimit = 8192;
// Words of an exported receive record: channel, seven time fields, status, data, -1.
inline constexpr std::size_t rxRecordHeaderWords = 9;
inline constexpr std::size_t rxRecordWordLimit = rxRecordHeaderWords + entryWordLimit + 1;

// Result of the queue status functions.
namespace QueueStatus {
inline constexpr int32_t empty = 0;
inline constexpr int32_t notEmpty = 1;
inline constexpr int32_t full = 2; // the next push will be refused
} // namespace QueueStatus

// Bits of a receive entry's status word. Bits 0x0001 to 0x0010 and 0x0100 have the values of the
// serial driver's error flags.
namespace RxFlags {
inline constexpr uint16_t bufferOverflow = 0x0001;
inline constexpr uint16_t overrun = 0x0002;
inline constexpr uint16_t parityError = 0x0004;
inline constexpr uint16_t framingError = 0x0008;
inline constexpr uint16_t breakDetected = 0x0010;
inline constexpr uint16_t channelLost = 0x0020;
// A COM port that was lost is open again (an entry without data).
inline constexpr uint16_t channelBack = 0x0040;
inline constexpr uint16_t modemLinesChanged = 0x0080;
inline constexpr uint16_t transmitBufferFull = 0x0100;
inline constexpr uint16_t ctsOn = 0x0200;
inline constexpr uint16_t dsrOn = 0x0400;
inline constexpr uint16_t dcdOn = 0x0800;
inline constexpr uint16_t riOn = 0x1000;
inline constexpr uint16_t rtsOn = 0x2000;
inline constexpr uint16_t dtrOn = 0x4000;
// The line-state bits, which the later parts of a split block keep.
inline constexpr uint16_t lineStateMask = 0xFE00;
} // namespace RxFlags

struct RxQueueEntry
{
    int16_t channel = 0; // QueueId: 1 and 2 the program's channels, 0 accessory status, 100+ notes
    uint16_t status = 0; // RxFlags
    CorvalibSystemTime time {};
    std::vector<uint16_t> data; // at most entryWordLimit words
};

// Appends the entry (its first entryWordLimit data words) unless the queue is at its limits; false
// when refused. The data words of a refused entry count as dropped (rxQueueTakeDropped).
bool rxQueuePush(RxQueueEntry &&entry);

// Queues the first min(count, entryWordLimit) bytes as one entry. Returns the number of data words
// queued, 0 when count is 0 or the push was refused.
int32_t rxQueuePushBytes(int16_t channel, uint16_t status, const CorvalibSystemTime &time,
    const uint8_t *bytes, std::size_t count);

// Queues one receive entry of a worker: the n bytes read (none when n is 0 or less) with the
// status. An entry without data is queued too: it carries an error or a change of the lines.
void queueReceiveEntry(
    int16_t channel, uint16_t status, const CorvalibSystemTime &stamp, const uint8_t *bytes, int32_t n);

// Queues the first min(count, entryWordLimit) words as one entry; the result as for bytes.
int32_t rxQueuePushWords(int16_t channel, uint16_t status, const CorvalibSystemTime &time,
    const uint16_t *words, std::size_t count);

// Reports a failed or lost device: an entry with the current time, status channelLost and no data.
// Dropped silently when the queue is full.
void rxQueuePushChannelLost(int16_t channel);

// Writes the oldest entry as a record (rxRecordHeaderWords + n data words + -1) into record, which
// holds rxRecordWordLimit words, removes it and returns n. An empty queue writes nine zeros and -1
// and returns -1.
int32_t rxQueueRead(int16_t *record);

int32_t rxQueueStatus();
// The sum of the data words of all entries.
uint32_t rxQueueWords();
// Removes every entry; their data words count as dropped.
void rxQueueErase();
// Counts the data words of a block refused before it was offered to the queue (at most one
// entry's worth).
void rxQueueCountDropped(std::size_t words);
// The data words dropped (refused by a full queue, or erased) since the last call, at most
// INT32_MAX; the rest stays for the next call.
int32_t rxQueueTakeDropped();

// Frees the queue at unload; nothing may use it afterwards.
void releaseRxQueue();

} // namespace corvalib
