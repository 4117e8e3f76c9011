// The receive loop on pseudo-terminal COM ports through libcorvalib.so: Monitoring with forwarding
// between two lines (also while the idle pass stalls), a receive queue that overflows, a port
// that is lost and a stop asked for in the middle of a record (the matching scripted).

#include "comm/MdMain.h"
#include "tests/comm/engine_test_support.h"
#include "tests/comm/idle_test_support.h"
#include "tests/comm/receive_test_support.h"
#include "tests/comm/socket_test_support.h"
#include "tests/common/pty_peer.h"
#include "tests/common/scoped_state.h"
#include "tests/common/waiting.h"

#include <QRegularExpression>
#include <atomic>
#include <functional>
#include <thread>

using namespace tess::test;

namespace {

using namespace std::chrono_literals;

// Bytes that repeat only after a long run and differ by seed, so that a lost, doubled, swapped or
// foreign piece shows.
std::string pattern(std::size_t length, unsigned seed)
{
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>((i * 131 + i / 251 + seed * 77) & 0xFF);
    return bytes;
}

std::string textOf(const std::vector<uint8_t> &bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

class ReceivePtys : public EngineTestWith<ScriptedMatchEngine>
{
protected:
    ReceivePtys()
    {
        writePortMap({ "COM5=" + line1.slavePath(), "COM16=" + line2.slavePath() });
        settings.CommChannelA = QStringLiteral("COM5");
        settings.CommChannelB = QStringLiteral("COM16");
    }

    // Runs the receive loop as the idle passes do until done holds or the limit passes.
    bool receiveUntil(const std::function<bool()> &done, std::chrono::milliseconds limit = 60s)
    {
        return waitUntil(
            [&] {
                communication.receiveLoop();
                return done();
            },
            limit);
    }

    int messagesContaining(const QString &text) const
    {
        int count = 0;
        for (const RecordingDisplay::Message &message : display.messages)
            count += message.text.contains(text) ? 1 : 0;
        return count;
    }

    // What the far ends of the two lines read while the program forwards.
    struct Forwarded
    {
        std::string atLine1;
        std::string atLine2;
    };

    // Writes each text into its line while both far ends read, on threads of their own, as much as
    // the other line was given; run gets a test that both have read it and waits with it.
    Forwarded streamBothWays(const std::string &fromLine1, const std::string &fromLine2,
        const std::function<bool(const std::function<bool()> &bothRead)> &run)
    {
        Forwarded got;
        std::atomic<int> read { 0 };
        std::thread reader1([&] {
            got.atLine1 = textOf(line1.read(fromLine2.size(), 60s));
            ++read;
        });
        std::thread reader2([&] {
            got.atLine2 = textOf(line2.read(fromLine1.size(), 60s));
            ++read;
        });
        PtyWriter writer1(line1, fromLine1);
        PtyWriter writer2(line2, fromLine2);
        EXPECT_TRUE(run([&] { return read == 2; }));
        reader1.join();
        reader2.join();
        EXPECT_FALSE(writer1.failed || writer2.failed);
        return got;
    }

    PtyPeer line1;
    PtyPeer line2;
};

TEST_F(ReceivePtys, monitoringForwardsABurstOfEachSideWholeAndInOrderToTheOther)
{
    settings.CommType = 1;
    start();
    constexpr std::size_t burst = 100 * 1024;
    const std::string fromLine1 = pattern(burst, 1);
    const std::string fromLine2 = pattern(burst, 2);
    const auto [atLine1, atLine2]
        = streamBothWays(fromLine1, fromLine2, [&](const auto &bothRead) { return receiveUntil(bothRead); });
    // Compared whole, but not printed whole.
    EXPECT_TRUE(atLine2 == fromLine1) << atLine2.size() << " bytes forwarded to line 2";
    EXPECT_TRUE(atLine1 == fromLine2) << atLine1.size() << " bytes forwarded to line 1";
    EXPECT_TRUE(display.data[0] == fromLine1) << display.data[0].size() << " bytes shown of line 1";
    EXPECT_TRUE(display.data[1] == fromLine2) << display.data[1].size() << " bytes shown of line 2";
    EXPECT_TRUE(display.messages.empty()) << display.messages[0].text.toStdString();
    EXPECT_EQ(communication.channel1()->channelStatus(), ChannelStatus::Open);
    EXPECT_EQ(communication.channel2()->channelStatus(), ChannelStatus::Open);
    communication.stopCommunication();
}

TEST_F(ReceivePtys, theExpertOptionKeepsBothLinesApartAndTheDataAreStillShown)
{
    const ScopedValue<bool> noForwarding { ProgramSettings::expertNoDataForwarding, true };
    settings.CommType = 1;
    start();
    line1.write("from 1");
    line2.write("from 2");
    ASSERT_TRUE(receiveUntil([&] { return display.data[0] == "from 1" && display.data[1] == "from 2"; }));
    EXPECT_TRUE(line1.read(1, 300ms).empty());
    EXPECT_TRUE(line2.read(1, 300ms).empty());
    communication.stopCommunication();
}

// A channel that no library worker serves (a UDP port here) is forwarded by the receive loop as it
// reads the channel's records. Records reach 8192 data words, twice what one transmission takes;
// they are written into the queue as the channel would.
TEST_F(ReceivePtys, aRecordOfAChannelWithoutWorkerIsForwardedWholeWhateverItsSizeAndEvenWhenALineErrorDropsIt)
{
    settings.CommType = 1;
    settings.CommChannelA = QStringLiteral("UDP:%1").arg(freeUdpPort());
    start();
    RxQueueWriter queue;
    const std::string full = pattern(8192, 4);
    const std::string odd = pattern(4097, 5);
    ASSERT_EQ(queue.push(1, 0, full), 8192);
    ASSERT_EQ(queue.push(1, 0x0002, "lost here"), 9);
    ASSERT_EQ(queue.push(1, 0, odd), 4097);
    ASSERT_TRUE(receiveUntil([&] { return display.data[0].size() == full.size() + odd.size(); }));
    EXPECT_TRUE(textOf(line2.read(8192 + 9 + 4097)) == full + "lost here" + odd);
    EXPECT_TRUE(display.data[0] == full + odd) << display.data[0].size() << " bytes shown";
    ASSERT_EQ(display.messages.size(), 1u);
    EXPECT_EQ(display.messages[0].text,
        RecordingDisplay::report(QStringLiteral("COM port overrun on ") + settings.CommChannelA
            + QStringLiteral("\r\nThe COM device reports lost bytes. Possible cause: FiFo buffer has been "
                             "disabled by user.\r\n")));
    communication.stopCommunication();
}

TEST_F(ReceivePtys, aReceiveQueueOverflowIsReportedOnceAndReadingGoesOn)
{
    start();
    const std::string stream = pattern(300000, 3);
    {
        // The queue takes 250000 words: the line brings more than that while nothing is read.
        PtyWriter writer(line1, stream);
        ASSERT_TRUE(waitUntil([&] { return communication.rxQueueStatus() == 2; }, 60s));
    }
    ASSERT_FALSE(communication.receiveLoop());
    EXPECT_TRUE(communication.displayTooSlow);
    EXPECT_TRUE(display.messages.empty()) << "reported when it has ended";

    // The queue was emptied: what the line brings afterwards comes through in order, and the
    // loss is reported once, with what it dropped, once the loop has caught up.
    line1.write("END");
    ASSERT_TRUE(receiveUntil([&] { return display.data[1].ends_with("END") && !display.messages.empty(); }));
    for (int pass = 0; pass < 3; ++pass)
        communication.receiveLoop();
    ASSERT_EQ(display.messages.size(), 1u);
    const std::string tail = display.data[1].substr(0, display.data[1].size() - 3);
    EXPECT_TRUE(stream.ends_with(tail)) << tail.size() << " bytes shown";
    EXPECT_EQ(display.messages[0].text,
        RecordingDisplay::report(QStringLiteral("Input data queue overflow on COM5\r\nTessaline/PC is too "
                                                "slow, some packets have been dropped.\r\n%1 bytes were "
                                                "dropped from the windows and logs.\r\n")
                                     .arg(stream.size() - tail.size())));
    communication.stopCommunication();
}

// The windows cannot keep up for a while: an event handler blocks the idle pass for two seconds.
// The workers forward meanwhile, so both far ends get every byte in order; the receive queue
// drops what it cannot hold, and each overflow is reported once, naming what it dropped: with what
// was shown, every byte. On a loaded machine the passes after the stall may fall behind again,
// which is an overflow of its own.
TEST_F(ReceivePtys, aStalledIdlePassInMonitoringLosesNothingOnTheLine)
{
    settings.CommType = 1;
    start();
    PassLog log;
    RecordingPump pump { log };
    MdMain program { pump, communication };
    std::atomic<bool> stall { true };
    pump.onProcess = [&] {
        if (stall.exchange(false))
            std::this_thread::sleep_for(2s);
        log.calls.clear();
    };
    constexpr std::size_t length = 1500000;
    const std::string fromLine1 = pattern(length, 6);
    const std::string fromLine2 = pattern(length, 7);
    const QString overflow = QStringLiteral("Input data queue overflow on COM5 / COM16");
    const auto [atLine1, atLine2] = streamBothWays(fromLine1, fromLine2, [&](const auto &bothRead) {
        return waitUntil(
            [&] {
                program.idleProcessing();
                return bothRead() && messagesContaining(overflow) > 0;
            },
            60s);
    });
    EXPECT_FALSE(stall) << "the stall happened";
    EXPECT_TRUE(atLine2 == fromLine1) << atLine2.size() << " bytes forwarded to line 2";
    EXPECT_TRUE(atLine1 == fromLine2) << atLine1.size() << " bytes forwarded to line 1";

    for (int pass = 0; pass < 3; ++pass)
        program.idleProcessing();
    ASSERT_FALSE(display.messages.empty());
    qulonglong dropped = 0;
    for (const RecordingDisplay::Message &message : display.messages) {
        ASSERT_TRUE(message.text.contains(overflow)) << message.text.toStdString();
        const QRegularExpressionMatch count
            = QRegularExpression(QStringLiteral("\r\n(\\d+) bytes were dropped")).match(message.text);
        ASSERT_TRUE(count.hasMatch()) << message.text.toStdString();
        dropped += count.captured(1).toULongLong();
    }
    EXPECT_EQ(dropped + display.data[0].size() + display.data[1].size(), 2 * length);
    communication.stopCommunication();
}

TEST_F(ReceivePtys, aLostPortIsAGeneralIoError)
{
    start();
    line1.close();
    ASSERT_TRUE(receiveUntil([&] { return !display.messages.empty(); }));
    EXPECT_EQ(display.messages[0].text,
        RecordingDisplay::report(QStringLiteral("General I/O error on COM5\r\nGeneral error while "
                                                "accessing the communication port\r\n")));
    communication.stopCommunication();
}

TEST_F(ReceivePtys, aStopAskedForInTheMiddleOfARecordDropsTheRestAndStops)
{
    start();
    communication.onOffer = [](ScriptedMatchEngine &engine, const ScriptedMatchEngine::Offer &offer) {
        if (offer.element != 'c')
            return false;
        engine.stopRequested = true;
        engine.pendingCommentText = QStringLiteral("\r\nCommunication stopped by receive sequence \"Stop\".");
        return true;
    };
    line1.write("abcdef");
    ASSERT_TRUE(receiveUntil([&] { return communication.communicationStopped(); }));
    EXPECT_EQ(display.data[1], "abc");
    ASSERT_EQ(display.messages.size(), 1u);
    EXPECT_EQ(
        display.messages[0].text, QStringLiteral("\r\nCommunication stopped by receive sequence \"Stop\"."));
    EXPECT_EQ(display.output.back(), QStringLiteral("message ") + display.messages[0].text);
    EXPECT_TRUE(line1.waitForSlaveClosed());
    // Nothing after the stopping element was offered.
    EXPECT_EQ(communication.offeredElements().back(), 'c');
}

} // namespace
