/*
 * Checks what enqueueSendSequence puts on the send queue and what happens when the queue is
 * already full. The fixture gives each test its own MdCommunication, a send list of two records
 * and a display that records messages. One test compares the sequence, index and tag of a queued
 * entry for pasted text and for a send-list record; the other fills the queue and adds one
 * sequence more.
 */
#include "comm/CommDisplay.h"
#include "comm/MdCommunication.h"
#include "platform/ScopedInstall.h"
#include "sequence/modSequenceManagement.h"
#include "tests/comm/recording_display.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/sequence_elements.h"

#include <gtest/gtest.h>

using tess::test::Elements;
using tess::test::elementsOf;
using tess::test::RecordingDisplay;
using tess::test::sequenceOf;

namespace {

class SendQueueAppend : public testing::Test
{
protected:
    SendQueueAppend()
    {
        communication.initSendQueue();
        modSequenceManagement::sendSeqList.resize(2);
        // The raw and the prepared sequence differ on purpose, so queueing the wrong one fails the
        // comparison.
        SendSequenceRecord &record = modSequenceManagement::sendSeqList[1];
        record.sequence = sequenceOf({ 'x' });
        record.preparedSequence = sequenceOf({ 'O', 'K', SpecialCharacter::Delay, 5 });
        // The flag is -1 when set; the third row below expects it to arrive in the queue as tag 1.
        record.containsFunctionCharacters = -1;
    }
    ~SendQueueAppend() override { modSequenceManagement::sendSeqList = savedList; }

    // Members are initialised before the constructor body runs, so this copy is taken before the
    // resize there; the destructor puts it back for later tests.
    const std::vector<SendSequenceRecord> savedList = modSequenceManagement::sendSeqList;
    MdCommunication communication;
    RecordingDisplay display;
    ScopedInstall<CommDisplay> installedDisplay { display };
    ClSequenceQueue &queue = communication.sendQueue;
};

} // namespace

TEST_F(SendQueueAppend, entriesTakeTheGivenOrThePreparedSequenceAndTheirTag)
{
    struct Case
    {
        int16_t index;
        Elements given;
        Elements queued;
        int16_t seqIndex;
        int16_t tag;
    };
    const Case cases[] = {
        // Text pasted into a window: the given sequence, tagged by its own function characters.
        { -1, { 'A', 'B' }, { 'A', 'B' }, -1, 0 },
        { -5, { SpecialCharacter::Break, 'A' }, { SpecialCharacter::Break, 'A' }, -1, 1 },
        // A send-list entry: its prepared sequence, tagged as prepared; the given one is ignored.
        { 1, { 'Z' }, { 'O', 'K', SpecialCharacter::Delay, 5 }, 1, 1 },
    };
    for (const Case &c : cases) {
        // The subtraction gives the row number only while c is a reference into cases, not a copy.
        const auto row = static_cast<int>(&c - cases);
        queue.reset();
        communication.enqueueSendSequence(c.index, sequenceOf(c.given));

        ASSERT_FALSE(queue.queueEmpty()) << row;
        EXPECT_EQ(elementsOf(queue.seqData(false)), c.queued) << row;
        EXPECT_EQ(queue.seqIndex(false), c.seqIndex) << row;
        EXPECT_EQ(queue.seqTag(false), c.tag) << row;
        if (c.tag == 1) {
            EXPECT_EQ(queue.seqData(false).numOfCursors(), 1) << row;
        }
        // The row queued a single entry, so nothing follows it and the result is false.
        EXPECT_FALSE(queue.removeFromQueue()) << row;
    }
    EXPECT_TRUE(display.messages.empty());
}

TEST_F(SendQueueAppend, aFullQueueIsEmptiedWithTheNewSequenceAndTheOverflowReported)
{
    const ClSequence sequence = sequenceOf({ 'A' });
    int added = 0;
    while (!queue.queueFull()) {
        communication.enqueueSendSequence(-1, sequence);
        ++added;
    }
    EXPECT_EQ(added, MdCommunication::sendQueueSize);
    EXPECT_TRUE(display.messages.empty());

    // One sequence beyond sendQueueSize: 'B' is lost together with the entries that were waiting.
    communication.enqueueSendSequence(-1, sequenceOf({ 'B' }));

    EXPECT_TRUE(queue.queueEmpty());
    ASSERT_EQ(display.messages.size(), 1u);
    EXPECT_EQ(display.messages[0].text,
        RecordingDisplay::report(QStringLiteral("Send sequence queue overflow. Check communication settings "
                                                "and your receive sequence 'answer' definitions.\r\n")));
    EXPECT_TRUE(display.messages[0].pad);

    // The queue takes sequences again.
    communication.enqueueSendSequence(-1, sequenceOf({ 'C' }));
    EXPECT_EQ(elementsOf(queue.seqData(false)), Elements { 'C' });
}
