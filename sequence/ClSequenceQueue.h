#pragma once

#include "sequence/ClSequence.h"

#include <QDateTime>
#include <cstdint>
#include <memory>
#include <vector>

// A bounded first-in-first-out ring of sequences with a few values per entry: the send queue.
// The queue hands out its slots' own objects: a producer fills the write slot in place
// (writePos true) and commits it with addToQueue; a consumer works on the oldest slot
// (writePos false) and drops it with removeFromQueue. Nothing is copied in or out, so a consumer
// that keeps an entry beyond removeFromQueue takes a copy. One slot always stays free. GUI
// thread only.
class ClSequenceQueue
{
public:
    ClSequenceQueue() { init(2); }

    // The slot's sequence, created empty on first use and reused whenever the ring comes back.
    ClSequence &seqData(bool writePos);
    int16_t seqIndex(bool writePos) const { return slot(writePos).seqIndex; }
    void setSeqIndex(bool writePos, int16_t newID) { slot(writePos).seqIndex = newID; }
    int16_t seqTag(bool writePos) const { return slot(writePos).seqTag; }
    void setSeqTag(bool writePos, int16_t newID) { slot(writePos).seqTag = newID; }
    QDateTime seqDateTime(bool writePos) const { return slot(writePos).seqDateTime; }
    void setSeqDateTime(bool writePos, const QDateTime &newDateTime)
    {
        slot(writePos).seqDateTime = newDateTime;
    }
    int16_t seqMilliSeconds(bool writePos) const { return slot(writePos).seqMilliSeconds; }
    void setSeqMilliSeconds(bool writePos, int16_t newMilliSeconds)
    {
        slot(writePos).seqMilliSeconds = newMilliSeconds;
    }

    bool queueEmpty() const { return m_readPos == m_writePos; }
    bool queueFull() const;
    int16_t maxQueueSize() const { return m_maxQueueSize; }

    // Commits the write slot as the newest entry; false, and nothing changed, when full.
    bool addToQueue();
    // Drops the oldest entry, if any; true when entries remain.
    bool removeFromQueue();
    // A fresh ring for newMaxSize (2 to 32760) entries; internal error 1002 otherwise.
    void init(int16_t newMaxSize);
    // Empties the queue; slot contents stay and are overwritten by the next producer.
    void reset() { m_readPos = m_writePos = 0; }

private:
    struct Slot
    {
        std::unique_ptr<ClSequence> seqData;
        int16_t seqIndex = 0;
        int16_t seqTag = 0;
        QDateTime seqDateTime;
        int16_t seqMilliSeconds = 0;
    };

    Slot &slot(bool writePos) { return m_slots[static_cast<std::size_t>(writePos ? m_writePos : m_readPos)]; }
    const Slot &slot(bool writePos) const
    {
        return m_slots[static_cast<std::size_t>(writePos ? m_writePos : m_readPos)];
    }
    int16_t nextPosition(int16_t position) const
    {
        return position == m_maxQueueSize ? int16_t { 0 } : static_cast<int16_t>(position + 1);
    }

    int16_t m_maxQueueSize = 0;
    int16_t m_readPos = 0;
    int16_t m_writePos = 0;
    std::vector<Slot> m_slots; // m_maxQueueSize + 1 slots
};
