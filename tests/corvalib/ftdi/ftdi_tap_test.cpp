// FTDI monitoring taps through libcorvalib.so's exports, on the simulated D2XX library.

#include "tests/corvalib/ftdi/sim_ftdi_test.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <thread>

using tess::test::dataText;
using tess::test::isChannelLost;
using tess::test::onQueue;
using tess::test::RxRecord;
using tess::test::waitUntil;

namespace {

constexpr int32_t programPriority = 14;

// Fixture with two simulated devices, one for each side of a monitored line. Records read from the
// library gather in the base class's records, so conditions passed to collectUntil see everything
// received so far in the test, not just the newest record.
class FtdiTap : public tess::test::SimFtdiTest
{
protected:
    void SetUp() override
    {
        simFtReset();
        tapA = simFtAddDevice("Dual RS232 A", "FT01A");
        tapB = simFtAddDevice("Dual RS232 B", "FT01B");
    }

    // Returns once the worker listens (it purges the device first, so earlier bytes would be lost).
    int32_t start(int device, int channel, int32_t baud = 9600, int32_t parity = 0, int32_t stopBits = 0,
        int32_t dataBits = 8, int32_t errorChar = 0)
    {
        const int32_t result = lib.initFtdiMonitor(
            device, channel, programPriority, baud, parity, stopBits, dataBits, errorChar);
        // Failed starts have no worker to wait for; tests that expect an error get its code back
        // at once.
        if (result == 0) {
            EXPECT_TRUE(waitUntil([&] { return listening(device); }));
        }
        return result;
    }

    static bool listening(int device)
    {
        // Mask 7 joins the D2XX events for received characters (1), modem status (2) and line
        // status (4). An open device alone is not enough, since the worker sets the mask after the
        // open.
        const SimFtDeviceState state = sim::deviceState(device);
        return state.open == 1 && state.eventMask == 7;
    }

