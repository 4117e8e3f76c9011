/*
 * A ring of lazily created sequences: addToQueue commits the slot at the write position by moving
 * on, so its data must be filled in beforehand.
 */
#include "sequence/ClSequenceQueue.h"

#include "sequence/Common_Function.h"

ClSequence &ClSequenceQueue::seqData(bool writePos)
{
    Slot &s = slot(writePos);
    if (!s.seqData)
        s.seqData = std::make_unique<ClSequence>();
    return *s.seqData;
}

bool ClSequenceQueue::queueFull() const
{
    return nextPosition(m_writePos) == m_readPos;
}

bool ClSequenceQueue::addToQueue()
{
    // One slot always stays unused, which tells full from empty.
    if (queueFull())
        return false;
    m_writePos = nextPosition(m_writePos);
    return true;
}

bool ClSequenceQueue::removeFromQueue()
{
    if (!queueEmpty())
        m_readPos = nextPosition(m_readPos);
    // Tells whether entries remain, not whether one was removed.
    return !queueEmpty();
}

void ClSequenceQueue::init(int16_t newMaxSize)
{
    if (newMaxSize < 2 || newMaxSize > 32760)
        Common_Function::raiseInternalError(Common_Function::illegalValueError,
            QStringLiteral("Illegal sequence queue size. Must be between 2 and 32760."),
            QStringLiteral("ClSequenceQueue"));
    m_maxQueueSize = newMaxSize;
    m_slots.clear();
    // The additional slot is the unused one, so newMaxSize entries fit.
    m_slots.resize(static_cast<std::size_t>(newMaxSize) + 1);
    reset();
}
