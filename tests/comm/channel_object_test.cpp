// The channel object's own rules, without a library call.

#include "comm/ClCommChannel.h"
#include "tests/comm/channel_test_support.h"

#include <gtest/gtest.h>

using namespace tess::test;

namespace {

TEST(ChannelObject, aNewObjectIsAClosedCom1)
{
    ClCommChannel channel;
    EXPECT_EQ(channel.channelSettings(), QStringLiteral("COM1:9600,NONE,8,1"));
    EXPECT_EQ(channel.channelType(), ChannelType::Com);
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Closed);
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(channel.queueID(), 0);
    // Nothing received does not mean an empty vector: the end marker comes back alone, and the
    // single-character read gives -1.
    EXPECT_EQ(channel.readData(), std::vector<SequenceElement> { sequenceEndMarker });
    EXPECT_EQ(channel.ReadCharacter(), -1);
}

// The channels here are never opened, so the answers follow from the settings text alone.
// isNetworkSocket is expected to be the exact opposite of isDevicePort, which makes pipes and HID
// devices count as network sockets too.
TEST(ChannelObject, kindsAnswerTheirQuestions)
{
    struct Case
    {
        const char *settings;
        ChannelType type;
        bool devicePort;
        // The two USBHID rows differ only in the P flag: 1 without it, 0 with it.
        int32_t dataMode;
        bool watchesModemSignals;
        const char *shortName;
    } cases[] = {
        { "COM3", ChannelType::Com, true, 0, false, "COM3" },
        { "TAP1", ChannelType::Tap, true, 0, false, "TAP1" },
        { "WTP1", ChannelType::Wtp, true, 0, true, "WTP1" },
        { "PIPE:MyPipe", ChannelType::NamedPipe, false, 0, false, "PIPE" },
        { "USBHID:4D8:3F", ChannelType::UsbHid, false, 1, false, "USBHID" },
        { "USBHID:4D8:3F:P", ChannelType::UsbHid, false, 0, false, "USBHID" },
        { "10.0.0.1:3001", ChannelType::TcpClient, false, 0, false, "10.0.0.1" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.settings);
        ClCommChannel channel;
        channel.setChannelSettings(QString::fromLatin1(c.settings));
        EXPECT_EQ(channel.channelType(), c.type);
        EXPECT_EQ(channel.isDevicePort(), c.devicePort);
        EXPECT_EQ(channel.isNetworkSocket(), !c.devicePort);
        EXPECT_EQ(channel.channelDataMode(), c.dataMode);
        EXPECT_EQ(channel.rs232_watchModemSignals(), c.watchesModemSignals);
        EXPECT_EQ(channel.channelNameShort(), QString::fromLatin1(c.shortName));
    }
}

TEST(ChannelObject, anIllegalTextChangesNothingButTheStatus)
{
    ClCommChannel channel;
    channel.setChannelSettings(QStringLiteral("PIPE:First"));
    // Vendor 0 is what makes this text illegal; the kind, the P flag and the 9 are well formed. A
    // parser result applied field by field would show up below as a changed type or text.
    channel.setChannelSettings(QStringLiteral("USBHID:0:3F:P,9"));
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::IllegalSettings);
    EXPECT_EQ(channel.channelLastErrNum(), -1);
    EXPECT_EQ(channel.channelSettings(), QStringLiteral("PIPE:First"));
    EXPECT_EQ(channel.channelType(), ChannelType::NamedPipe);

    // A closed channel refuses to send and leaves the status alone.
    EXPECT_FALSE(transmitText(channel, "x"));
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::IllegalSettings);

    // Assigning the stored text again only clears the errors.
    channel.setChannelSettings(QStringLiteral("PIPE:First"));
    // Closed, not Open: the channel was never opened, so clearing the error brings back the state
    // it had before the illegal text.
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Closed);
    EXPECT_EQ(channel.channelLastError(), QString());
}

} // namespace