    int tapA = -1;
    int tapB = -1;
};

TEST_F(FtdiTap, bothLineSidesArriveOnTheirQueuesWithTimeStampsAndStatusBits)
{
    ASSERT_EQ(start(tapA, 1), 0);
    ASSERT_EQ(start(tapB, 2), 0);
    // Both workers are held while the bytes go in, so each finds its whole text at once; without
    // this a text could be spread over several records and the size checks below would fail.
    holdWorker(tapA);
    holdWorker(tapB);
    sim::injectText(tapA, "hello", 0x04);
    sim::injectText(tapB, "world");
    simFtHoldStatus(tapA, 0);
    simFtHoldStatus(tapB, 0);

    ASSERT_TRUE(
        collectUntil([](const auto &r) { return dataText(r, 1) == "hello" && dataText(r, 2) == "world"; }));
    const auto side1 = onQueue(records, 1);
    const auto side2 = onQueue(records, 2);
    ASSERT_EQ(side1.size(), 1u);
    ASSERT_EQ(side2.size(), 1u);
    // The line status given with the bytes shows up in the record of its own side and not in the
    // other's.
    EXPECT_EQ(side1[0].status, 0x0004);
    EXPECT_EQ(side2[0].status, 0);

    CorvalibSystemTime now {};
    lib.getHiresTime(&now);
    for (const RxRecord &record : records) {
        EXPECT_EQ(record.year, now.year);
        EXPECT_EQ(record.day, now.day);
        // Compared as milliseconds since midnight with 5 seconds of tolerance, as the records were
        // stamped a little before this reading of the clock.
        const int64_t nowMs = ((now.hour * 60 + now.minute) * 60 + now.second) * 1000LL + now.milliseconds;
        EXPECT_NEAR(static_cast<double>(record.millisecondsOfDay()), static_cast<double>(nowMs), 5000.0);
    }

    EXPECT_EQ(lib.closeFtdiMonitor(1), 0);
    EXPECT_EQ(lib.closeFtdiMonitor(2), 0);
    EXPECT_EQ(sim::deviceState(tapA).open, 0);
    EXPECT_EQ(sim::deviceState(tapB).open, 0);
}

// One start request in the caller's codes, followed by the values the device must end up with.
struct LineCase
{
    int32_t baud, parity, stopBits, dataBits, errorChar;
    uint32_t inTransferSize;
    uint8_t parityCode, stopCode, replaceErrors;
};

TEST_F(FtdiTap, deviceIsConfiguredForTheMonitoredLineAndRestoredAtClose)
{
    // The transfer sizes in these rows come to 64 bytes per full 8192 baud: 115200 / 8192 is
    // 14.06, so 14 * 64 = 896, while 16383 is one short of a second step and stays at 64. Parity 5
    // and stop bits 3 fall back to code 0. Error replacement is on for characters 63 and 127 and
    // off for 0, 128 and 200.
    const LineCase cases[] = {
        { 9600, 2, 2, 7, 63, 64, 2, 2, 1 },
        { 19200, 0, 0, 8, 0, 128, 0, 0, 0 },
        { 115200, 5, 3, 8, 200, 896, 0, 0, 0 },
        { 921600, 4, 1, 5, 127, 7168, 4, 1, 1 },
        { 16383, 1, 0, 8, 128, 64, 1, 0, 0 },
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.baud);
        ASSERT_EQ(start(tapA, 3, c.baud, c.parity, c.stopBits, c.dataBits, c.errorChar), 0);
        const SimFtDeviceState open = sim::deviceState(tapA);
        EXPECT_EQ(open.baud, static_cast<uint32_t>(c.baud));
        EXPECT_EQ(open.inTransferSize, c.inTransferSize);
        EXPECT_EQ(open.wordLength, c.dataBits);
        EXPECT_EQ(open.parity, c.parityCode);
        EXPECT_EQ(open.stopBits, c.stopCode);
        // The character is written even where replacement stays off: the row with 200 stores 200
        // but leaves the enable flag at 0.
        EXPECT_EQ(open.errorChar, static_cast<uint8_t>(c.errorChar));
        EXPECT_EQ(open.errorCharEnabled, c.replaceErrors);
        EXPECT_EQ(open.latency, 1);
        EXPECT_EQ(open.readTimeout, 10000u);

        EXPECT_EQ(lib.closeFtdiMonitor(3), 0);
        // The device must be left with latency 16 and a transfer size of 4096 again, so the
        // settings of the monitor do not reach the next program that opens it.
        const SimFtDeviceState closed = sim::deviceState(tapA);
        EXPECT_EQ(closed.open, 0);
        EXPECT_EQ(closed.latency, 16);
        EXPECT_EQ(closed.inTransferSize, 4096u);
    }
}

TEST_F(FtdiTap, badChannelIsRefusedWithoutTouchingAnyDevice)
{
    // 0x8000 is positive as an int32_t but would turn negative if cut to 16 bits, so the range has
    // to be checked on the full value.
    for (int32_t channel : { 11, -1, 0x8000 }) {
        EXPECT_EQ(start(tapA, channel), -1) << channel;
        EXPECT_EQ(lib.closeFtdiMonitor(channel), 1) << channel;
    }
    EXPECT_TRUE(sim::callLog().empty());
}

TEST_F(FtdiTap, closingAChannelWithoutWorkerReportsOne)
{
    EXPECT_EQ(lib.closeFtdiMonitor(4), 1);
}

TEST_F(FtdiTap, openOrConfigurationFailureIsReturnedAndLeavesTheDeviceClosed)
{
    struct FailureCase
    {
        const char *function;
        uint32_t status;
    };
    // The calls fail at different depths of the start. Once FT_Open has succeeded, a later failure
    // has to close the handle again, and the caller gets the D2XX status unchanged.
    for (const FailureCase &c : { FailureCase { "FT_Open", 2 }, FailureCase { "FT_GetLatencyTimer", 4 },
             FailureCase { "FT_SetBaudRate", 7 }, FailureCase { "FT_SetTimeouts", 4 } }) {
        SCOPED_TRACE(c.function);
        simFtFailNext(c.function, c.status, 1);
        EXPECT_EQ(start(tapA, 1), static_cast<int32_t>(c.status));
        EXPECT_EQ(sim::deviceState(tapA).open, 0);
        // The failed start must not leave a worker on the channel, so there is nothing to close.
        EXPECT_EQ(lib.closeFtdiMonitor(1), 1);
    }
    EXPECT_EQ(start(7, 1), 2) << "no device with that number";
    EXPECT_FALSE(lib.read().has_value());
}

