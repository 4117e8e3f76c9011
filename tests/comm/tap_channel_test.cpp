// TAP and WTP channels through libcorvalib.so on the simulated D2XX library.

#include "binding/modDLLSupport.h"
#include "comm/ClCommChannel.h"
#include "platform/ProgramInfo.h"
#include "tests/comm/channel_test_support.h"
#include "tests/common/scoped_core_library.h"
#include "tests/common/test_environment.h"
#include "tests/sim/sim_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tess::test;

namespace {

class TapChannelObject : public ::testing::Test
{
protected:
    // First, so that it outlives the channels of the test, which close through it.
    ScopedCoreLibrary coreLibrary;

    void SetUp() override
    {
        // The last argument makes it overwrite an existing value. The environment belongs to the
        // whole process, so this also undoes the missing library that another case sets.
        setenv("TESSALINE_D2XX_LIBRARY", (binaryDir() + "/libftd2xx_sim.so").c_str(), 1);
        simFtReset();
        ASSERT_TRUE(coreLibrary.start()) << modDLLSupport::coreLibraryErrorText.toStdString();
    }

    // Queue number and settings are given before opening. A failed ASSERT leaves only this helper,
    // and the calling test carries on.
    static void open(ClCommChannel &channel, const char *settings, int16_t queueNumber)
    {
        channel.setQueueID(queueNumber);
        channel.setChannelSettings(QString::fromLatin1(settings));
        channel.openChannel();
        ASSERT_EQ(channel.channelStatus(), ChannelStatus::Open) << channel.channelLastError().toStdString();
    }

    ClCommChannel channel1;
    ClCommChannel channel2;
};

TEST_F(TapChannelObject, opensListensAndCloses)
{
    const int tapA = simFtAddDevice("Dual RS232 A", "FT01A");
    open(channel1, "TAP0:19200,EVEN,7,1", 1);
    // Waits for the event mask as well as the open flag, so that text is injected only once the
    // monitor is listening for it.
    ASSERT_TRUE(
        waitUntil([&] { return sim::deviceState(tapA).open == 1 && sim::deviceState(tapA).eventMask != 0; }));
    EXPECT_EQ(sim::deviceState(tapA).baud, 19200u);
    // A TAP channel only listens: it is open, yet never ready to send, and a transmission is
    // refused.
    EXPECT_FALSE(channel1.readyForTransmission());
    EXPECT_FALSE(transmitText(channel1, "x"));

    sim::injectText(tapA, "monitored");
    EXPECT_EQ(receiveOnQueue(1, 9), "monitored");

    channel1.closeChannel();
    EXPECT_EQ(channel1.channelStatus(), ChannelStatus::Closed);
    // Checked without waiting, so the device has to be released by the time closeChannel returns.
    EXPECT_EQ(sim::deviceState(tapA).open, 0);
}

TEST_F(TapChannelObject, bothSidesOfAnAccessoryOpenAndCloseOnce)
{
    const int accessory = simFtAddAccessory("FT245R USB FIFO", "KT000001");
    open(channel1, "WTP0", 1);
    open(channel2, "WTP1", 2);
    ASSERT_TRUE(waitUntil([&] { return sim::deviceState(accessory).acquiring == 1; }));
    // Both channels read the same accessory, which must be opened once and shared rather than
    // opened again by the second channel.
    EXPECT_EQ(sim::deviceState(accessory).opens, 1);

    // Side 0 has to arrive on queue 1 and side 1 on queue 2, so swapped sides would fail the
    // condition below.
    simFtAccessoryData(accessory, 0, 'T', 0);
    simFtAccessoryData(accessory, 1, 'R', 0);
    std::vector<RxRecord> records;
    EXPECT_TRUE(collectRecords(
        records, [](const auto &all) { return dataText(all, 1) == "T" && dataText(all, 2) == "R"; }));

    channel1.closeChannel();
    EXPECT_EQ(channel1.channelStatus(), ChannelStatus::Closed);
    // Closing the first channel already releases the shared device while the second still counts
    // as open; closing the second must then still end in Closed.
    EXPECT_EQ(sim::deviceState(accessory).open, 0);
    channel2.closeChannel();
    EXPECT_EQ(channel2.channelStatus(), ChannelStatus::Closed);
}

TEST_F(TapChannelObject, aMissingDeviceOrDriverIsWorded)
{
    // No device was added, so TAP4 has nothing to find. The steps are written out because the open
    // helper insists on success.
    channel1.setQueueID(1);
    channel1.setChannelSettings(QStringLiteral("TAP4"));
    channel1.openChannel();
    EXPECT_EQ(channel1.channelStatus(), ChannelStatus::Error);
    EXPECT_FALSE(channel1.IsOpen());
    EXPECT_EQ(channel1.channelLastError(), QStringLiteral("TAP device error #2 - Device not found"));
}

TEST_F(TapChannelObject, withoutTheD2xxLibraryTheDriversAreNamed)
{
    // Replaces the path from SetUp after the core library has started, so the driver library must
    // be looked up no earlier than when the channel opens.
    setenv("TESSALINE_D2XX_LIBRARY", (binaryDir() + "/libftd2xx_missing.so").c_str(), 1);
    channel1.setQueueID(1);
    channel1.setChannelSettings(QStringLiteral("WTP0"));
    channel1.openChannel();
    EXPECT_EQ(channel1.channelStatus(), ChannelStatus::Error);
    EXPECT_EQ(channel1.channelLastError(),
        QStringLiteral("WTP device drivers (FTDI) not installed. Please see 'Download' on ")
            + QLatin1String(ProgramInfo::productWebAddress));
}

} // namespace
