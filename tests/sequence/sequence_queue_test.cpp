/*
 * Tests a bounded first-in, first-out ring of sequences. An entry is built in place: accessors
 * called with true address the write slot, addToQueue commits that slot and moves on, and
 * accessors called with false read the oldest entry until removeFromQueue drops it. A queue is
 * usable without init and then has room for two entries.
 */
#include "sequence/ClSequenceQueue.h"
#include "tests/sequence/sequence_test_support.h"

#include <gtest/gtest.h>

using namespace seqtest;

namespace {

// Fills the write slot with a one-element sequence and index, as the send engine does.
bool enqueue(ClSequenceQueue &queue, int16_t value)
{
    queue.seqData(true).copyFrom(sequenceOf({ value }));
    queue.setSeqIndex(true, value);
    return queue.addToQueue();
}

} // namespace

TEST(ClSequenceQueue, SmallestQueueHoldsTwoEntries)
{
    ClSequenceQueue queue;
    EXPECT_EQ(queue.maxQueueSize(), 2);
    EXPECT_TRUE(queue.queueEmpty());
    EXPECT_FALSE(queue.queueFull());
    EXPECT_TRUE(enqueue(queue, 1));
    EXPECT_TRUE(enqueue(queue, 2));
    EXPECT_TRUE(queue.queueFull());
    EXPECT_FALSE(enqueue(queue, 3));
    EXPECT_EQ(queue.seqIndex(false), 1);

    // The result tells whether entries remain after the call, not whether one was removed:
    // dropping 1 leaves 2 and gives true, dropping 2 empties the queue and gives false.
    EXPECT_TRUE(queue.removeFromQueue());
    EXPECT_EQ(queue.seqIndex(false), 2);
    EXPECT_FALSE(queue.removeFromQueue());
    EXPECT_TRUE(queue.queueEmpty());
    EXPECT_FALSE(queue.removeFromQueue());
    EXPECT_TRUE(queue.queueEmpty());
}

TEST(ClSequenceQueue, SixtyFourEntriesComeOutOldestFirst)
{
    ClSequenceQueue queue;
    queue.init(64);
    for (int16_t i = 0; i < 64; ++i)
        ASSERT_TRUE(enqueue(queue, i));
    EXPECT_FALSE(enqueue(queue, 64));
    for (int16_t i = 0; i < 64; ++i) {
        ASSERT_FALSE(queue.queueEmpty());
        EXPECT_EQ(elementsOf(queue.seqData(false)), Elements { i });
        EXPECT_EQ(queue.removeFromQueue(), i < 63);
    }
}

TEST(ClSequenceQueue, RingWrapsAndReusesItsSlotObjects)
{
    ClSequenceQueue queue;
    queue.init(2);
    // A capacity of 2 takes three slots: 10 goes into the first, 11 into the second, 12 into the
    // third, and 13 wraps round to the first.
    ClSequence *const slot0 = &queue.seqData(true);
    EXPECT_EQ(&queue.seqData(false), slot0); // empty: both positions address one slot
    enqueue(queue, 10);
    queue.removeFromQueue();
    enqueue(queue, 11);
    queue.removeFromQueue();
    ClSequence *const slot2 = &queue.seqData(true);
    enqueue(queue, 12);
    EXPECT_EQ(&queue.seqData(true), slot0);
    enqueue(queue, 13);
    EXPECT_TRUE(queue.queueFull());

    EXPECT_EQ(&queue.seqData(false), slot2);
    EXPECT_EQ(queue.seqIndex(false), 12);
    queue.removeFromQueue();
    EXPECT_EQ(&queue.seqData(false), slot0);
    EXPECT_EQ(elementsOf(queue.seqData(false)), Elements { 13 });
}

TEST(ClSequenceQueue, EntryValuesTravelWithTheirSlot)
{
    ClSequenceQueue queue;
    queue.init(4);
    const QDateTime stamp(QDate(2024, 2, 29), QTime(23, 59, 58));
    queue.setSeqIndex(true, -1);
    queue.setSeqTag(true, 1);
    queue.setSeqDateTime(true, stamp);
    queue.setSeqMilliSeconds(true, 999);
    ASSERT_TRUE(queue.addToQueue());
    // This already addresses the next slot, so the committed entry keeps its tag of 1.
    queue.setSeqTag(true, 0);
    ASSERT_TRUE(queue.addToQueue());

    EXPECT_EQ(queue.seqIndex(false), -1);
    EXPECT_EQ(queue.seqTag(false), 1);
    EXPECT_EQ(queue.seqDateTime(false), stamp);
    EXPECT_EQ(queue.seqMilliSeconds(false), 999);
    queue.removeFromQueue();
    EXPECT_EQ(queue.seqTag(false), 0);
}

TEST(ClSequenceQueue, ResetEmptiesButLeavesSlotContents)
{
    ClSequenceQueue queue;
    queue.init(3);
    enqueue(queue, 5);
    enqueue(queue, 6);
    // Only the positions go back. The write slot is the first one again and still holds 5, so a
    // writer must overwrite whatever it relies on.
    queue.reset();
    EXPECT_TRUE(queue.queueEmpty());
    EXPECT_EQ(elementsOf(queue.seqData(true)), Elements { 5 });
    EXPECT_EQ(queue.seqIndex(true), 5);
}

TEST(ClSequenceQueue, InitRefusesSizesOutsideTwoTo32760)
{
    ClSequenceQueue queue;
    for (int16_t size : { int16_t { 1 }, int16_t { 0 }, int16_t { -5 }, int16_t { 32761 } })
        expectInternalError([&] { queue.init(size); }, 1002,
            "Illegal sequence queue size. Must be between 2 and 32760.", "ClSequenceQueue");
    // A refused size leaves the earlier capacity in force.
    EXPECT_EQ(queue.maxQueueSize(), 2);

    queue.init(32760);
    EXPECT_EQ(queue.maxQueueSize(), 32760);
    int32_t accepted = 0;
    // The slots are committed unfilled because only their number matters; the refusal by the full
    // queue ends the loop.
    while (queue.addToQueue())
        ++accepted;
    EXPECT_EQ(accepted, 32760);
}
