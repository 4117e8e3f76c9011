// Communication start and stop through libcorvalib.so on pseudo-terminal COM ports: the channels
// opened with their queue numbers and settled, the headers and names the display gets, data both
// ways through the access layer, and the way back to stopped.

#include "tests/comm/channel_test_support.h"
#include "tests/comm/engine_test_support.h"
#include "tests/common/pty_peer.h"
#include "tests/common/test_environment.h"

#include <QFile>
#include <sys/stat.h>

using namespace tess::test;

namespace {

class StartAndStop : public EngineTest
{
protected:
    StartAndStop()
    {
        writePortMap(
            { "COM5=" + line1.slavePath(), "COM16=" + line2.slavePath(), "COM6=/dev/tessaline-none" });
        settings.CommChannelA = QStringLiteral("COM5");
        settings.CommChannelB = QStringLiteral("COM16");
    }

    PtyPeer line1;
    PtyPeer line2;
};

TEST_F(StartAndStop, sendReceiveRunsChannel1AsTheReceiverOfQueue2)
{
    const QString longAlias = QString(45, QLatin1Char('m'));
    settings.ChannelAliasA = longAlias;
    start();

    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(communication.channel1()->channelStatus(), ChannelStatus::Open);
    EXPECT_EQ(communication.channel1()->queueID(), 2);
    EXPECT_EQ(communication.channel2()->channelStatus(), ChannelStatus::Closed);
    EXPECT_EQ(communication.bitTime, 1042);
    EXPECT_EQ(communication.channelDisplayName1, longAlias.left(38) + QStringLiteral(".."));
    EXPECT_EQ(communication.channelDisplayName2, QStringLiteral("RX"));
    ASSERT_EQ(display.headers.size(), 1u);
    EXPECT_EQ(display.headers[0],
        QStringList({ QStringLiteral("[") + communication.channelDisplayName1 + QStringLiteral("] - "),
            QString(38, QLatin1Char(' ')) + QStringLiteral("[RX] - ") }));
    EXPECT_EQ(display.lineBufferResets, 1);
    EXPECT_EQ(window.findDialogCloses, 1);
    EXPECT_EQ(window.refreshes, 1);
    // A COM port settles, then what the line held before is dropped.
    EXPECT_EQ(clock.waits, std::vector<double> { 25.0 });

    line1.write("ping");
    EXPECT_EQ(receiveOnQueue(2, 4), "ping");
    const std::vector<SequenceElement> pong = elementsWithEndMarker("pong");
    EXPECT_TRUE(communication.transmitData(0, pong, 0, 3));
    EXPECT_EQ(line1.readText(4), "pong");

    communication.keyboardConsoleOn = true;
    communication.stopCommunication();
    EXPECT_TRUE(communication.communicationStopped());
    EXPECT_TRUE(line1.waitForSlaveClosed());
    EXPECT_EQ(communication.channel1()->channelStatus(), ChannelStatus::Closed);
    EXPECT_EQ(communication.rxQueueStatus(), 0);
    EXPECT_TRUE(communication.keyboardConsoleSaved);
    EXPECT_EQ(window.repeatResets, 1);
    EXPECT_EQ(window.refreshes, 2);
}

TEST_F(StartAndStop, monitoringRunsBothChannelsOnQueues1And2WithHeadersOfOneWidth)
{
    settings.CommType = 1;
    settings.ChannelAliasA = QStringLiteral("Master");
    start();

    EXPECT_EQ(communication.channel1()->queueID(), 1);
    EXPECT_EQ(communication.channel2()->queueID(), 2);
    EXPECT_EQ(communication.channelDisplayName2, QStringLiteral("COM16"));
    ASSERT_EQ(display.headers.size(), 1u);
    EXPECT_EQ(
        display.headers[0], QStringList({ QStringLiteral("[Master] - "), QStringLiteral(" [COM16] - ") }));
    EXPECT_FALSE(communication.proxyOnChannel1);
    EXPECT_FALSE(communication.proxyOnChannel2);

    line1.write("to the device");
    line2.write("answer");
    std::vector<RxRecord> records;
    ASSERT_TRUE(collectRecords(records, [](const std::vector<RxRecord> &all) {
        return dataText(all, 1).size() >= 13 && dataText(all, 2).size() >= 6;
    }));
    EXPECT_EQ(dataText(records, 1), "to the device");
    EXPECT_EQ(dataText(records, 2), "answer");

    communication.stopCommunication();
    EXPECT_TRUE(line1.waitForSlaveClosed());
    EXPECT_TRUE(line2.waitForSlaveClosed());
}

TEST_F(StartAndStop, monitoringClosesChannel1AgainWhenChannel2CannotBeOpened)
{
    settings.CommType = 1;
    settings.CommChannelB = QStringLiteral("COM6");
    configure();
    communication.startCommunication();

    EXPECT_TRUE(communication.communicationStopped());
    EXPECT_EQ(communication.channel1()->channelStatus(), ChannelStatus::Closed);
    EXPECT_TRUE(line1.waitForSlaveClosed());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
        QStringLiteral("The communication port COM6 could not be opened. Device not available. COM6 is the "
                       "device file /dev/tessaline-none."));
    EXPECT_EQ(boxes.shown[0].icon, MsgBoxIcon::critical);
    EXPECT_EQ(boxes.shown[0].helpTopic, 0);
    EXPECT_TRUE(clock.waits.empty());
    EXPECT_EQ(window.refreshes, 1);
}

