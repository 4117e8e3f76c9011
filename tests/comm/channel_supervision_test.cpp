// Channels that cannot be opened, and channels that fail while communication runs: the boxes of a
// start, the supervision's reports, and a COM port that goes away and comes back.

#include "comm/MdMain.h"
#include "comm/QtEventPump.h"
#include "tests/comm/channel_test_support.h"
#include "tests/comm/engine_test_support.h"
#include "tests/comm/port_holder.h"
#include "tests/comm/socket_test_support.h"
#include "tests/common/pty_peer.h"
#include "tests/common/rx_records.h"
#include "tests/common/test_environment.h"
#include "tests/common/waiting.h"

#include <QTcpServer>
#include <filesystem>

using namespace tess::test;

namespace {

class ChannelSupervision : public EngineTest
{
protected:
    ChannelSupervision() { settings.CommChannelA = QStringLiteral("COM5"); }

    // Monitoring COM5 and COM6 through the outside driver (the fake the caller installed).
    void startMonitoringThroughDriver()
    {
        ProgramSettings::expertExternalProcessMode = true;
        settings.CommType = 1;
        settings.CommChannelB = QStringLiteral("COM6");
        configure();
        communication.startCommunication();
    }
};

TEST_F(ChannelSupervision, aPortHeldByAnotherProcessIsReportedAndWorksOnceFree)
{
    PtyPeer line;
    writePortMap({ "COM5=" + line.slavePath() });
    configure();
    {
        PortHolder holder(line.slavePath());
        ASSERT_TRUE(holder.holding());
        communication.startCommunication();
        EXPECT_TRUE(communication.communicationStopped());
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text,
            QStringLiteral("The communication port COM5 could not be opened. ")
                + communication.channel1()->channelLastError());
        EXPECT_EQ(communication.channel1()->channelLastError(),
            QStringLiteral("Windows error #5 - The port is in use: another program holds it open.\r\n"
                           "COM5 is the device file ")
                + QString::fromStdString(line.slavePath()) + QLatin1Char('.'))
            << boxes.shown[0].text.toStdString();
        EXPECT_EQ(boxes.shown[0].icon, MsgBoxIcon::critical);
        EXPECT_EQ(boxes.shown[0].helpTopic, 0);
    }
    communication.startCommunication();
    EXPECT_FALSE(communication.communicationStopped());
    communication.stopCommunication();
}

TEST_F(ChannelSupervision, aServerPortInUseOffersItsHelpTopic)
{
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::AnyIPv4));
    settings.CommChannelA = QStringLiteral("SERVER:%1").arg(holder.serverPort());
    configure();

    communication.startCommunication();
    EXPECT_TRUE(communication.communicationStopped());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("The communication port SERVER:%1 could not be "
                                                              "opened. IP Address / port in use.")
                                                   .arg(holder.serverPort())))
        << boxes.shown[0].text.toStdString();
    EXPECT_EQ(boxes.shown[0].helpTopic, 24);
}

TEST_F(ChannelSupervision, errorsAreReportedOnceAndClearedOnBothRoutes)
{
    ScopedFakeDriver fake { script };
    startMonitoringThroughDriver();
    ASSERT_FALSE(communication.communicationStopped());

    // A channel in error, as a transmit refusal or a socket error leaves it.
    script.failOpen[1] = true;
    communication.externalChannel2->openChannel();
    communication.superviseChannels();
    communication.superviseChannels();
    ASSERT_EQ(display.messages.size(), 1u);
    EXPECT_EQ(display.messages[0].text,
        RecordingDisplay::report(QStringLiteral("Error on channel COM6:\r\nDevice not available.")));
    EXPECT_TRUE(display.messages[0].pad);
    EXPECT_EQ(communication.externalChannel2->channelStatus(), ChannelStatus::Closed);
    communication.stopCommunication();
}

// Forwarded data the other channel refuses are lost: the loss is reported once, with the
// channel's error, even when a later record's forward in the same pass is taken and clears the
// channel's own error first.
TEST_F(ChannelSupervision, aRefusedForwardIsReportedOnceWhateverFollowsIt)
{
    ScopedFakeDriver fake { script };
    startMonitoringThroughDriver();
    ASSERT_FALSE(communication.communicationStopped());
    const auto fromLine1 = [](const std::string &text) {
        std::vector<int16_t> words { 1, 2024, 5, 17, 10, 20, 30, 400, 0 };
        const std::vector<int16_t> data = wordsOf(text);
        words.insert(words.end(), data.begin(), data.end());
        words.push_back(-1);
        return DriverScript::Record { words, static_cast<int32_t>(text.size()) };
    };
    const QString overflow
        = RecordingDisplay::report(QStringLiteral("Error on channel COM6:\r\nTransmit buffer overflow."));
    struct Case
    {
        std::deque<bool> answers;
        std::size_t reports;
        std::vector<std::string> forwarded;
    };
    const Case cases[] = {
        { { false, true, true }, 1, { "B", "C" } },
        { { true, false, true }, 1, { "A", "C" } },
        { { false, false, false }, 1, {} },
        { { true, true, true }, 0, { "A", "B", "C" } },
    };
    for (const Case &c : cases) {
        const auto caseNumber = &c - cases;
        display.messages.clear();
        display.data[0].clear();
        script.transmitted.clear();
        script.transmitAnswers = c.answers;
        script.records = { fromLine1("A"), fromLine1("B"), fromLine1("C") };
        communication.receiveLoop();
        communication.superviseChannels();
        communication.superviseChannels();
        ASSERT_EQ(display.messages.size(), c.reports) << caseNumber;
        if (c.reports > 0) {
            EXPECT_EQ(display.messages[0].text, overflow);
        }
        std::vector<std::string> forwarded;
        for (const std::vector<SequenceElement> &block : script.transmitted)
            forwarded.emplace_back(block.begin(), block.end() - 1);
        EXPECT_EQ(forwarded, c.forwarded) << caseNumber;
        EXPECT_EQ(display.data[0], "ABC") << "every record is shown";
    }
    communication.stopCommunication();
}

