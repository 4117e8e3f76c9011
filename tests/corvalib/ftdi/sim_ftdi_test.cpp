#include "tests/corvalib/ftdi/sim_ftdi_test.h"

#include "corvalib/ftdi/ftdi_monitor.h"
#include "corvalib/ftdi/kestro_monitor.h"

namespace tess::test {
namespace {

constexpr int32_t deviceNotFound = 2;

// A worker held in its status call would make the close wait out the stop limit and abandon it.
void releaseEveryHold()
{
    SimFtDeviceState state {};
    for (int device = 0; simFtDeviceState(device, &state) != 0; ++device)
        simFtHoldStatus(device, 0);
}

} // namespace

void SimFtdiTest::TearDown()
{
    releaseEveryHold();
    for (int channel = 0; channel < corvalib::ftdiMonitorChannelCount; ++channel)
        lib.closeFtdiMonitor(channel);
    for (int accessory = 0; accessory < corvalib::kestroAccessoryCount; ++accessory)
        lib.closeKestroMonitor(accessory);
    simFtReset();
    EXPECT_TRUE(waitUntil([&] { return everyChannelFree(); })) << "a worker of this case still runs";
    // What the workers reported up to their end, the lost devices included.
    lib.discardRecords();
}

// A worker abandoned by a close owns its channel until it has seen its stop and ended, and a
// start is refused (-1) until then. With no device left, a start on a free channel fails at the
// open instead, and starts nothing.
bool SimFtdiTest::everyChannelFree()
{
    for (int channel = 0; channel < corvalib::ftdiMonitorChannelCount; ++channel) {
        if (lib.initFtdiMonitor(0, channel, 0, 9600, 0, 0, 8, 0) != deviceNotFound)
            return false;
    }
    for (int accessory = 0; accessory < corvalib::kestroAccessoryCount; ++accessory) {
        if (lib.initKestroMonitor(accessory, 1, 2, 0, 9600, 0, 0, 8, 0, 0, 0) != deviceNotFound)
            return false;
    }
    return true;
}

} // namespace tess::test
