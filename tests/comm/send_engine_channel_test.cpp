// The send engine through the program's own channel object: on a pseudo-terminal COM port of
// libcorvalib.so, whose peer reads what was sent, and on the stand-in library, which logs the
// break and line switching that a pseudo-terminal cannot show.

#include "comm/SendMode.h"
#include "tests/comm/channel_test_support.h"
#include "tests/comm/send_engine_test_support.h"
#include "tests/comm/serial_layer_stub.h"
#include "tests/common/pty_peer.h"

using namespace tess::test;
using special::Any;
using special::Brk;
using special::Delay;
using special::Line;

namespace {

class SendOnPty : public SendListTest
{
protected:
    SendOnPty()
    {
        writePortMap({ "COM5=" + line.slavePath() });
        settings.CommChannelA = QStringLiteral("COM5");
    }

    // Runs the send turns of idle passes until the peer has read count bytes; what it read.
    std::vector<uint8_t> passesUntilPeerReads(std::size_t count)
    {
        std::vector<uint8_t> received;
        waitUntil([&] {
            communication.processSendQueue();
            communication.processRepeatedSends();
            const std::vector<uint8_t> more
                = line.read(count - received.size(), std::chrono::milliseconds(1));
            received.insert(received.end(), more.begin(), more.end());
            return received.size() >= count;
        });
        return received;
    }

    // Moves the library's clock as the engine reads it.
    void advance(int32_t milliseconds)
    {
        CorvalibSystemTime &t = clock.reading;
        int32_t ms = ((t.hour * 60 + t.minute) * 60 + t.second) * 1000 + t.milliseconds + milliseconds;
        t.hour = static_cast<uint16_t>(ms / 3600000);
        t.minute = static_cast<uint16_t>(ms / 60000 % 60);
        t.second = static_cast<uint16_t>(ms / 1000 % 60);
        t.milliseconds = static_cast<uint16_t>(ms % 1000);
    }