// The port map leads COM5 through a link to the pseudo-terminal, so another one can take its place
// as a USB adapter that is plugged in again would.
TEST_F(ChannelSupervision, aPortLostWhileRunningComesBackWithoutARestart)
{
    auto line = std::make_unique<PtyPeer>();
    const std::filesystem::path link = std::filesystem::path(configHome()) / "com5";
    std::filesystem::create_symlink(line->slavePath(), link);
    writePortMap({ "COM5=" + link.string() });
    configure();
    communication.startCommunication();
    ASSERT_FALSE(communication.communicationStopped());

    line->close();
    std::filesystem::remove(link);
    std::vector<RxRecord> records;
    ASSERT_TRUE(collectRecords(
        records, [](const std::vector<RxRecord> &all) { return channelLostCount(all, 2) > 0; }));
    EXPECT_FALSE(communication.communicationStopped());

    line = std::make_unique<PtyPeer>();
    std::filesystem::create_symlink(line->slavePath(), link);
    const std::vector<SequenceElement> hello = elementsWithEndMarker("hello");
    ASSERT_TRUE(waitUntil([&] {
        line->write("x");
        std::vector<RxRecord> more;
        collectRecords(
            more, [](const std::vector<RxRecord> &all) { return !dataText(all, 2).empty(); },
            std::chrono::milliseconds(200));
        return !dataText(more, 2).empty();
    }));
    communication.superviseChannels();
    EXPECT_TRUE(communication.transmitData(0, hello, 0, 4));
    // The new line echoed what came before the port was opened again in raw mode.
    std::string atPeer;
    EXPECT_TRUE(waitUntil([&] {
        atPeer += line->readText(64, std::chrono::milliseconds(50));
        return atPeer.find("hello") != std::string::npos;
    })) << atPeer;
    communication.stopCommunication();
    EXPECT_TRUE(line->waitForSlaveClosed());
}

// The worker tells the loss of its device again and again while it reopens it; the idle passes
// report it once, show the port as lost for as long as it is gone, and report its return once.
TEST_F(ChannelSupervision, aLostPortIsReportedOnceWhileItStaysAwayAndItsReturnOnce)
{
    auto line = std::make_unique<PtyPeer>();
    const std::filesystem::path link = std::filesystem::path(configHome()) / "com5";
    std::filesystem::create_symlink(line->slavePath(), link);
    writePortMap({ "COM5=" + link.string() });
    start();
    QtEventPump pump;
    MdMain main(pump, communication);
    const QString lost = RecordingDisplay::report(QStringLiteral(
        "General I/O error on COM5\r\nGeneral error while accessing the communication port\r\n"));
    const QString back = RecordingDisplay::report(
        QStringLiteral("Communication port COM5 is back\r\nThe port was opened again with its settings\r\n"));
    const auto reports = [&] {
        QStringList texts;
        for (const RecordingDisplay::Message &message : display.messages)
            texts << message.text;
        return texts;
    };

    line->close();
    std::filesystem::remove(link);
    ASSERT_TRUE(waitUntil([&] {
        main.idleProcessing();
        return !display.messages.empty();
    }));
    EXPECT_EQ(reports(), QStringList { lost });
    EXPECT_TRUE(communication.channelLost(1));
    // The next report of the worker, a few seconds later, is a record of the channel too.
    communication.channelActivity[1] = false;
    ASSERT_TRUE(waitUntil([&] {
        main.idleProcessing();
        return communication.channelActivity[1];
    }));
    EXPECT_EQ(reports(), QStringList { lost });
    EXPECT_TRUE(communication.channelLost(1));

    line = std::make_unique<PtyPeer>();
    std::filesystem::create_symlink(line->slavePath(), link);
    ASSERT_TRUE(waitUntil([&] {
        main.idleProcessing();
        return display.messages.size() > 1;
    }));
    EXPECT_EQ(reports(), (QStringList { lost, back }));
    EXPECT_FALSE(communication.channelLost(1));
    line->write("after");
    ASSERT_TRUE(waitUntil([&] {
        main.idleProcessing();
        return display.data[1].find("after") != std::string::npos;
    })) << display.data[1];
    EXPECT_EQ(reports(), (QStringList { lost, back }));
    EXPECT_FALSE(communication.communicationStopped());
    communication.stopCommunication();
}

} // namespace
