// The tap accessory through libcorvalib.so's exports, on the simulated D2XX library and its
// accessory responder.

#include "tests/corvalib/ftdi/sim_ftdi_test.h"

#include <algorithm>
#include <gtest/gtest.h>

using tess::test::dataText;
using tess::test::isChannelLost;
using tess::test::onQueue;
using tess::test::RxRecord;
using tess::test::waitUntil;

namespace {

constexpr int32_t programPriority = 14;
// Receive queues for the two sides of the line. Text messages about a side arrive on its number
// plus 100, as the rate detection test shows.
constexpr int dteQueue = 1;
constexpr int dceQueue = 2;

// The defaults describe a 9600 8N1 line without error replacement; a test changes only what it is
// about.
struct StartArguments
{
    int32_t baud = 9600;
    int32_t parity = 0;
    int32_t stopBits = 0;
    int32_t dataBits = 8;
    int32_t errorChar = 0;
    int32_t signalLevel = 0;
    int32_t timeMode = 0;
};

// Fixture with one simulated accessory, which watches both sides of a line through a single device
// and a single worker. Tests either call init(), to see the result of the call alone, or start(),
// to go on with a worker that is ready for data.
class KestroAccessory : public tess::test::SimFtdiTest
{
protected:
    void SetUp() override
    {
        simFtReset();
        accessory = simFtAddAccessory("FT245R USB FIFO", "KT000001");
    }

    // Uses accessory number 0; the DCE queue is passed before the DTE queue. Tests that expect a
    // failure, or a worker that has to recover first, use this instead of start().
    int32_t init(const StartArguments &a = {})
    {
        return lib.initKestroMonitor(0, dceQueue, dteQueue, programPriority, a.baud, a.parity, a.stopBits,
            a.dataBits, a.errorChar, a.signalLevel, a.timeMode);
    }

    // Returns once the worker has switched the acquisition on and listens.
    int32_t start(const StartArguments &a = {})
    {
        const int32_t result = init(a);
        if (result == 0) {
            EXPECT_TRUE(waitUntil([&] { return acquiring(); }));
        }
        return result;
    }

    // Here the event mask is 1, received characters only: line changes and errors come from the
    // accessory as data, not as modem or line status of the USB chip.
    bool acquiring() const
    {
        const SimFtDeviceState state = sim::deviceState(accessory);
        return state.open == 1 && state.acquiring == 1 && state.eventMask == 1;
    }

    // Feeds the bytes one at a time, each with the same flags, so a test can mark a single byte by
    // giving it a call of its own.
    void data(bool dce, const std::string &bytes, uint8_t flags = 0)
    {
        for (char c : bytes)
            simFtAccessoryData(accessory, dce ? 1 : 0, static_cast<uint8_t>(c), flags);
    }

    // One string per record, which keeps the record borders visible; dataText joins them and
    // serves to wait for content.
    std::vector<std::string> texts(int queue) const
    {
        std::vector<std::string> result;
        for (const RxRecord &record : onQueue(records, queue))
            result.push_back(record.text());
        return result;
    }