TEST_F(StartAndStop, theOutsideDriverOptionLeavesThePortsClosed)
{
    ProgramSettings::expertExternalProcessMode = true;
    configure();
    communication.startCommunication();

    EXPECT_TRUE(communication.communicationStopped());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(
        boxes.shown[0].text.startsWith(QStringLiteral("Could not start external high priority process.")));
    EXPECT_EQ(communication.channel1()->channelStatus(), ChannelStatus::Closed);

    // The port is free: the run without the option opens it.
    ProgramSettings::expertExternalProcessMode = false;
    start();
    communication.stopCommunication();
}

TEST_F(StartAndStop, theBitTimeFollowsTheProjectNotWhatTheChannelHeld)
{
    // The channel still holds a text without a baud rate from before.
    communication.channel1()->setChannelSettings(QStringLiteral("COM5:NONE,EVEN,8,1"));
    settings.CommSpeed = 19200;
    communication.startCommunication();
    ASSERT_FALSE(communication.communicationStopped());
    EXPECT_EQ(communication.bitTime, 521);
    communication.stopCommunication();

    // Without line parameters there is no bit time.
    settings.CommSpeed = 0;
    start();
    EXPECT_EQ(communication.bitTime, 0);
    communication.stopCommunication();
}

} // namespace

// A port whose device the system does not find: the box names the device file the COM number
// stands for, or that it stands for none.
TEST_F(StartAndStop, aPortWithoutDeviceIsToldWithItsDeviceFile)
{
    const QString map = QString::fromStdString(configHome()) + QStringLiteral("/Tessaline/ports.conf");
    const struct
    {
        const char *channel;
        QString told;
    } cases[] = {
        { "COM6", QStringLiteral("Device not available. COM6 is the device file /dev/tessaline-none.") },
        { "COM200",
            QStringLiteral("Device not available. COM200 stands for no device: a line COM200=/dev/... in %1 "
                           "names one.")
                .arg(map) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.channel);
        settings.CommChannelA = QString::fromLatin1(c.channel);
        configure();
        communication.startCommunication();
        EXPECT_TRUE(communication.communicationStopped());
        EXPECT_EQ(boxes.takeTexts(),
            QStringList {
                QStringLiteral("The communication port %1 could not be opened. ").arg(c.channel) + c.told });
    }
}

// A port map that is there but not read may point any COM number elsewhere than the built-in
// device: no COM port opens, and each Start says why in its one box, however many COM ports it
// would open.
TEST_F(StartAndStop, aPortMapThatIsNotReadKeepsTheComPortsClosedAndIsSaidAtEachStart)
{
    const QString map = QString::fromStdString(configHome()) + QStringLiteral("/Tessaline/ports.conf");
    const QString unread
        = QStringLiteral("The port map %1 is not a regular file and is not read. It may name "
                         "another device for COM5, so no COM port is opened until the port "
                         "map can be read or is removed.")
              .arg(map);
    ASSERT_TRUE(QFile::remove(map));
    ASSERT_EQ(mkfifo(map.toLocal8Bit().constData(), 0600), 0);

    for (const int mode : { 0, 1, 1 }) {
        SCOPED_TRACE(mode);
        settings.CommType = mode;
        configure();
        communication.startCommunication();
        EXPECT_TRUE(communication.communicationStopped());
        EXPECT_EQ(communication.channel1()->channelStatus(), ChannelStatus::Error);
        EXPECT_EQ(communication.channel2()->channelStatus(), ChannelStatus::Closed);
        EXPECT_EQ(boxes.takeTexts(),
            QStringList { QStringLiteral("The communication port COM5 could not be opened. ") + unread });
    }

    // Read again, the map opens its ports.
    ASSERT_TRUE(QFile::remove(map));
    writePortMap({ "COM5=" + line1.slavePath(), "COM16=" + line2.slavePath() });
    start();
    EXPECT_TRUE(boxes.shown.empty());
    communication.stopCommunication();
}