TEST_F(FtdiTap, aLargeBlockIsSplitIntoRecordsOfAtMost8192WordsWithOneTimeStamp)
{
    ASSERT_EQ(start(tapA, 1), 0);
    std::vector<uint8_t> block(20000);
    // The factor 7 is odd, so the bytes run through all 256 values before they repeat; a lost or
    // swapped piece would show in the comparison at the end.
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(i * 7);
    holdWorker(tapA);
    simFtInjectBytes(tapA, block.data(), static_cast<uint32_t>(block.size()), 0x08);
    simFtHoldStatus(tapA, 0);

    ASSERT_TRUE(collectUntil([](const auto &r) { return dataText(r, 1).size() >= 20000; }));
    const auto side = onQueue(records, 1);
    // 20000 bytes split into 8192 + 8192 + 3616. The line status belongs to the block as a whole
    // and is reported with the first record only, so it is not counted three times.
    ASSERT_EQ(side.size(), 3u);
    EXPECT_EQ(side[0].data.size(), 8192u);
    EXPECT_EQ(side[1].data.size(), 8192u);
    EXPECT_EQ(side[2].data.size(), 3616u);
    EXPECT_EQ(side[0].status, 0x0008);
    EXPECT_EQ(side[1].status, 0);
    EXPECT_EQ(side[2].status, 0);
    for (const RxRecord &record : side)
        EXPECT_EQ(record.millisecondsOfDay(), side[0].millisecondsOfDay());
    EXPECT_EQ(dataText(records, 1), std::string(block.begin(), block.end()));
}

TEST_F(FtdiTap, aLineStatusChangeAlonePushesRecordsWithoutDataAndSilenceNone)
{
    ASSERT_EQ(start(tapA, 1), 0);
    holdWorker(tapA);
    simFtInjectBytes(tapA, nullptr, 0, 0x02);
    simFtHoldStatus(tapA, 0);

    // The overrun shows once; the next pass finds it gone, which is a change as well.
    ASSERT_TRUE(collectUntil([](const auto &r) { return r.size() >= 2; }));
    // This wait is meant to time out: with the line silent and its status steady, no third record
    // may arrive within 300 ms.
    EXPECT_FALSE(collectUntil([](const auto &r) { return r.size() > 2; }, std::chrono::milliseconds(300)));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].channel, 1);
    EXPECT_EQ(records[0].status, 0x0002);
    EXPECT_TRUE(records[0].data.empty());
    EXPECT_EQ(records[1].status, 0);
    EXPECT_TRUE(records[1].data.empty());
}

TEST_F(FtdiTap, shortReadsQueueOnlyTheBytesRead)
{
    ASSERT_EQ(start(tapA, 1), 0);
    simFtLimitRead(tapA, 4);
    sim::injectText(tapA, "0123456789");
    // With four bytes per read, ten bytes need at least three reads. Queueing the length asked for
    // instead of the length read would add bytes that were never received.
    ASSERT_TRUE(collectUntil([](const auto &r) { return dataText(r, 1).size() >= 10; }));
    EXPECT_EQ(dataText(records, 1), "0123456789");
}

TEST_F(FtdiTap, unpluggingReportsTheLossOncePerSecondAndReplugResumesTheData)
{
    ASSERT_EQ(start(tapB, 2), 0);
    simFtUnplug(tapB);
    // Two records prove that the loss is repeated while the device is away, not just reported at
    // the moment of unplugging.
    ASSERT_TRUE(collectUntil([](const auto &r) { return onQueue(r, 2).size() >= 2; }));
    for (const RxRecord &record : records)
        EXPECT_TRUE(isChannelLost(record));

    simFtReplug(tapB);
    // Bytes injected before the worker has reopened the device and listens again could be purged,
    // so the text goes in only after that.
    ASSERT_TRUE(waitUntil([&] { return listening(tapB); }));
    sim::injectText(tapB, "back");
    ASSERT_TRUE(collectUntil([](const auto &r) { return dataText(r, 2) == "back"; }));
    const auto firstData
        = std::find_if(records.begin(), records.end(), [](const auto &r) { return !r.data.empty(); });
    // Further losses may have been queued before the device was found again; up to the first data
    // nothing but losses is allowed.
    for (auto it = records.begin(); it != firstData; ++it)
        EXPECT_TRUE(isChannelLost(*it));
    EXPECT_EQ(lib.closeFtdiMonitor(2), 0);
}

