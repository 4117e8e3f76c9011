// USB HID channels through a test build of libcorvalib.so whose hidapi calls reach a fake device.

#include "binding/modDLLSupport.h"
#include "comm/ClCommChannel.h"
#include "comm/DeviceChannels.h"
#include "tests/comm/channel_test_support.h"
#include "tests/common/scoped_core_library.h"
#include "tests/common/test_environment.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tess::test;
using Report = std::vector<uint8_t>;

namespace {

// Set on the channels and passed to the receive helpers, which pick out the incoming data by this
// number.
constexpr int16_t hidQueue = 5;

// Looks up one of the fake's exports by name. Function must match the exported signature exactly,
// as the cast lets a wrong type through without an error.
template <typename Function> Function fakeExport(const char *name)
{
    return reinterpret_cast<Function>(modDLLSupport::resolveExport(name));
}

// Fixture that starts the test build of the library and steers the fake device inside it through
// exports, since the fake lives in the library and not in the test program.
class HidChannelObject : public ::testing::Test
{
protected:
    // First, so that it outlives the channels of the test, which close through it.
    ScopedCoreLibrary coreLibrary { QString::fromStdString(binaryDir() + "/channel-fake-hid") };

    void SetUp() override
    {
        // The library has to be running before its exports can be resolved. The identifiers and
        // the path given next are the ones the settings strings use to find the device.
        ASSERT_TRUE(coreLibrary.start());
        fakeExport<void (*)(int32_t, int32_t, const char *)>("fakeHidInstall")(0x4D8, 0x3F, "/dev/hidraw7");
    }

    void open(ClCommChannel &target, const char *settings)
    {
        target.setQueueID(hidQueue);
        target.setChannelSettings(QString::fromLatin1(settings));
        target.openChannel();
        ASSERT_EQ(target.channelStatus(), ChannelStatus::Open) << target.channelLastError().toStdString();
    }

    // The first byte of a report is its identifier, also when it is 0.
    static void sendInput(const Report &report)
    {
        fakeExport<void (*)(const uint8_t *, int32_t)>("fakeHidSendInput")(
            report.data(), static_cast<int32_t>(report.size()));
    }

    static void setPlugged(bool plugged)
    {
        fakeExport<void (*)(int32_t)>("fakeHidSetPlugged")(plugged ? 1 : 0);
    }
    static int32_t opens() { return fakeExport<int32_t (*)()>("fakeHidOpens")(); }

    // The next report the device got, waiting for it; empty when none came.
    static Report takeOutput()
    {
        const auto take = fakeExport<int32_t (*)(uint8_t *, int32_t)>("fakeHidTakeOutput");
        Report report(256);
        int32_t length = -1;
        // The export answers -1 while no report is there, so the poll ends on the first length of
        // 0 or more. After a timeout the length is still -1, and the resize below turns that into
        // an empty report.
        waitUntil([&] { return (length = take(report.data(), static_cast<int32_t>(report.size()))) >= 0; });
        report.resize(static_cast<std::size_t>(std::max(length, 0)));
        return report;
    }

    ClCommChannel channel;
};

TEST_F(HidChannelObject, reportsGoOutAndComeInAsBytes)
{
    open(channel, "USBHID:4D8:3F:P,0,8");
    EXPECT_TRUE(channel.readyForTransmission());
    EXPECT_TRUE(transmitText(channel, "hi"));
    // The settings ask for identifier 0 and 8 data bytes, which makes 9 bytes in all: the
    // identifier, the two letters and six zeros as padding.
    EXPECT_EQ(takeOutput(), (Report { 0, 'h', 'i', 0, 0, 0, 0, 0, 0 }));

    // Without its identifier and trailing zeros.
    sendInput({ 0, 'o', 'k', 0, 0, 0, 0, 0, 0 });
    EXPECT_EQ(receiveOnQueue(hidQueue, 2), "ok");

    channel.closeChannel();
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Closed);
}

