#include "comm/CommDisplay.h"
#include "comm/MdCommunication.h"
#include "platform/ScopedInstall.h"
#include "sequence/ClLineBreakDetector.h"
#include "sequence/modSequenceManagement.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/sequence_elements.h"

#include <gtest/gtest.h>

using tess::test::Elements;
using tess::test::elementsOf;
using tess::test::sequenceOf;

namespace {

// Records the messages the engine prints; stamps read "12:00:00.000".
class MessageDisplay final : public CommDisplay
{
public:
    struct Message
    {
        QString text;
        bool pad;
    };
    std::vector<Message> messages;

    void printAndLogIntCommData(int16_t, bool, std::span<const SequenceElement>, int32_t, int32_t) override {
    }
    void printHeader(int16_t, bool, const QDateTime &, int16_t) override { }
    QString formatTimeStamp(const QDateTime &, int16_t) override { return QStringLiteral("12:00:00.000"); }
    void printMessage(const QString &text, bool pad) override { messages.push_back({ text, pad }); }
    void flushLineBuffers(bool) override { }
    void appendLineBreak() override { }
    void resetLineBuffers() override { }
    void triggerSnapshot() override { }
    void updateActiveRepresentations() override { }
    bool commWindowsDisabledByLogging() const override { return false; }
    void startHeaders(const QString &, const QString &) override { }
    ClLineBreakDetector &lineBreakDetector() override { return m_lineBreakDetector; }
    bool snapshotFull() const override { return false; }

private:
    ClLineBreakDetector m_lineBreakDetector;
};

class SendQueueAppend : public testing::Test
{
protected:
    SendQueueAppend()
    {
        communication.initSendQueue();
        modSequenceManagement::sendSeqList.resize(2);
        SendSequenceRecord &record = modSequenceManagement::sendSeqList[1];
        record.sequence = sequenceOf({ 'x' });
        record.preparedSequence = sequenceOf({ 'O', 'K', SpecialCharacter::Delay, 5 });
        record.containsFunctionCharacters = -1;
    }
    ~SendQueueAppend() override { modSequenceManagement::sendSeqList = savedList; }

    const std::vector<SendSequenceRecord> savedList = modSequenceManagement::sendSeqList;
    MdCommunication communication;
    MessageDisplay display;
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

    communication.enqueueSendSequence(-1, sequenceOf({ 'B' }));

    EXPECT_TRUE(queue.queueEmpty());
    ASSERT_EQ(display.messages.size(), 1u);
    EXPECT_EQ(display.messages[0].text,
        QStringLiteral("\r\n\r\n12:00:00.000 TESSALINE reports: Send sequence queue overflow. Check "
                       "communication settings and your receive sequence 'answer' definitions.\r\n"));
    EXPECT_TRUE(display.messages[0].pad);

    // The queue takes sequences again.
    communication.enqueueSendSequence(-1, sequenceOf({ 'C' }));
    EXPECT_EQ(elementsOf(queue.seqData(false)), Elements { 'C' });
}