TEST_F(FtdiTap, aWorkerThatFailsToStartReportsTheChannelLostAndRecovers)
{
    simFtFailNext("FT_SetEventNotification", 4, 1);
    // The start itself succeeds, because event notification is set up by the worker and its
    // failure comes too late for the return value. The queue is how the caller learns of it.
    ASSERT_EQ(lib.initFtdiMonitor(tapA, 1, programPriority, 9600, 0, 0, 8, 0), 0);
    ASSERT_TRUE(collectUntil([](const auto &r) { return !r.empty(); }));
    EXPECT_TRUE(isChannelLost(records[0]));
    EXPECT_EQ(records[0].channel, 1);

    // The second open shows that recovery went through a fresh open of the device and did not go
    // on with the first handle.
    ASSERT_TRUE(waitUntil([&] { return sim::deviceState(tapA).opens == 2 && listening(tapA); }));
    sim::injectText(tapA, "ok");
    ASSERT_TRUE(collectUntil([](const auto &r) { return dataText(r, 1) == "ok"; }));
}

TEST_F(FtdiTap, aSecondInitOnARunningChannelClosesTheFirstBeforeReopening)
{
    ASSERT_EQ(start(tapA, 1), 0);
    // Without this the FT_Open of the first start would be found below and compared with the
    // close.
    simFtClearCallLog();
    ASSERT_EQ(start(tapA, 1), 0);
    const auto log = sim::callLog();
    const auto close = std::find(log.begin(), log.end(), "0:FT_Close");
    const auto reopen = std::find(log.begin(), log.end(), "FT_Open 0");
    ASSERT_NE(close, log.end());
    EXPECT_LT(close, reopen);
    // Also proves that the reopen took place: a missing FT_Open would give the end of the log,
    // which comes after the close too.
    EXPECT_EQ(sim::deviceState(tapA).opens, 2);

    sim::injectText(tapA, "still");
    ASSERT_TRUE(collectUntil([](const auto &r) { return dataText(r, 1) == "still"; }));
}

TEST_F(FtdiTap, aStuckWorkerIsAbandonedAfterTheStopLimitAndClosesItsDeviceLater)
{
    ASSERT_EQ(start(tapA, 1), 0);
    holdWorker(tapA);
    // The held worker cannot answer the stop, so the close gives up on it and returns 1. The next
    // close returns 1 as well, now because the channel has no worker left to stop.
    EXPECT_EQ(lib.closeFtdiMonitor(1), 1);
    EXPECT_EQ(sim::deviceState(tapA).open, 1) << "the device belongs to the worker until it ends";
    EXPECT_EQ(lib.closeFtdiMonitor(1), 1);
    EXPECT_EQ(start(tapA, 1), -1) << "no second worker beside the one still running";
    EXPECT_EQ(sim::deviceState(tapA).open, 1) << "neither call took the device from the worker";
    EXPECT_EQ(sim::deviceState(tapA).opens, 1);
    simFtHoldStatus(tapA, 0);
    EXPECT_TRUE(waitUntil([&] { return sim::deviceState(tapA).open == 0; }));

    // Retried because the device is closed a little before the worker has ended; until then a
    // start can still be refused with -1.
    ASSERT_TRUE(waitUntil([&] { return start(tapA, 1) == 0; })) << "the channel is free once it ended";
    sim::injectText(tapA, "back");
    ASSERT_TRUE(collectUntil([](const auto &r) { return dataText(r, 1) == "back"; }));
}

} // namespace
