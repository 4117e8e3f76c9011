// The send engine's queue turn on channel 1 of a recording channel: plain entries, and entries with
// delays, breaks and line control carried out in order across idle passes, with the waits they
// cost the GUI thread and what reaches the display.

#include "tests/comm/send_engine_test_support.h"

using namespace tess::test;
using special::Brk;
using special::Delay;
using special::Line;

namespace {

// This is the engine's drain allowance computed with a bit time rounded to 0.1042 ms: 187 bits x
// 0.1042 = 19.4854, where the exact 1/9600 s would give 19.479. The break waits below use the same
// rounded value: 15 x 0.1042 = 1.563.
const QString transmitWait = QStringLiteral("wait 19.4854"); // 11 bits x 17 characters at 9600 baud

// Reading timeline() also empties it, so an expectation covers only what happened since the
// previous one, and an empty list means that the passes in between did nothing visible. An entry
// forces one header at its start; data blocks that follow a function character within the entry
// get an unforced one.
class SendQueueTurn : public SendTimelineTest
{
protected:
    // Entries go straight into the queue with -1 in place of a send list index, so these tests
    // need no send list record.
    void queue(const Elements &elements) { communication.enqueueSendSequence(-1, sequenceOf(elements)); }
    bool queueEmpty() const { return communication.sendQueue.queueEmpty(); }
};

// The operand counts in units of 10 ms, so 50 is 500 ms. A long delay is only checked from pass to
// pass, and the last 15 ms are waited out in one blocking call. After 484 ms, 16 ms remain and the
// pass returns at once; one more millisecond leaves 15, and that pass waits and sends.
TEST_F(SendQueueTurn, aLongDelayRunsAcrossPassesAndEndsWithAPreciseWait)
{
    start();
    script.busyAfterTransmit = true;
    queue({ 'A', Delay, 50, 'B' });

    pass();
    EXPECT_EQ(timeline(), QStringList({ "send A", "header 0 forced", "show 0 A" }));
    // The delay acts on the line only once "A" has left: while the transmitter is busy the
    // entry waits for a later pass.
    pass();
    EXPECT_EQ(timeline(), QStringList());

    // The 500 ms count from the pass that first finds the transmitter empty, not from the pass
    // that sent "A", so the clock must not be advanced before this pass.
    script.transmitterEmpty = true;
    pass();
    EXPECT_EQ(timeline(), QStringList()) << "500 ms begin without blocking";
    advance(484);
    pass();
    EXPECT_EQ(timeline(), QStringList()) << "16 ms remain";
    EXPECT_FALSE(queueEmpty());

    advance(1);
    pass();
    EXPECT_EQ(timeline(), QStringList({ "wait 15", transmitWait, "send B", "header 0", "show 0 B" }));
    EXPECT_TRUE(queueEmpty());
    EXPECT_TRUE(communication.channelActivity[0]);
}

// The limit is 20 ms: operand 2 blocks inside the pass and "B" follows at once, while operand 3
// leaves the entry in the queue for a later pass.
TEST_F(SendQueueTurn, delaysUpTo20MsBlockAndTrailingFunctionCharactersAreSkipped)
{
    struct Case
    {
        const char *name;
        Elements entry;
        QStringList passed;
        bool done;
    };
    // In the third case the second Delay is taken as the operand of the first. It yields no wait
    // of its own, yet the drain wait still comes before "B". In the last two cases the operand is
    // missing, so the function character is dropped and the entry counts as finished.
    const Case cases[] = {
        { "20 ms block", { 'A', Delay, 2, 'B' },
            { "send A", "header 0 forced", "show 0 A", "wait 20", transmitWait, "send B", "header 0",
                "show 0 B" },
            true },
        { "30 ms do not", { 'A', Delay, 3, 'B' }, { "send A", "header 0 forced", "show 0 A" }, false },
        { "an operand below 0 is no delay", { Delay, Delay, 'B' },
            { "header 0 forced", transmitWait, "send B", "header 0", "show 0 B" }, true },
        { "trailing delay", { 'A', Delay }, { "send A", "header 0 forced", "show 0 A" }, true },
        { "trailing line control", { 'A', Line }, { "send A", "header 0 forced", "show 0 A" }, true },
    };
    start();
    for (const Case &c : cases) {
        // The 30 ms case leaves both its entry and a running delay behind. Unless both are
        // cleared, they would hold back the entry of the next case.
        communication.sendQueue.reset();
        communication.pendingDelayStart = MdCommunication::noPendingDelay;
        queue(c.entry);
        pass();
        EXPECT_EQ(timeline(), c.passed) << c.name;
        EXPECT_EQ(queueEmpty(), c.done) << c.name;
    }
}

// The entry stays at the head of the queue until its delay of 50 ms has run out, although it has
// no data left: 34 ms leave 16, which is still too long to block, and 35 ms leave 15. "B" gets a
// forced header because it belongs to a new entry.
TEST_F(SendQueueTurn, aDelayAtTheEndHoldsBackTheNextEntry)
{
    start();
    queue({ 'A', Delay, 5 });
    queue({ 'B' });

    pass();
    EXPECT_EQ(timeline(), QStringList({ "send A", "header 0 forced", "show 0 A" }));
    advance(34);
    pass();
    EXPECT_EQ(timeline(), QStringList());

    advance(1);
    pass();
    EXPECT_EQ(timeline(), QStringList({ "wait 15", transmitWait, "send B", "header 0 forced", "show 0 B" }));
}

// The break acts on the line at once, so without the drain wait before it, it would cut into "A".
// It is switched on, held for 15 bit times and switched off, and "B" follows without another drain
// wait.
TEST_F(SendQueueTurn, aBreakFollowsTheDrainOfTheDataBeforeIt)
{
    start();
    queue({ 'A', Brk, 'B' });
    pass();
    EXPECT_EQ(timeline(),
        QStringList({ "send A", "header 0 forced", "show 0 A", transmitWait, "channel 1 break 1",
            "wait 1.563", "channel 1 break 0", "send B", "header 0", "show 0 B" }));

    // Without line parameters there is no bit time, hence neither a break nor a drain wait.
    communication.bitTime = 0;
    queue({ 'A', Brk, 'B' });
    pass();
    EXPECT_EQ(timeline(),
        QStringList({ "send A", "header 0 forced", "show 0 A", "send B", "header 0", "show 0 B" }));
}

// The low bits of the operand set the lines, bit 0 RTS and bit 1 DTR; the high digit selects the
// parity. So 0x21 gives RTS on, DTR off and parity 1, and 0x62 gives RTS off, DTR on and no parity
// call.
TEST_F(SendQueueTurn, lineControlSetsTheLinesAsTheFlowControlAllowsAndTheParityForItsEntry)
{
    struct Case
    {
        const char *name;
        int32_t flowControl;
        int16_t operand;
        QStringList passed;
    };
    // Where the parity was left alone there is nothing to restore, so "B" follows "A" without a
    // drain wait. In the first case the wait lets "A" leave with its own parity before -1 brings
    // back the configured one.
    const QStringList sentAB = { "send A", "header 0", "show 0 A", "send B", "header 0 forced", "show 0 B" };
    const Case cases[] = {
        { "no flow control, odd parity", 0, 0x21,
            QStringList({ "header 0 forced", transmitWait, "channel 1 rts 1 dtr 0", "channel 1 parity 1",
                "send A", "header 0", "show 0 A", transmitWait, "channel 1 parity -1", "send B",
                "header 0 forced", "show 0 B" }) },
        { "RTS/CTS keeps the lines, parity code 0 keeps the parity", 2, 3,
            QStringList({ "header 0 forced", transmitWait }) + sentAB },
        { "XON/XOFF, parity code 6 is none", 3, 0x62,
            QStringList({ "header 0 forced", transmitWait, "channel 1 rts 0 dtr 1" }) + sentAB },
    };
    for (const Case &c : cases) {
        settings.CommFlowControl = c.flowControl;
        start();
        queue({ Line, c.operand, 'A' });
        queue({ 'B' });
        pass();
        EXPECT_EQ(timeline(), c.passed) << c.name;
        communication.stopCommunication();
    }
}

// The delay splits the entry over two passes, and "B" must still go out with the switched parity.
// The restore therefore belongs to the end of the entry and comes just before "C", not at the end
// of a pass.
TEST_F(SendQueueTurn, aSwitchedParityHoldsForItsWholeEntryAcrossPasses)
{
    start();
    queue({ Line, 0x20, 'A', Delay, 5, 'B' });
    queue({ 'C' });
    pass();
    EXPECT_EQ(timeline(),
        QStringList({ "header 0 forced", transmitWait, "channel 1 rts 0 dtr 0", "channel 1 parity 1",
            "send A", "header 0", "show 0 A" }));

    // The full 50 ms have passed, so no remainder is waited out and only the drain wait comes
    // before "B".
    advance(50);
    pass();
    EXPECT_EQ(timeline(),
        QStringList({ transmitWait, "send B", "header 0", "show 0 B", transmitWait, "channel 1 parity -1",
            "send C", "header 0 forced", "show 0 C" }));
    EXPECT_FALSE(communication.parityRestorePending);
}

// With no further entry to trigger the restore, it is left to a later pass that finds the
// transmitter empty. Restoring while it is busy would change the parity of characters still on
// their way out. The high digit 3 of 0x30 selects parity 2, one less than the digit, as 0x20
// selects parity 1.
TEST_F(SendQueueTurn, theParityIsRestoredOnceTheLastEntryHasLeft)
{
    start();
    script.busyAfterTransmit = true;
    queue({ Line, 0x30, 'A' });
    pass();
    EXPECT_EQ(timeline(),
        QStringList({ "header 0 forced", transmitWait, "channel 1 rts 0 dtr 0", "channel 1 parity 2",
            "send A", "header 0", "show 0 A" }));
    pass();
    EXPECT_EQ(timeline(), QStringList()) << "the transmitter is still busy";
    script.transmitterEmpty = true;
    pass();
    EXPECT_EQ(timeline(), QStringList({ transmitWait, "channel 1 parity -1" }));
}

// A block is shown only after the channel accepted it, so a refusal leaves no trace on the display
// and the retry cannot show it twice. The refusal also ends the pass: "C" is not tried before
// "AB", which keeps the order.
TEST_F(SendQueueTurn, aRefusedBlockIsSentAgainInALaterPassAndShownOnce)
{
    start();
    script.acceptTransmit = false;
    queue({ 'A', 'B' });
    queue({ 'C', Brk });
    pass();
    EXPECT_EQ(timeline(), QStringList({ "channel 1 transmitWords refused" }));

    script.acceptTransmit = true;
    pass();
    EXPECT_EQ(timeline(),
        QStringList({ "send AB", "header 0 forced", "show 0 AB", "send C", "header 0 forced", "show 0 C",
            transmitWait, "channel 1 break 1", "wait 1.563", "channel 1 break 0" }));

    // A refused run of an entry with function characters comes back after a zero delay.
    queue({ 'D', Brk });
    script.acceptTransmit = false;
    pass();
    EXPECT_EQ(timeline(), QStringList({ "channel 1 transmitWords refused" }));
    // The zero delay is over at once but still brings the drain wait of a delay, which is why this
    // retry starts with a wait and the retry of the plain entry "AB" does not.
    script.acceptTransmit = true;
    pass();
    EXPECT_EQ(timeline(),
        QStringList({ transmitWait, "send D", "header 0 forced", "show 0 D", transmitWait,
            "channel 1 break 1", "wait 1.563", "channel 1 break 0" }));
}

// Filters 0 and 1 show sent data, 2 and 3 do not. The final carriage return leaves the line break
// open in the detector, so the engine ends it after showing the block; when nothing is shown, no
// line break is due either.
TEST_F(SendQueueTurn, whatIsShownFollowsTheContentFilterAndALineBreakLeftOpenIsEnded)
{
    struct Case
    {
        int32_t filter;
        QStringList passed;
    };
    const Case cases[] = {
        { 0, { "send A\r", "header 0 forced", "show 0 A\r", "line break" } },
        { 1, { "send A\r", "header 0 forced", "show 0 A\r", "line break" } },
        { 2, { "send A\r" } },
        { 3, { "send A\r" } },
    };
    start();
    for (const Case &c : cases) {
        ProgramSettings::commDisplayMode = c.filter;
        queue({ 'A', '\r' });
        pass();
        EXPECT_EQ(timeline(), c.passed) << c.filter;
        EXPECT_FALSE(timelineDisplay.lineBreakDetector().lineBreakPending()) << c.filter;
    }
}

// The sequence is half matched, with its cursor at 1 after "x". If sending did not set it back, a
// "y" arriving after the block would complete a match begun before it.
TEST_F(SendQueueTurn, frameBasedMatchingStartsTheReceiveSequencesAfreshWithEveryBlockSent)
{
    ScopedValue<std::vector<ReceiveSequenceRecord>> receiveList { modSequenceManagement::receiveSeqList, {} };
    ScopedValue<int16_t> receiveCount { modSequenceManagement::receiveSeqCount, 1 };
    ReceiveSequenceRecord &receive = modSequenceManagement::receiveSeqList.emplace_back();
    receive.sequence = sequenceOf({ 'x', 'y' });
    ProgramSettings::frameBasedMatching = true;
    start();
    receive.matchSequence.characterMatching(1, 'x');
    ASSERT_EQ(receive.matchSequence.Cursors(1), 1);

    queue({ 'A' });
    pass();
    EXPECT_EQ(receive.matchSequence.Cursors(1), 0);
}

TEST_F(SendQueueTurn, nothingIsSentInMonitoringModeOrWhileStopped)
{
    queue({ 'A' });
    pass();
    EXPECT_EQ(timeline(), QStringList());

    // CommType 1 is the Monitoring mode, which uses a second channel. Communication runs this
    // time, so the silence comes from the mode, both for the queue and for the direct send.
    settings.CommType = 1;
    settings.CommChannelB = QStringLiteral("COM6");
    start();
    queue({ 'A' });
    pass();
    communication.sendSequenceDirect(sequenceOf({ 'B' }));
    EXPECT_EQ(timeline(), QStringList());
}

// The direct send bypasses the queue and needs no pass. The price is that a refused block is not
// kept: the pass after the channel accepts again sends nothing, and the refusal remains the only
// line.
TEST_F(SendQueueTurn, theConsoleSendsAtOnceWithoutAForcedHeaderAndDropsWhatIsRefused)
{
    start();
    communication.sendSequenceDirect(sequenceOf({ 'k' }));
    EXPECT_EQ(timeline(), QStringList({ "send k", "header 0", "show 0 k" }));
    EXPECT_TRUE(communication.channelActivity[0]);

    script.acceptTransmit = false;
    communication.sendSequenceDirect(sequenceOf({ 'l' }));
    script.acceptTransmit = true;
    pass();
    EXPECT_EQ(timeline(), QStringList({ "channel 1 transmitWords refused" }));
}

TEST_F(SendQueueTurn, theLinesAreSetByHandOnlyUnderManualFlowControl)
{
    start();
    for (const int32_t flowControl : { 0, 1, 2, 3 }) {
        settings.CommFlowControl = flowControl;
        // RTS is requested on only for flow control 1, so a call let through under another setting
        // would show up as "rts 0 dtr 1". The setting changes while communication runs and takes
        // effect with the next call.
        communication.setRtsDtrManual(flowControl == 1, true);
    }
    EXPECT_EQ(timeline(), QStringList({ "channel 1 rts 1 dtr 1" }));
}

} // namespace
