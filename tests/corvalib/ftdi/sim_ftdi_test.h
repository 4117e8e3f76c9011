#pragma once

#include "tests/corvalib/ftdi/sim_tap_library.h"
#include "tests/sim/sim_test_support.h"

#include <gtest/gtest.h>

namespace tess::test {

// Workers on the simulated D2XX library through the loaded libcorvalib.so, with the records they
// delivered so far. Every case ends with no worker, no simulated device and no record left,
// however it ended: once a case has abandoned a worker the library stays loaded for the rest of
// the process, and later cases would meet in it whatever this one left running.
class SimFtdiTest : public ::testing::Test
{
protected:
    void TearDown() override;

    // Makes everything injected while the device's worker is held reach it in one read.
    static void holdWorker(int device)
    {
        simFtHoldStatus(device, 1);
        ASSERT_TRUE(waitUntil([&] { return simFtHeldCalls(device) == 1; }));
    }

    bool collectUntil(const RecordPredicate &done, std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        return lib.collectUntil(records, done, limit);
    }

    SimTapLibrary lib;
    std::vector<RxRecord> records;

private:
    bool everyChannelFree();
};

// The record a worker leaves when its device is lost: the status alone, no data.
inline bool isChannelLost(const RxRecord &record)
{
    return record.status == 0x0020 && record.data.empty();
}

} // namespace tess::test