    PtyPeer line;
};

TEST_F(SendOnPty, aSequenceWithFilledInWildcardsAndItsChecksumArrivesByteForByte)
{
    const int16_t index = addSend({ 1, 3, 0, 0, 0, Any, 0, 0 }, QStringLiteral("CRC-MODBUS L"));
    wildcards.filledIn = { 1, 3, 0, 0, 0, 1, 0, 0 };
    configure();
    communication.sendSequenceByIndex(index, SendMode::SendOnce);
    ASSERT_FALSE(communication.communicationStopped());

    // Read holding register 0 of device 1, with its well-known CRC 0x0A84, low byte first.
    EXPECT_EQ(passesUntilPeerReads(8), (std::vector<uint8_t> { 1, 3, 0, 0, 0, 1, 0x84, 0x0A }));
}

TEST_F(SendOnPty, anAutomaticAnswerLeavesInTheIdlePassOfItsMatch)
{
    const int16_t answer = addSend({ 'O', 'K' });
    ScopedValue<std::vector<ReceiveSequenceRecord>> receiveList { modSequenceManagement::receiveSeqList,
        std::vector<ReceiveSequenceRecord>(2) };
    ScopedValue<int16_t> receiveCount { modSequenceManagement::receiveSeqCount, 1 };
    ReceiveSequenceRecord &poll = modSequenceManagement::receiveSeqList[0];
    poll.sequence = sequenceOf({ 'P', Any });
    poll.answerIndex = answer;
    start();

    line.write("P1");
    // The pass's turns in their order: the receive loop, then the send queue.
    ASSERT_TRUE(waitUntil([&] {
        communication.receiveLoop();
        const bool matched = poll.matchCount == 1;
        communication.processSendQueue();
        return matched;
    }));
    EXPECT_TRUE(communication.sendQueue.queueEmpty());
    EXPECT_EQ(line.readText(2), "OK");
}

TEST_F(SendOnPty, aPeriodicSendRepeatsAtEachIntervalInOrderWithOtherSends)
{
    const int16_t periodic = addSend({ 'R' }, QString(), 1000);
    const int16_t once = addSend({ 'S' });
    start();
    communication.sendSequenceByIndex(periodic, SendMode::StartRepeat);
    EXPECT_EQ(passesUntilPeerReads(1), std::vector<uint8_t> { 'R' });

    communication.sendSequenceByIndex(once, SendMode::SendOnce);
    EXPECT_EQ(passesUntilPeerReads(1), std::vector<uint8_t> { 'S' });
    for (int repeat = 0; repeat < 3; ++repeat) {
        advance(1000);
        EXPECT_EQ(passesUntilPeerReads(1), std::vector<uint8_t> { 'R' }) << repeat;
    }

    // Not due again: nothing more arrives once the queue is empty and the transmitter drained.
    communication.sendSequenceByIndex(periodic, SendMode::StopRepeat);
    advance(1000);
    ASSERT_TRUE(waitUntil([&] {
        communication.processSendQueue();
        communication.processRepeatedSends();
        return communication.sendQueue.queueEmpty() && communication.transmitBufferEmpty();
    }));
    EXPECT_TRUE(line.read(1, std::chrono::milliseconds(50)).empty());
}

TEST_F(SendOnPty, dataAroundDelaysAndBreaksArriveInTheirOrder)
{
    start();
    communication.enqueueSendSequence(-1, sequenceOf({ 'A', Delay, 3, 'B', Brk, 'C', Delay, 1, 'D' }));
    EXPECT_EQ(passesUntilPeerReads(1), std::vector<uint8_t> { 'A' });
    // The 30 ms delay begins once "A" has left, and holds "B" back until the clock moved on.
    ASSERT_TRUE(waitUntil([&] {
        communication.processSendQueue();
        return communication.pendingDelayStart != MdCommunication::noPendingDelay;
    }));
    communication.processSendQueue();
    EXPECT_TRUE(line.read(1, std::chrono::milliseconds(1)).empty());

    advance(30);
    EXPECT_EQ(passesUntilPeerReads(3), (std::vector<uint8_t> { 'B', 'C', 'D' }));
    EXPECT_TRUE(communication.sendQueue.queueEmpty());
}

// The real channel object and access layer on the stand-in library, which logs the calls a
// pseudo-terminal cannot show.
class SendOnStub : public SendOnPty
{
protected:
    ~SendOnStub() override { communication.stopCommunication(); }

    std::vector<std::string> lineCalls() const
    {
        std::vector<std::string> calls;
        for (const std::string &call : stub.calls()) {
            if (call.rfind("libTXQueueWrite", 0) == 0 || call.rfind("SioBrkSig", 0) == 0
                || call.rfind("SioParmsExt", 0) == 0 || call.rfind("SioRTS", 0) == 0
                || call.rfind("SioDTR", 0) == 0)
                calls.push_back(call);
        }
        return calls;
    }

    SerialLayerStub stub;
};

TEST_F(SendOnStub, breakLinesAndParityReachThePortBetweenTheBlocksInOrder)
{
    start();
    stub.clearCalls();
    communication.enqueueSendSequence(-1, sequenceOf({ 'A', 'B', Brk, Line, 0x21, 'C' }));
    communication.enqueueSendSequence(-1, sequenceOf({ 'D' }));
    communication.processSendQueue();

    EXPECT_EQ(lineCalls(),
        (std::vector<std::string> { "libTXQueueWrite 4 2 2", "SioBrkSig 4 65", "SioBrkSig 4 67",
            "SioRTS 4 83", "SioDTR 4 67", "SioParmsExt 4 1 0 8 63 0", "libTXQueueWrite 4 1 2",
            "SioParmsExt 4 0 0 8 63 0", "libTXQueueWrite 4 1 2" }));
    // Each wait is the transmitter's drain, except the break of 15 bit times.
    EXPECT_EQ(clock.waits, (std::vector<double> { 25, 19.4854, 1.563, 19.4854, 19.4854 }));
}

} // namespace
