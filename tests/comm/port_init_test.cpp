// Opening one channel for a run: queue numbers, modem watching and the initial RTS and DTR by
// flow control, shown on a recording channel of the fake outside driver where a pseudo-terminal
// has no modem lines; the error box of a channel that cannot be opened.

#include "platform/fakes/FakeInternalErrorReporter.h"
#include "sequence/InternalError.h"
#include "tests/comm/engine_test_support.h"

using namespace tess::test;

namespace {

class PortInit : public EngineTest
{
protected:
    PortInit()
    {
        settings.CommChannelA = QStringLiteral("COM5");
        settings.CommChannelB = QStringLiteral("SERVER:5000");
        ProgramSettings::expertExternalProcessMode = true;
    }

    // Attaches the fake driver and opens channel index as a start would; its calls.
    QStringList init(int32_t channelIndex, bool waitForProxy = false)
    {
        if (!communication.externalDriverAttached) {
            EXPECT_TRUE(communication.attachExternalDriver());
        }
        script.calls.clear();
        opened = communication.CommunicationPortInit(channelIndex, waitForProxy);
        return script.calls;
    }
    ScopedFakeDriver fake { script };
    bool opened = false;
};

TEST_F(PortInit, queueWatchingAndLinesFollowModeAndFlowControl)
{
    const QString line = QStringLiteral("channel 1 settings COM5:9600,NONE,8,1,%1,63");
    struct Case
    {
        int32_t mode;
        int32_t flow;
        QStringList calls;
    };
    const Case cases[] = {
        { 0, 0,
            { "channel 1 queue 2", "channel 1 watch 0", line.arg("OFF"), "channel 1 open",
                "channel 1 rts 1 dtr 1" } },
        // RTS/CTS: the driver owns RTS.
        { 0, 2, { "channel 1 queue 2", "channel 1 watch 0", line.arg("RTSCTS"), "channel 1 open" } },
        { 0, 6,
            { "channel 1 queue 2", "channel 1 watch 0", line.arg("RTSSEND"), "channel 1 open",
                "channel 1 rts 1 dtr 1" } },
        // Manual: the user's last choice again, then the lines as they are now.
        { 0, 1,
            { "channel 1 queue 2", "channel 1 watch 1", line.arg("OFF"), "channel 1 open",
                "channel 1 rts 1 dtr 0", "channel 1 read lines" } },
        { 1, 1,
            { "channel 1 queue 1", "channel 1 watch 0", line.arg("OFF"), "channel 1 open",
                "channel 1 rts 1 dtr 0", "channel 1 read lines" } },
    };
    script.storedRts = true;
    script.handshakeLines[0] = true; // CTS
    script.handshakeLines[2] = true; // DCD
    for (const Case &c : cases) {
        settings.CommType = c.mode;
        settings.CommFlowControl = c.flow;
        communication.statusWord = 0x0001;
        clock.waits.clear();

        EXPECT_EQ(init(0), c.calls) << c.mode << " " << c.flow;
        EXPECT_TRUE(opened);
        if (c.flow == 1) {
            EXPECT_EQ(communication.statusWord, 0x0001 | 0x200 | 0x800);
            EXPECT_EQ(clock.waits, std::vector<double> { 100.0 });
        } else {
            EXPECT_EQ(communication.statusWord, 0x0001);
            EXPECT_TRUE(clock.waits.empty());
        }
    }
}

TEST_F(PortInit, aChannelWaitingForItsProxyGetsItsSettingsButStaysClosed)
{
    settings.CommType = 1;
    EXPECT_EQ(init(1, true),
        QStringList({ "channel 2 queue 2", "channel 2 watch 0", "channel 2 settings SERVER:5000" }));
    EXPECT_TRUE(opened);
    EXPECT_EQ(communication.externalChannel2->channelStatus(), ChannelStatus::Closed);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(PortInit, aChannelThatDoesNotOpenIsReportedInABox)
{
    script.failOpen[0] = true;
    init(0);
    EXPECT_FALSE(opened);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
        QStringLiteral("The communication port COM5 could not be opened. Device not available."));
    EXPECT_EQ(communication.startErrorText, boxes.shown[0].text);
}

// The channel keeps its previous text when the new one is refused; the box names the port the
// project asks for.
TEST_F(PortInit, illegalSettingsNameTheConfiguredPort)
{
    ProgramSettings::expertExternalProcessMode = false;
    configure();
    settings.CommChannelA = QStringLiteral("COM0");

    EXPECT_FALSE(communication.CommunicationPortInit(0, false));
    EXPECT_EQ(communication.channel1()->channelStatus(), ChannelStatus::IllegalSettings);
    EXPECT_EQ(communication.channel1()->channelName(), QStringLiteral("COM5"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
        QStringLiteral("The communication port COM0 could not be opened. Illegal settings for a local serial "
                       "port (COM). Valid ports are COM1 to COM256."));
    EXPECT_EQ(boxes.shown[0].icon, MsgBoxIcon::critical);

    // A valid port with wrong line parameters: the box names the parameters, not the ports.
    boxes.shown.clear();
    settings.CommChannelA = QStringLiteral("COM200:-9600,N,8,1");
    EXPECT_FALSE(communication.CommunicationPortInit(0, false));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
        QStringLiteral(
            "The communication port COM200 could not be opened. Illegal settings for a local serial "
            "port (COM) \"COM200:-9600,N,8,1\": the baud rate \"-9600\" is not a whole number "
            "above 0."));
}

TEST_F(PortInit, aChannelIndexOtherThanZeroOrOneIsAnInternalError)
{
    FakeInternalErrorReporter reporter;
    ScopedInstall<InternalErrorReporter> installed(reporter);
    EXPECT_THROW(communication.CommunicationPortInit(2, false), InternalErrorException);
    EXPECT_THROW(communication.CommunicationPortClose(-1), InternalErrorException);
    ASSERT_EQ(reporter.reports.size(), 2u);
    EXPECT_TRUE(reporter.reports[0].contains(QStringLiteral("CommunicationPortInit: Illegal channel no.")));
    EXPECT_TRUE(reporter.reports[1].contains(QStringLiteral("CommunicationPortClose: Illegal channel no.")));
    EXPECT_TRUE(reporter.reports[1].contains(QStringLiteral("in module MdCommunication")));
}

} // namespace
