// Receive sequences matched on a pseudo-terminal COM port through libcorvalib.so and the receive
// loop: the comment printed after the data that completed the match, the answer queued for the
// send engine, and a stop sequence that ends the communication.

#include "sequence/modSequenceManagement.h"
#include "tests/comm/channel_test_support.h"
#include "tests/comm/engine_test_support.h"
#include "tests/common/pty_peer.h"
#include "tests/common/scoped_state.h"
#include "tests/common/sequence_elements.h"
#include "tests/common/waiting.h"

using namespace tess::test;

namespace {

using namespace std::chrono_literals;

class ReceiveMatchingPtys : public EngineTest
{
protected:
    ReceiveMatchingPtys()
    {
        writePortMap({ "COM5=" + line.slavePath() });
        settings.CommChannelA = QStringLiteral("COM5");
        modSequenceManagement::sendSeqList.resize(4);
        modSequenceManagement::receiveSeqList.resize(4);
        modSequenceManagement::sendSeqList[0].sequence = sequenceOf({ 'O', 'K' });
        ReceiveSequenceRecord &poll = modSequenceManagement::receiveSeqList[0];
        poll.name = QStringLiteral("poll");
        poll.sequence = sequenceOf({ 'P', special::Any });
        poll.comment = QStringLiteral("polled %_A by %_N");
        poll.answerIndex = 0;
        ReceiveSequenceRecord &halt = modSequenceManagement::receiveSeqList[1];
        halt.name = QStringLiteral("halt");
        halt.sequence = sequenceOf({ 'H' });
        halt.stopCommunication = 1;
    }

    // Runs the receive loop as the idle passes do until done holds or the limit passes.
    bool receiveUntil(const std::function<bool()> &done)
    {
        return waitUntil(
            [&] {
                communication.receiveLoop();
                return done();
            },
            60s);
    }

    bool printed(const QString &text) const
    {
        for (const RecordingDisplay::Message &message : display.messages) {
            if (message.text.contains(text))
                return true;
        }
        return false;
    }

    ScopedValue<std::vector<SendSequenceRecord>> sendList { modSequenceManagement::sendSeqList, {} };
    ScopedValue<std::vector<ReceiveSequenceRecord>> receiveList { modSequenceManagement::receiveSeqList, {} };
    ScopedValue<int16_t> sendCount { modSequenceManagement::sendSeqCount, 1 };
    ScopedValue<int16_t> receiveCount { modSequenceManagement::receiveSeqCount, 2 };
    PtyPeer line;
};

TEST_F(ReceiveMatchingPtys, aMatchCommentsAfterItsDataQueuesItsAnswerAndAStopSequenceStops)
{
    start();
    line.write("xPz");
    ASSERT_TRUE(receiveUntil([&] { return printed(QStringLiteral("polled Pz by poll")); }));
    // The comment follows the data up to the byte that completed the match.
    const qsizetype comment = display.output.indexOf(QStringLiteral("message polled Pz by poll"));
    ASSERT_GT(comment, 0) << display.output.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(display.output[comment - 1].startsWith(QLatin1String("data 1 ")));
    EXPECT_TRUE(display.output[comment - 1].endsWith(QLatin1Char('z')));
    EXPECT_EQ(display.data[1], "xPz");
    ASSERT_FALSE(communication.sendQueue.queueEmpty());
    EXPECT_EQ(communication.sendQueue.seqIndex(false), 0);
    EXPECT_EQ(modSequenceManagement::receiveSeqList[0].matchCount, 1);

    line.write("H");
    ASSERT_TRUE(receiveUntil([&] { return communication.communicationStopped(); }));
    EXPECT_TRUE(printed(QStringLiteral("\r\nCommunication stopped by receive sequence \"halt\".")));
}

} // namespace