TEST_F(HidChannelObject, withoutThePOptionEveryByteOfAReportArrives)
{
    // Finds the device by its path this time, and leaves out the P, which puts the channel into
    // data mode 1.
    open(channel, "USBHID:/dev/hidraw7:,0,4");
    EXPECT_EQ(channel.channelDataMode(), 1);
    sendInput({ 0, 'a', 'b', 0, 0 });
    // All 5 bytes arrive, the identifier and the padding included. The explicit length is needed
    // because the text begins with a zero byte, where a plain C string would end.
    EXPECT_EQ(receiveOnQueue(hidQueue, 5), std::string("\0ab\0\0", 5));
}

TEST_F(HidChannelObject, theReportIdentifierIsFixedOrTakenFromTheData)
{
    struct Case
    {
        const char *settings;
        std::string data;
        Report report;
    } cases[] = {
        { "USBHID:4D8:3F:P,5,4", "xy", { 5, 'x', 'y', 0, 0 } },
        { "USBHID:4D8:3F:PI,,4",
            "\x07"
            "abc",
            { 7, 'a', 'b', 'c', 0 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.settings);
        // A channel per case, closed before the next one opens, since a second start on a running
        // channel is refused.
        ClCommChannel device;
        open(device, c.settings);
        EXPECT_TRUE(transmitText(device, c.data));
        EXPECT_EQ(takeOutput(), c.report);
        device.closeChannel();
    }
}

TEST_F(HidChannelObject, aDeviceThatWentAwayIsReportedAndTakenBackWhenItReturns)
{
    open(channel, "USBHID:4D8:3F:P,0,8");
    setPlugged(false);
    std::vector<RxRecord> records;
    EXPECT_TRUE(collectRecords(records, [](const auto &all) { return channelLostCount(all, hidQueue) > 0; }));
    // Losing the device does not close the channel. It stays open and waits for the device to
    // return.
    EXPECT_TRUE(channel.IsOpen());

    setPlugged(true);
    // The first open counts as 1, so a count of 2 shows that the device was opened again. The
    // report is sent only after that, so that the renewed connection has to deliver it.
    ASSERT_TRUE(waitUntil([] { return opens() >= 2; }));
    sendInput({ 0, 'b', 'a', 'c', 'k', 0, 0, 0, 0 });
    EXPECT_EQ(receiveOnQueue(hidQueue, 4), "back");
}

TEST_F(HidChannelObject, aSecondStartOnARunningChannelIsRefusedWithoutDisturbingIt)
{
    open(channel, "USBHID:4D8:3F:P,0,8");
    ClCommChannel second;
    second.setQueueID(hidQueue);
    // Names the same device by path instead of by identifiers. The start is refused because a
    // channel is already running.
    second.setChannelSettings(QStringLiteral("USBHID:/dev/hidraw7:P,0,8"));
    second.openChannel();
    EXPECT_EQ(second.channelStatus(), ChannelStatus::Error);
    EXPECT_FALSE(second.IsOpen());
    EXPECT_EQ(second.channelLastError(),
        DeviceChannels::startFailureText(DeviceChannels::StartedWorker::hid, CORVALIB_START_STILL_RUNNING));

    // Checks both directions on the first channel, to show that the refused start neither stopped
    // it nor took over its queue.
    sendInput({ 0, 's', 't', 'i', 'l', 'l', 0, 0, 0 });
    EXPECT_EQ(receiveOnQueue(hidQueue, 5), "still");
    EXPECT_TRUE(transmitText(channel, "on"));
    EXPECT_EQ(takeOutput(), (Report { 0, 'o', 'n', 0, 0, 0, 0, 0, 0 }));
}

TEST_F(HidChannelObject, aDeviceThatIsNotThereDoesNotOpen)
{
    // Unplugged before the first open, so this is a failed start and not a loss during operation:
    // the channel ends in error and is not open.
    setPlugged(false);
    channel.setQueueID(hidQueue);
    channel.setChannelSettings(QStringLiteral("USBHID:4D8:3F"));
    channel.openChannel();
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Error);
    EXPECT_FALSE(channel.IsOpen());
}

} // namespace
