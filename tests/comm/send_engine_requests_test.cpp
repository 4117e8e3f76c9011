// What asks the send engine to send: the send list's requests (once, start and stop periodic
// sending) with the wildcard dialog and the checksum, and the periodic sends that fall due.

#include "comm/SendMode.h"
#include "tests/comm/send_engine_test_support.h"

using namespace tess::test;
using special::Any;

namespace {

// The report is compared as a whole, including the blank line before it and the line end after it.
const QString overflowReport
    = QStringLiteral("\r\n\r\n12:00:00.000 TESSALINE reports: Send sequence queue overflow. "
                     "Check communication settings and your receive sequence 'answer' "
                     "definitions.\r\n");

// Requests are checked at two points: queued() shows what a request put into the queue, and sent()
// what a later pass handed to channel 1.
class SendRequests : public SendTimelineTest
{
protected:
    // The queued entries, oldest first; the queue is left as it was.
    std::vector<Elements> queued()
    {
        std::vector<Elements> entries;
        ClSequenceQueue &queue = communication.sendQueue;
        // Only the head of the queue is read, so the entries are copied and removed one by one,
        // then queued again in the same order. They return with index -1, so tests can rely on
        // their contents and order only.
        while (!queue.queueEmpty()) {
            entries.push_back(elementsOf(queue.seqData(false)));
            queue.removeFromQueue();
        }
        for (const Elements &entry : entries)
            communication.enqueueSendSequence(-1, sequenceOf(entry));
        return entries;
    }
    // The blocks channel 1 accepted since the last call.
    std::vector<Elements> sent()
    {
        std::vector<Elements> blocks;
        // The loop copies each block, so removing the marker leaves the script's record alone. It
        // relies on a block having at least that one word.
        for (std::vector<SequenceElement> words : script.transmitted) {
            words.pop_back(); // the end marker
            blocks.push_back(words);
        }
        script.transmitted.clear();
        return blocks;
    }
};

// Only configure() is called here, so it is the request itself that opens the channel. The
// checksum takes the place of the trailing 0: 1 + 2 + 3 = 6. The entry waits in the queue until
// the next pass.
TEST_F(SendRequests, sendingOnceStartsCommunicationAndSendsThePreparedSequenceWithItsChecksum)
{
    const int16_t index = addSend({ 1, 2, 3, 0 }, QStringLiteral("mod256"));
    configure();
    communication.sendSequenceByIndex(index, SendMode::SendOnce);

    EXPECT_FALSE(communication.communicationStopped());
    EXPECT_EQ(queued(), std::vector<Elements>({ { 1, 2, 3, 6 } }));
    EXPECT_EQ(record(index).repeatActive, 0);
    EXPECT_EQ(wildcards.shown, 0);
    pass();
    EXPECT_EQ(sent(), std::vector<Elements>({ { 1, 2, 3, 6 } }));
}

TEST_F(SendRequests, stoppingPeriodicSendingNeitherStartsCommunicationNorAsksForWildcards)
{
    const int16_t index = addSend({ 'V', Any });
    // Set by hand to look like a running periodic send of a sequence with wildcards; -1 means on.
    // A stop that took the normal send path would open the channel and show the dialog.
    record(index).repeatActive = -1;
    record(index).containsWildcards = -1;
    configure();
    communication.sendSequenceByIndex(index, SendMode::StopRepeat);

    EXPECT_EQ(record(index).repeatActive, 0);
    EXPECT_TRUE(communication.communicationStopped());
    EXPECT_EQ(script.calls, QStringList());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(wildcards.shown, 0);
}

// The dialog gets the sequence with its checksum place still 0, and the sum is formed from what
// was filled in: 0x56 + 0x37 = 0x8D. In the other order the wildcard itself would be summed. A
// cancel queues nothing and leaves periodic sending off.
TEST_F(SendRequests, wildcardsAreFilledInBeforeTheChecksumAndACancelSendsNothing)
{
    struct Case
    {
        const char *name;
        bool confirm;
        int16_t mode;
        std::vector<Elements> queued;
        int16_t repeatActive;
    };
    const Case cases[] = {
        { "confirmed once", true, SendMode::SendOnce, { { 'V', '7', 0x8D } }, 0 },
        { "confirmed periodic", true, SendMode::StartRepeat, { { 'V', '7', 0x8D } }, -1 },
        { "cancelled once", false, SendMode::SendOnce, {}, 0 },
        { "cancelled periodic", false, SendMode::StartRepeat, {}, 0 },
    };
    const int16_t index = addSend({ 'V', Any, 0 }, QStringLiteral("mod256"));
    start();
    wildcards.filledIn = { 'V', '7', 0 };
    for (const Case &c : cases) {
        // queued() puts back what it read, so the entry of the previous case must be cleared here.
        communication.sendQueue.reset();
        record(index).repeatActive = 0;
        wildcards.shown = 0;
        wildcards.confirm = c.confirm;
        communication.sendSequenceByIndex(index, c.mode);

        EXPECT_EQ(wildcards.shown, 1) << c.name;
        EXPECT_EQ(wildcards.lastOriginal, (Elements { 'V', Any, 0 })) << c.name;
        EXPECT_EQ(queued(), c.queued) << c.name;
        EXPECT_EQ(record(index).repeatActive, c.repeatActive) << c.name;
    }
}

// While the periodic send is on, a single send of the same record also uses the kept "V1"; the
// "V2" prepared for the dialog is not fetched. Stopping gives up the kept sequence, so the next
// send asks and gets "V2".
TEST_F(SendRequests, aPeriodicSendKeepsItsFilledInSequenceWithoutAskingAgain)
{
    const int16_t index = addSend({ 'V', Any }, QString(), 1000);
    start();
    wildcards.filledIn = { 'V', '1' };
    communication.sendSequenceByIndex(index, SendMode::StartRepeat);
    wildcards.filledIn = { 'V', '2' };
    communication.sendSequenceByIndex(index, SendMode::SendOnce);
    advance(1000);
    pass(); // the two queued go out, the repeat is queued
    // A pass runs the send queue before it looks for due repeats, so a repeat queued in one pass
    // leaves in the next.
    pass();

    EXPECT_EQ(wildcards.shown, 1);
    EXPECT_EQ(sent(), std::vector<Elements>({ { 'V', '1' }, { 'V', '1' }, { 'V', '1' } }));

    // Once it stopped, the next send asks again.
    communication.sendSequenceByIndex(index, SendMode::StopRepeat);
    communication.sendSequenceByIndex(index, SendMode::SendOnce);
    pass();
    EXPECT_EQ(wildcards.shown, 2);
    EXPECT_EQ(sent(), std::vector<Elements>({ { 'V', '2' } }));
}

// In Monitoring mode communication does start but nothing may be sent; with a failed open it does
// not even start. Both must switch the periodic sending off, or it would stay marked as active
// without having sent.
TEST_F(SendRequests, whatPreventsTheSendEndsThePeriodicSending)
{
    struct Case
    {
        const char *name;
        int32_t commType;
        bool failOpen;
        bool startedAfter;
    };
    const Case cases[] = {
        { "Monitoring mode", 1, false, true },
        { "the channel cannot be opened", 0, true, false },
    };
    const int16_t index = addSend({ 'A' });
    settings.CommChannelB = QStringLiteral("COM6");
    for (const Case &c : cases) {
        settings.CommType = c.commType;
        script.failOpen[0] = c.failOpen;
        // Already on before the request, so the 0 expected below can only come from the failed
        // send.
        record(index).repeatActive = -1;
        configure();
        communication.sendSequenceByIndex(index, SendMode::StartRepeat);

        EXPECT_EQ(!communication.communicationStopped(), c.startedAfter) << c.name;
        EXPECT_EQ(record(index).repeatActive, 0) << c.name;
        EXPECT_TRUE(communication.sendQueue.queueEmpty()) << c.name;
        communication.stopCommunication();
    }
}

// The interval runs from queuing to queuing, not from the moment the data leaves: at 999 ms there
// is still one entry, at 1000 ms a second joins it while the first is held back.
TEST_F(SendRequests, aPeriodicSendIsQueuedAnIntervalAfterItWasLastQueued)
{
    const int16_t index = addSend({ 'P' }, QString(), 1000);
    start();
    // The transmitter holds everything back, so that the entries stay to be counted.
    script.transmitterEmpty = false;
    communication.sendSequenceByIndex(index, SendMode::StartRepeat);
    EXPECT_EQ(record(index).repeatActive, -1);
    EXPECT_EQ(queued().size(), 1u);

    advance(999);
    pass();
    EXPECT_EQ(queued().size(), 1u);
    advance(1);
    pass();
    EXPECT_EQ(queued().size(), 2u) << "due although the first has not gone out";

    // Not while channel 1 cannot take data.
    script.ready[0] = false;
    advance(5000);
    pass();
    EXPECT_EQ(queued().size(), 2u);
    // More than five intervals have passed, but only one entry is added: missed repeats are not
    // made up for.
    script.ready[0] = true;
    pass();
    EXPECT_EQ(queued().size(), 3u);

    script.transmitterEmpty = true;
    pass();
    EXPECT_EQ(sent(), std::vector<Elements>({ { 'P' }, { 'P' }, { 'P' } }));
}

// The clock restarts at 0 at midnight. From 600 ms before it, 399 ms after it makes 999 and 400
// makes 1000. A plain difference of the two readings would be negative, and the send would not
// fall due.
TEST_F(SendRequests, aPeriodicSendAcrossMidnightIsDueAfterItsInterval)
{
    const int16_t index = addSend({ 'M' }, QString(), 1000);
    setMsOfDay(86400000 - 600);
    start();
    communication.sendSequenceByIndex(index, SendMode::StartRepeat);
    pass();
    EXPECT_EQ(sent().size(), 1u);

    setMsOfDay(399);
    pass();
    EXPECT_TRUE(queued().empty());
    setMsOfDay(400);
    pass();
    EXPECT_EQ(queued().size(), 1u);
}

// Starting the repeat queues the first entry, so the loop begins at 1 and adds sendQueueSize - 1
// more. That fills the queue exactly, still without a report. The next repeat finds no room: the
// waiting entries are dropped and the new one is not kept either.
TEST_F(SendRequests, periodicSendsThatOverfillTheQueueDropEverythingWithOneReport)
{
    const int16_t index = addSend({ 'O' }, QString(), 10);
    start();
    script.transmitterEmpty = false;
    communication.sendSequenceByIndex(index, SendMode::StartRepeat);
    for (int repeat = 1; repeat < MdCommunication::sendQueueSize; ++repeat) {
        advance(10);
        pass();
    }
    EXPECT_TRUE(communication.sendQueue.queueFull());
    EXPECT_TRUE(timelineDisplay.messages.isEmpty());

    advance(10);
    pass();
    EXPECT_TRUE(communication.sendQueue.queueEmpty());
    EXPECT_EQ(timelineDisplay.messages, QStringList({ overflowReport }));
    // The periodic send goes on.
    advance(10);
    // The overflow leaves the periodic send switched on, so one interval later the emptied queue
    // receives a single new entry.
    pass();
    EXPECT_EQ(queued().size(), 1u);
}

} // namespace