    int accessory = -1;
};

TEST_F(KestroAccessory, startSendsTheLineConfigurationAndSwitchesTheAcquisitionOn)
{
    struct ConfigCase
    {
        StartArguments arguments;
        const char *configurationFrame;
        const char *acquisitionFrame;
    };
    // The high digit of the last frame follows the signalLevel of the row: 0 gives 0F, 1 gives 1F
    // and 2 gives 2F.
    const ConfigCase cases[] = {
        { { 9600, 0, 0, 8, 0, 0, 0 }, "02 03 1D 01", "01 0F" }, // 9600 8N1
        { { 115200, 2, 0, 7, 63, 1, 0 }, "02 22 17 00", "01 1F" }, // 115200 7E1
        { { 128000, 1, 2, 8, 0, 2, 0 }, "02 DB 57 01",
            "01 2F" }, // 128000 8O2, parity code 5 without errorChar
    };
    for (const ConfigCase &c : cases) {
        SCOPED_TRACE(c.configurationFrame);
        ASSERT_EQ(start(c.arguments), 0);
        const std::vector<std::string> started = sim::accessoryCommands(accessory);
        const std::vector<std::string> expected
            = { "01 80", "01 00", c.configurationFrame, "08", c.acquisitionFrame };
        ASSERT_GE(started.size(), expected.size());
        // Looks for the frames as one unbroken run, so their order counts, while status polls
        // before or after them do no harm.
        EXPECT_TRUE(
            std::search(started.begin(), started.end(), expected.begin(), expected.end()) != started.end());
        EXPECT_EQ(sim::deviceState(accessory).readTimeout, 2000u);

        // The close is needed before the next row: a start on a running accessory would return 0
        // and change nothing.
        EXPECT_EQ(lib.closeKestroMonitor(0), 0);
        EXPECT_EQ(sim::accessoryCommands(accessory).back(), "01 00") << "acquisition off before closing";
        EXPECT_EQ(sim::deviceState(accessory).open, 0);
    }
}

TEST_F(KestroAccessory, bothSidesArriveOnTheirQueuesWithConsecutiveBytesOfOneSideInOneRecord)
{
    ASSERT_EQ(start(), 0);
    // With the worker held, the three pieces wait together and are read in one go. The change of
    // side is then the one thing that can split the DCE bytes.
    holdWorker(accessory);
    data(true, "abc");
    data(false, "x");
    data(true, "yz");
    simFtHoldStatus(accessory, 0);

    ASSERT_TRUE(collectUntil(
        [](const auto &r) { return dataText(r, dceQueue) == "abcyz" && dataText(r, dteQueue) == "x"; }));
    // "x" from the other side ends the record "abc", so "yz" begins a new one; joined into "abcyz"
    // the order between the two sides would be lost.
    EXPECT_EQ(texts(dceQueue), (std::vector<std::string> { "abc", "yz" }));
    EXPECT_EQ(texts(dteQueue), (std::vector<std::string> { "x" }));
    for (const RxRecord &record : onQueue(records, dceQueue))
        EXPECT_EQ(record.status, 0);
    EXPECT_EQ(lib.closeKestroMonitor(0), 0);
}

TEST_F(KestroAccessory, aByteWithAnErrorEndsItsRecordWithTheErrorBit)
{
    struct FlagCase
    {
        uint8_t flag;
        uint16_t statusBit;
        const char *lastByte;
    };
    StartArguments arguments;
    // Only the flag 0x40 replaces the byte by this character: "ab" is reported as "a?". With 0x80
    // and 0x20 the byte stays "b" and just the status bit tells of the error.
    arguments.errorChar = '?';
    ASSERT_EQ(start(arguments), 0);
    for (const FlagCase &c :
        { FlagCase { 0x40, 0x0004, "?" }, FlagCase { 0x80, 0x0008, "b" }, FlagCase { 0x20, 0x0010, "b" } }) {
        SCOPED_TRACE(c.statusBit);
        // Records pile up over the cases; without clearing, the wait for three bytes would be met
        // by those of the previous case.
        records.clear();
        holdWorker(accessory);
        data(true, "a");
        data(true, "b", c.flag);
        data(true, "c");
        simFtHoldStatus(accessory, 0);
        ASSERT_TRUE(collectUntil([](const auto &r) { return dataText(r, dceQueue).size() == 3; }));
        const auto side = onQueue(records, dceQueue);
        // The marked byte closes its record, so the status bit always concerns the last byte: "ab"
        // with the error, then "c" with status 0.
        ASSERT_EQ(side.size(), 2u);
        EXPECT_EQ(side[0].text(), std::string("a") + c.lastByte);
        EXPECT_EQ(side[0].status, c.statusBit);
        EXPECT_EQ(side[1].text(), "c");
        EXPECT_EQ(side[1].status, 0);
    }
}

TEST_F(KestroAccessory, lineChangesGiveRecordsWithoutDataAndMarkLaterData)
{
    ASSERT_EQ(start(), 0);
    simFtAccessoryLines(accessory, 0, 0x01); // CTS on
    ASSERT_TRUE(collectUntil([](const auto &r) { return !onQueue(r, dceQueue).empty(); }));
    // The DCE mask is repeated, so CTS stays on and just the DTE side changes; that is why the DCE
    // queue gets no record for this step.
    simFtAccessoryLines(accessory, 0x03, 0x01); // RTS and DTR on
    ASSERT_TRUE(collectUntil([](const auto &r) { return !onQueue(r, dteQueue).empty(); }));
    data(true, "d");
    ASSERT_TRUE(collectUntil([](const auto &r) { return dataText(r, dceQueue) == "d"; }));

    const auto dce = onQueue(records, dceQueue);
    const auto dte = onQueue(records, dteQueue);
    ASSERT_EQ(dce.size(), 2u);
    ASSERT_EQ(dte.size(), 1u);
    EXPECT_TRUE(dce[0].data.empty());
    // 0x0080 marks a record caused by a line change. The other bits describe the present state of
    // the lines and stay set in later records.
    EXPECT_EQ(dce[0].status, 0x0200 | 0x0080);
    EXPECT_TRUE(dte[0].data.empty());
    EXPECT_EQ(dte[0].status, 0x0200 | 0x6000 | 0x0080);
    // The data record shows the lines of both sides but not 0x0080, as no line changed with this
    // byte.
    EXPECT_EQ(dce[1].status, 0x0200 | 0x6000);
}

TEST_F(KestroAccessory, statusPollsGiveQueueZeroRecordsAndTheFirmwareVersionOnlyOnce)
{
    simFtAccessorySetVersion(accessory, 0);
    ASSERT_EQ(start(), 0);
    // Five polls give the version several chances to be repeated; queue 100 must still hold it a
    // single time.
    ASSERT_TRUE(collectUntil([](const auto &r) { return onQueue(r, 0).size() >= 5; }));
    for (const RxRecord &record : onQueue(records, 0)) {
        EXPECT_EQ(record.status, 0);
        EXPECT_TRUE(record.data.empty());
    }
    // Version 0 is a valid answer and has to be reported like any other, not taken for a version
    // still unknown.
    EXPECT_EQ(texts(100), (std::vector<std::string> { "KESTROVERSION: 0\r" }));
}

TEST_F(KestroAccessory, anAccessoryBufferOverflowIsReportedOnQueueZero)
{
    ASSERT_EQ(start(), 0);
    simFtAccessoryOverflow(accessory);
    // Searched by status, because the regular polls put records with status 0 on the same queue.
    ASSERT_TRUE(collectUntil([](const auto &r) {
        return std::any_of(
            r.begin(), r.end(), [](const RxRecord &record) { return record.status == 0x0001; });
    }));
    const auto overflow
        = std::find_if(records.begin(), records.end(), [](const auto &r) { return r.status == 1; });
    EXPECT_EQ(overflow->channel, 0);
    EXPECT_TRUE(overflow->data.empty());
}

TEST_F(KestroAccessory, itsClockDrivesTheLibraryClock)
{
    StartArguments arguments;
    // Mode 2 takes the time from the accessory, so the test can set the clock by hand.
    arguments.timeMode = 2;
    ASSERT_EQ(start(arguments), 0);
    simFtAccessorySetClock(accessory, 1000000);
    data(true, "a");
    // Waits for "a" before the clock moves on, so that its record is stamped with the first value.
    ASSERT_TRUE(collectUntil([](const auto &r) { return dataText(r, dceQueue) == "a"; }));
    simFtAccessorySetClock(accessory, 4500000);
    data(true, "b");
    ASSERT_TRUE(collectUntil([](const auto &r) { return dataText(r, dceQueue) == "ab"; }));

    const auto side = onQueue(records, dceQueue);
    const int64_t day = 86400000;
    // The clock counts microseconds: 4500000 - 1000000 is 3500 ms. Adding a day before the
    // remainder covers midnight: with stamps of 86398000 and 1500 the difference is -86396500,
    // plus 86400000 gives 3500.
    EXPECT_EQ((side[1].millisecondsOfDay() - side[0].millisecondsOfDay() + day) % day, 3500)
        << "3.5 s of the accessory's clock, whatever the system time did";
    CorvalibSystemTime now {};
    EXPECT_EQ(lib.getHiresTime(&now), 6) << "no new external value: the previous time again";
    EXPECT_EQ(((now.hour * 60 + now.minute) * 60 + now.second) * 1000LL + now.milliseconds,
        side[1].millisecondsOfDay());

    EXPECT_EQ(lib.closeKestroMonitor(0), 0);
    // Results below 5 mean the library's own clock again; staying in mode 2 would freeze the time
    // once no accessory supplies it.
    EXPECT_LT(lib.getHiresTime(&now), 5) << "back to the counter after the close";
}

TEST_F(KestroAccessory, unpluggingReportsBothSidesLostUntilTheAccessoryIsBack)
{
    ASSERT_EQ(start(), 0);
    simFtUnplug(accessory);
    // Four losses are two full rounds, enough to see that the pair is repeated and keeps its
    // order, DTE before DCE.
    ASSERT_TRUE(
        collectUntil([](const auto &r) { return std::count_if(r.begin(), r.end(), isChannelLost) >= 4; }));
    std::vector<RxRecord> lost;
    // Status records on queue 0 may lie between the losses, so these are picked out before their
    // order is checked.
    std::copy_if(records.begin(), records.end(), std::back_inserter(lost), isChannelLost);
    EXPECT_EQ(lost[0].channel, dteQueue);
    EXPECT_EQ(lost[1].channel, dceQueue);
    EXPECT_EQ(lost[2].channel, dteQueue);
    EXPECT_EQ(lost[3].channel, dceQueue);

    simFtReplug(accessory);
    ASSERT_TRUE(waitUntil([&] { return acquiring(); }));
    data(false, "again");
    ASSERT_TRUE(collectUntil([](const auto &r) { return dataText(r, dteQueue) == "again"; }));
    EXPECT_EQ(lib.closeKestroMonitor(0), 0);
}

TEST_F(KestroAccessory, aWorkerThatFailsToStartReportsBothSidesLostAndRecovers)
{
    simFtFailNext("FT_SetEventNotification", 4, 1);
    // As with the plain taps, the failing call is made by the worker, so init() has already
    // returned 0 and the loss of both sides is reported through the queue.
    ASSERT_EQ(init(), 0);
    ASSERT_TRUE(collectUntil([](const auto &r) { return r.size() >= 2; }));
    EXPECT_TRUE(isChannelLost(records[0]));
    EXPECT_EQ(records[0].channel, dteQueue);
    EXPECT_TRUE(isChannelLost(records[1]));
    EXPECT_EQ(records[1].channel, dceQueue);

    // Two opens mean that the accessory was closed and set up anew, including switching the
    // acquisition on.
    ASSERT_TRUE(waitUntil([&] { return acquiring() && sim::deviceState(accessory).opens == 2; }));
    data(true, "up");
    ASSERT_TRUE(collectUntil([](const auto &r) { return dataText(r, dceQueue) == "up"; }));
}

TEST_F(KestroAccessory, automaticRateDetectionReportsTheScanAndSetsTheDetectedParameters)
{
    const uint8_t dte[3] = { 0xE7, 0x11, 0xCC }; // 9600 8N1, rate and format detected
    const uint8_t dce[3] = { 0xF4, 0x08, 0xE8 }; // 19200 7E1, rate and format detected
    simFtAccessorySetDetected(accessory, dte, dce);
    StartArguments arguments;
    // A baud rate of 0 asks for detection. The worker first acquires with 9600 8N1, then scans and
    // goes on with what it found for each side.
    arguments.baud = 0;
    ASSERT_EQ(start(arguments), 0);

    // The DCE result is the last of the three messages, so the DTE queue can be checked as
    // complete once it is there. The scan takes a while, hence the longer limit.
    ASSERT_TRUE(collectUntil(
        [](const auto &r) { return !onQueue(r, dceQueue + 100).empty(); }, std::chrono::seconds(20)));
    EXPECT_EQ(texts(dteQueue + 100),
        (std::vector<std::string> { "KESTROSCAN running\r", "KESTROSCAN results: DTE 9600,N,8,1\r" }));
    EXPECT_EQ(texts(dceQueue + 100), (std::vector<std::string> { "KESTROSCAN results: DCE 19200,E,7,1\r" }));

    ASSERT_TRUE(waitUntil([&] { return acquiring(); }));
    const std::vector<std::string> commands = sim::accessoryCommands(accessory);
    // The acquisition is switched off before the scan and on again after the new settings, so no
    // data is taken with settings that are half changed.
    const std::vector<std::string> scan
        = { "01 00", "0A 03", "0B", "0A 00", "02 03 1D 01", "09 52 8E 00", "01 0F" }; // one stop bit each
    // Status polls may fall between the frames of the scan and would break the unbroken run
    // searched for, so they are removed first.
    std::vector<std::string> withoutPolls;
    std::copy_if(commands.begin(), commands.end(), std::back_inserter(withoutPolls),
        [](const std::string &frame) { return frame != "04 00 00 00"; });
    EXPECT_NE(
        std::search(withoutPolls.begin(), withoutPolls.end(), scan.begin(), scan.end()), withoutPolls.end());
    EXPECT_EQ(withoutPolls[2], "02 03 1D 01") << "9600 8N1 until the first scan";
}

TEST_F(KestroAccessory, badArgumentsAreRefusedWithoutAnyDeviceCall)
{
    struct BadCase
    {
        int32_t deviceIndex, dce, dte, timeMode;
    };
    // Each row has one bad argument: a device index of 16 or -1, a DCE queue of 11, a DTE queue of
    // -1 or a time mode of 3. The call log shows that the checks come before the first device
    // call.
    for (const BadCase &c : { BadCase { 16, 2, 1, 0 }, BadCase { -1, 2, 1, 0 }, BadCase { 0, 11, 1, 0 },
             BadCase { 0, 2, -1, 0 }, BadCase { 0, 2, 1, 3 } }) {
        EXPECT_EQ(lib.initKestroMonitor(
                      c.deviceIndex, c.dce, c.dte, programPriority, 9600, 0, 0, 8, 0, 0, c.timeMode),
            -1);
    }
    EXPECT_TRUE(sim::callLog().empty());
}

TEST_F(KestroAccessory, theSecondChannelOfARunningAccessoryStartsNoSecondWorkerAndChangesNothing)
{
    ASSERT_EQ(start(), 0);
    // The device is the same but the queues, line settings and time mode differ. The call reports
    // success because the accessory is already served, and the new values are dropped.
    EXPECT_EQ(lib.initKestroMonitor(0, 5, 6, programPriority, 19200, 2, 0, 7, 0, 2, 1), 0);
    EXPECT_EQ(sim::deviceState(accessory).opens, 1);
    data(true, "dce");
    data(false, "dte");
    ASSERT_TRUE(collectUntil(
        [](const auto &r) { return dataText(r, dceQueue) == "dce" && dataText(r, dteQueue) == "dte"; }));
    EXPECT_TRUE(onQueue(records, 5).empty() && onQueue(records, 6).empty())
        << "the first start's queues stay";
    // The first close ends the shared worker; the second finds none and still returns 0, so both
    // users of the accessory may close it in turn.
    EXPECT_EQ(lib.closeKestroMonitor(0), 0);
    EXPECT_EQ(lib.closeKestroMonitor(0), 0);
}

TEST_F(KestroAccessory, bytesWhoseNotificationWasMissedAreReadAllTheSame)
{
    ASSERT_EQ(start(), 0);
    // The worker must not depend on the event alone: bytes that arrive without one have to be
    // found by its regular reading.
    simFtLoseNotifications(accessory, 1);
    data(true, "unannounced");
    ASSERT_TRUE(collectUntil([](const auto &r) { return dataText(r, dceQueue) == "unannounced"; }));
    EXPECT_EQ(lib.closeKestroMonitor(0), 0);
}

TEST_F(KestroAccessory, aStuckWorkerKeepsTheAccessoryUntilItEnds)
{
    ASSERT_EQ(start(), 0);
    holdWorker(accessory);
    // The first close returns 1 as the held worker does not end in time. The second returns 0
    // because no worker is on record, where a plain tap would return 1.
    EXPECT_EQ(lib.closeKestroMonitor(0), 1);
    EXPECT_EQ(lib.closeKestroMonitor(0), 0);
    EXPECT_EQ(init(), -1) << "no second worker beside the one still running";
    EXPECT_EQ(sim::deviceState(accessory).open, 1) << "neither call took the device from the worker";
    EXPECT_EQ(sim::deviceState(accessory).opens, 1);
    simFtHoldStatus(accessory, 0);
    ASSERT_TRUE(waitUntil([&] { return sim::deviceState(accessory).open == 0; }));

    // The device closes shortly before the worker has ended, so init() may be refused a few more
    // times and is retried.
    ASSERT_TRUE(waitUntil([&] { return init() == 0; })) << "the accessory is free once it ended";
    ASSERT_TRUE(waitUntil([&] { return acquiring(); }));
    data(true, "back");
    ASSERT_TRUE(collectUntil([](const auto &r) { return dataText(r, dceQueue) == "back"; }));
    EXPECT_EQ(lib.closeKestroMonitor(0), 0);
}

TEST_F(KestroAccessory, closingWithoutWorkerReturnsZeroAndResetsTheClockMode)
{
    // Sets the external clock without an accessory behind it; the closes have to undo this
    // although they find no worker to stop.
    lib.initHiresTime(2);
    EXPECT_EQ(lib.closeKestroMonitor(5), 0);
    // An index that init refuses is accepted here and answered with 0 like an idle accessory.
    EXPECT_EQ(lib.closeKestroMonitor(16), 0);
    CorvalibSystemTime now {};
    EXPECT_LT(lib.getHiresTime(&now), 5);
}

TEST_F(KestroAccessory, aMissingOrRefusedAcknowledgementFailsTheStartWith18)
{
    // These replies fail in different ways, by silence, lateness, a wrong command, a refusal or a
    // short frame, yet all end in 18 with the device closed again.
    for (int mode : { simReplySilent, simReplyLate, simReplyWrongCommand, simReplyRefused, simReplyShort }) {
        SCOPED_TRACE(mode);
        // Two replies: the reset right after the first control byte drops whatever answers it.
        simFtAccessoryReplyMode(accessory, mode, 2);
        EXPECT_EQ(init(), 18);
        EXPECT_EQ(sim::deviceState(accessory).open, 0);
        // Takes back what is left of the faulty replies, so the next mode starts from a normal
        // accessory.
        simFtAccessoryReplyMode(accessory, simReplyNormal, 0);
    }
    // Here the open itself fails, so its D2XX status 2 is returned and not the 18 of a failed
    // acknowledgement.
    EXPECT_EQ(lib.initKestroMonitor(3, dceQueue, dteQueue, programPriority, 9600, 0, 0, 8, 0, 0, 0), 2)
        << "no device with that number";
}

} // namespace
