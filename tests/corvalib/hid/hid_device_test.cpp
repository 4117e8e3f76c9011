/*
 * Runs the HID channels of the library core against a fake bus, from opening a device through
 * reports in both directions to loss, reconnect and close. A case adds devices to the bus, opens a
 * channel, then queues words to be written or feeds reports to be read. A worker does the device
 * work in its own time, so results are waited for rather than read at once. Device state shared
 * with the workers is looked at through the bus's inspect call, and received records gather in one
 * list for the length of a case.
 */
#include "corvalib/corvalib.h"
#include "corvalib/frame/library_state.h"
#include "corvalib/frame/rx_queue.h"
#include "corvalib/frame/tx_queues.h"
#include "corvalib/hid/hid_device.h"

#include "tests/common/fake_hid_device.h"
#include "tests/common/rx_records.h"
#include "tests/common/waiting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tess::test::Bytes;
using tess::test::FakeHidBus;
using tess::test::RxRecord;

constexpr int32_t priority = 14;
constexpr uint16_t vendor = 0x1234;
constexpr uint16_t product = 0x5678;

// Input and output reports of 8 bytes, without report identifiers.
const Bytes plainDescriptor { 0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x08, 0x95, 0x08, 0x09, 0x01,
    0x81, 0x02, 0x09, 0x01, 0x91, 0x02, 0xC0 };
// Report 1 input of 8 bytes, report 2 output of 16 bytes.
const Bytes numberedDescriptor { 0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x01, 0x75, 0x08, 0x95, 0x08,
    0x09, 0x01, 0x81, 0x02, 0x85, 0x02, 0x95, 0x10, 0x09, 0x01, 0x91, 0x02, 0xC0 };

// Fills a report with zeros up to the length the device is sent: an 8-byte report takes 9 bytes,
// as the identifier comes first.
Bytes padded(Bytes start, std::size_t length)
{
    start.resize(length, 0);
    return start;
}

// HID channels of the library core against fake devices.
class HidChannel : public ::testing::Test
{
protected:
    void SetUp() override { corvalib::initChannelTables(); }

    // Closes channels a case never opened as well, which only returns 1. This runs before the
    // members are destroyed, so the workers are told to stop while the bus still exists.
    void TearDown() override
    {
        for (int channel = 0; channel < corvalib::hidDeviceChannelCount; ++channel)
            corvalib::closeHidDevice(channel);
    }

    // Cases that open by path pass 0 for both identifiers, because identifiers would be tried
    // before the path.
    static int32_t open(int channel, int32_t reportId, int32_t reportSize, int32_t mode, uint16_t vendorId,
        uint16_t productId, const char *path)
    {
        return corvalib::initHidDevice(
            channel, priority, reportId, reportSize, mode, vendorId, productId, path);
    }

    // Makes one transmit entry with one byte per word. The result is the number of words queued,
    // so 10 bytes return 10.
    static int32_t queue(int channel, const Bytes &bytes)
    {
        const std::vector<int16_t> words(bytes.begin(), bytes.end());
        return corvalib::txQueueWriteWords(channel, words.data(), static_cast<int32_t>(words.size()));
    }

    bool collect(const std::function<bool(const std::vector<RxRecord> &)> &done)
    {
        return tess::test::collectUntil(corvalib::rxQueueRead, records, done);
    }

    // The data records of a channel, each as bytes.
    std::vector<Bytes> dataRecords(int channel) const
    {
        std::vector<Bytes> result;
        for (const RxRecord &record : records) {
            // Records of a lost channel carry a status other than zero and are left out here.
            if (record.channel == channel && record.status == 0)
                result.emplace_back(record.data.begin(), record.data.end());
        }
        return result;
    }

    // The count covers the whole case, not just what arrived since the last call.
    bool collectDataRecords(int channel, std::size_t count)
    {
        return collect([&](const auto &) { return dataRecords(channel).size() >= count; });
    }

    // Waits for at least count reports and returns the list as last seen. After a timeout the list
    // is simply shorter, so the caller's comparison fails and shows what did arrive.
    std::vector<Bytes> outputs(FakeHidBus::Device &device, std::size_t count)
    {
        std::vector<Bytes> written;
        tess::test::waitUntil([&] {
            // The worker appends to this list, so it is copied under the bus's inspect call.
            written = bus.inspect([&] { return device.outputs; });
            return written.size() >= count;
        });
        return written;
    }

    FakeHidBus bus;
    std::vector<RxRecord> records;
};

// Ten bytes on a channel with 8-byte reports leave as two reports, each led by identifier 0; the
// second holds 9 and 10 and is filled up with zeros.
TEST_F(HidChannel, ReportsGoOutAndComeIn)
{
    FakeHidBus::Device &device = bus.add("/dev/hidraw3", vendor, product, plainDescriptor);
    ASSERT_EQ(open(2, 0, 8, 0, vendor, product, ""), 0);
    EXPECT_TRUE(tess::test::waitUntil([&] { return bus.inspect([&] { return device.nonblocking; }); }));

    ASSERT_EQ(queue(2, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }), 10);
    EXPECT_EQ(
        outputs(device, 2), (std::vector<Bytes> { { 0, 1, 2, 3, 4, 5, 6, 7, 8 }, padded({ 0, 9, 10 }, 9) }));

    // Raw mode passes every byte of each report, one receive entry per report.
    bus.feed(device, { 1, 2, 3, 0 });
    // A report shorter than 8 bytes arrives at its own length: input is not padded, and raw mode
    // keeps the zeros.
    bus.feed(device, { 0, 0 });
    ASSERT_TRUE(collectDataRecords(2, 2));
    EXPECT_EQ(dataRecords(2), (std::vector<Bytes> { { 1, 2, 3, 0 }, { 0, 0 } }));

    EXPECT_EQ(corvalib::closeHidDevice(2), 0);
    EXPECT_EQ(bus.inspect([&] { return device.openHandles; }), 0);
}

// With a fixed identifier of 7 and a size of 4, the entry 65 66 goes out as 7 65 66 0 0. A setting
// of 255 takes the identifier from the entry's first byte instead.
TEST_F(HidChannel, TheReportIdentifierComesFromTheSettingsOrFromTheEntry)
{
    FakeHidBus::Device &fixed = bus.add("/dev/hidraw1", 0, 0, plainDescriptor);
    FakeHidBus::Device &fromEntry = bus.add("/dev/hidraw2", 0, 0, plainDescriptor);
    ASSERT_EQ(open(1, 0x1C07, 4, 0, 0, 0, "/dev/hidraw1"), 0); // the low byte is the identifier
    ASSERT_EQ(open(2, 255, 8, 0, 0, 0, "/dev/hidraw2"), 0);

    ASSERT_EQ(queue(1, { 65, 66 }), 2);
    ASSERT_EQ(queue(2, { 5, 65, 66 }), 3);
    // A leading 255 in the entry is skipped and the byte after it is the identifier, so this goes
    // out as 6 67 and zeros.
    ASSERT_EQ(queue(2, { 255, 6, 67 }), 3);
    EXPECT_EQ(outputs(fixed, 1), (std::vector<Bytes> { { 7, 65, 66, 0, 0 } }));
    EXPECT_EQ(outputs(fromEntry, 2), (std::vector<Bytes> { padded({ 5, 65, 66 }, 9), padded({ 6, 67 }, 9) }));
}

TEST_F(HidChannel, ReportModeDropsTheReportIdentifierAndThePadding)
{
    struct Case
    {
        std::string name;
        Bytes descriptor;
        int32_t reportSize;
        int32_t mode;
        Bytes report;
        Bytes expected;
    };
    // Only trailing zeros are padding; a zero between data bytes stays. Without a descriptor the
    // length decides: 65 bytes on a size of 64 must include an identifier, which is dropped, while
    // a shorter report is taken as data from its first byte. A report of nothing but zeros still
    // delivers one zero, so it is not lost.
    const std::vector<Case> cases {
        { "numbered device", numberedDescriptor, 16, 1, { 1, 72, 73, 0, 0, 0, 0, 0, 0 }, { 72, 73 } },
        { "device without identifiers", plainDescriptor, 8, 1, { 72, 0, 73, 0, 0, 0, 0, 0 }, { 72, 0, 73 } },
        { "unknown descriptor, full length", {}, 64, 1, padded({ 0, 72, 73 }, 65), { 72, 73 } },
        { "unknown descriptor, all zeros", {}, 64, 1, Bytes(65, 0), { 0 } },
        { "unknown descriptor, shorter report", {}, 64, 1, { 72, 73, 0 }, { 72, 73 } },
        { "raw mode keeps everything", numberedDescriptor, 16, 0, { 1, 72, 0 }, { 1, 72, 0 } },
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        // A channel and path of its own for each case keeps the records of an earlier case out of
        // the comparison.
        const int channel = static_cast<int>(i) + 1;
        const std::string path = "/dev/hidraw" + std::to_string(channel);
        FakeHidBus::Device &device = bus.add(path, 0, 0, c.descriptor);
        ASSERT_EQ(open(channel, 0, c.reportSize, c.mode, 0, 0, path.c_str()), 0) << c.name;
        bus.feed(device, c.report);
        ASSERT_TRUE(collectDataRecords(channel, 1)) << c.name;
        EXPECT_EQ(dataRecords(channel), std::vector<Bytes> { c.expected }) << c.name;
    }
}

// The three queued bytes become 17 on the device with a descriptor: the identifier, the data and
// 13 zeros. On the other there is no length to fill up to, so only the identifier is added and 4
// bytes go out.
TEST_F(HidChannel, AReportSizeOfZeroIsTakenFromTheDescriptor)
{
    FakeHidBus::Device &numbered = bus.add("/dev/hidraw5", 0, 0, numberedDescriptor);
    FakeHidBus::Device &unknown = bus.add("/dev/hidraw6", 0, 0, {});
    ASSERT_EQ(open(5, 2, 0, 0, 0, 0, "/dev/hidraw5"), 0);
    ASSERT_EQ(open(6, 2, 0, 0, 0, 0, "/dev/hidraw6"), 0);
    ASSERT_EQ(queue(5, { 1, 2, 3 }), 3);
    ASSERT_EQ(queue(6, { 1, 2, 3 }), 3);
    // Output report 2 holds 16 bytes; without a descriptor the entry goes as one report.
    EXPECT_EQ(outputs(numbered, 1), std::vector<Bytes> { padded({ 2, 1, 2, 3 }, 17) });
    EXPECT_EQ(outputs(unknown, 1), (std::vector<Bytes> { { 2, 1, 2, 3 } }));
}

TEST_F(HidChannel, ADeviceThatGoesAwayIsReportedAndReopenedWhenItIsBack)
{
    FakeHidBus::Device &device = bus.add("/dev/hidraw4", 0, 0, plainDescriptor);
    ASSERT_EQ(open(4, 0, 8, 0, 0, 0, "/dev/hidraw4"), 0);

    // Waiting for two loss records proves that the worker goes on trying to reopen, since the
    // second comes only after failed attempts.
    bus.unplug(device);
    // One report at the loss, another after every fifth failed reopen.
    ASSERT_TRUE(collect([](const auto &r) { return tess::test::channelLostCount(r, 4) >= 2; }));
    // The old handle is closed at the loss, not kept until the device returns.
    EXPECT_EQ(bus.inspect([&] { return device.openHandles; }), 0);

    bus.plugIn(device);
    // The worker switches the device to non-blocking just after it opened it again.
    EXPECT_TRUE(tess::test::waitUntil(
        [&] { return bus.inspect([&] { return device.openHandles == 1 && device.nonblocking; }); }));
    bus.feed(device, { 9, 8, 7 });
    ASSERT_TRUE(collectDataRecords(4, 1));
    EXPECT_EQ(dataRecords(4), (std::vector<Bytes> { { 9, 8, 7 } }));
    // Both directions work again on the same channel, without the program opening it anew.
    ASSERT_EQ(queue(4, { 1 }), 1);
    EXPECT_EQ(outputs(device, 1), std::vector<Bytes> { padded({ 0, 1 }, 9) });

    EXPECT_EQ(corvalib::closeHidDevice(4), 0);
    EXPECT_EQ(bus.inspect([&] { return device.openHandles; }), 0);
}

// The entry is lost with the failed write: it no longer counts in the queue, and it is not sent
// again after the reconnect, so the program has to repeat it if it matters.
TEST_F(HidChannel, AFailedWriteDropsTheEntryAndReconnects)
{
    FakeHidBus::Device &device = bus.add("/dev/hidraw7", 0, 0, plainDescriptor);
    ASSERT_EQ(open(7, 0, 8, 0, 0, 0, "/dev/hidraw7"), 0);
    bus.inspect([&] { return device.holdWrites = true; });
    ASSERT_EQ(queue(7, { 1, 2 }), 2);
    // The unplug has to hit a write in progress. Without this wait the worker might notice the
    // loss before it had taken the entry.
    ASSERT_TRUE(tess::test::waitUntil([&] { return bus.inspect([&] { return device.heldWrites == 1; }); }));
    bus.unplug(device);
    ASSERT_TRUE(collect([](const auto &r) { return tess::test::channelLostCount(r, 7) >= 1; }));
    EXPECT_EQ(corvalib::txQueueWords(7), 0u);
    bus.plugIn(device);
    // The first open plus the reopen after the loss make two.
    EXPECT_TRUE(tess::test::waitUntil([&] { return bus.inspect([&] { return device.opens == 2; }); }));
    EXPECT_TRUE(bus.inspect([&] { return device.outputs.empty(); }));
}

// The worker must not keep the queue locked while it is inside a device write, or the program's
// calls would block for as long as the device stalls.
TEST_F(HidChannel, AStalledWriteDoesNotHoldUpTheProgramsQueueCalls)
{
    FakeHidBus::Device &device = bus.add("/dev/hidraw8", 0, 0, plainDescriptor);
    ASSERT_EQ(open(8, 0, 8, 0, 0, 0, "/dev/hidraw8"), 0);
    bus.inspect([&] { return device.holdWrites = true; });
    ASSERT_EQ(queue(8, { 1 }), 1);
    ASSERT_TRUE(tess::test::waitUntil([&] { return bus.inspect([&] { return device.heldWrites == 1; }); }));

    int32_t queued = 0;
    // Starts at a value the check below does not accept, so a call that never finished cannot
    // pass.
    int32_t status = -1;
    EXPECT_TRUE(tess::test::returnsWithin([&] {
        queued = queue(8, { 2 });
        status = corvalib::txQueueStatus(8);
    })) << "a queue call waited for the device's write";
    EXPECT_EQ(queued, 1);
    // The second entry is still waiting behind the held write.
    EXPECT_EQ(status, corvalib::QueueStatus::notEmpty);

    bus.releaseWrites(device);
    // After the release both entries go out in the order they were queued.
    EXPECT_EQ(outputs(device, 2), (std::vector<Bytes> { padded({ 0, 1 }, 9), padded({ 0, 2 }, 9) }));
    EXPECT_EQ(corvalib::closeHidDevice(8), 0);
}

// A close that runs into its time limit returns 1 and leaves the worker as owner of device and
// channel. Until that worker has ended, a start on the channel is refused with -1, since two
// workers would otherwise share one channel's state.
TEST_F(HidChannel, AWorkerThatDoesNotEndInTimeKeepsItsDeviceAndItsChannel)
{
    FakeHidBus::Device &stuck = bus.add("/dev/hidraw9", 0, 0, plainDescriptor);
    FakeHidBus::Device &other = bus.add("/dev/hidraw10", 0, 0, plainDescriptor);
    ASSERT_EQ(open(9, 0, 8, 0, 0, 0, "/dev/hidraw9"), 0);
    bus.inspect([&] { return stuck.holdWrites = true; });
    ASSERT_EQ(queue(9, { 1 }), 1);
    ASSERT_TRUE(tess::test::waitUntil([&] { return bus.inspect([&] { return stuck.heldWrites == 1; }); }));

    EXPECT_EQ(corvalib::closeHidDevice(9), 1); // after waiting 5000 ms
    EXPECT_EQ(bus.inspect([&] { return stuck.openHandles; }), 1);
    EXPECT_EQ(open(9, 0, 8, 0, 0, 0, "/dev/hidraw10"), -1);
    EXPECT_EQ(corvalib::closeHidDevice(9), 1);
    // One handle on the stuck device plus no open at all on the other: the refused start did not
    // touch its device.
    EXPECT_EQ(bus.inspect([&] { return stuck.openHandles + other.opens; }), 1);

    // Once its write returns, the worker ends and closes its device; the channel is free again.
    bus.releaseWrites(stuck);
    ASSERT_TRUE(tess::test::waitUntil([&] { return bus.inspect([&] { return stuck.openHandles == 0; }); }));
    // The channel becomes free a little after the device is closed, so the open is repeated until
    // it is accepted.
    EXPECT_TRUE(tess::test::waitUntil([&] { return open(9, 0, 8, 0, 0, 0, "/dev/hidraw10") == 0; }));
}

// The second device is present and could be opened, so the -1 can only come from the channel being
// in use. The refusal comes before any device is opened, and the running worker keeps its device
// in both directions.
TEST_F(HidChannel, ASecondOpenOfARunningChannelIsRefusedAndLeavesItWorking)
{
    FakeHidBus::Device &first = bus.add("/dev/hidraw1", 0, 0, plainDescriptor);
    FakeHidBus::Device &second = bus.add("/dev/hidraw2", vendor, product, plainDescriptor);
    ASSERT_EQ(open(1, 0, 8, 0, 0, 0, "/dev/hidraw1"), 0);
    EXPECT_EQ(open(1, 0, 8, 0, vendor, product, ""), -1);
    EXPECT_EQ(bus.inspect([&] { return second.opens; }), 0);
    EXPECT_EQ(bus.inspect([&] { return first.openHandles; }), 1);

    bus.feed(first, { 42 });
    ASSERT_TRUE(collectDataRecords(1, 1));
    ASSERT_EQ(queue(1, { 43 }), 1);
    EXPECT_EQ(outputs(first, 1), std::vector<Bytes> { padded({ 0, 43 }, 9) });
}

// A channel number out of range gives the bad-argument code, and a device that cannot be found
// gives -2. A null path counts as an empty one, and a vendor without a product is not searched
// for.
TEST_F(HidChannel, OpensByIdentifiersBeforeThePathAndReportsMissingDevices)
{
    FakeHidBus::Device &byPath = bus.add("/dev/hidraw1", 0x1111, 0x2222, plainDescriptor);
    FakeHidBus::Device &byIds = bus.add("/dev/hidraw2", vendor, product, plainDescriptor);
    EXPECT_EQ(open(11, 0, 8, 0, vendor, product, ""), CORVALIB_START_BAD_ARGUMENT);
    EXPECT_EQ(open(-1, 0, 8, 0, vendor, product, ""), CORVALIB_START_BAD_ARGUMENT);
    EXPECT_EQ(open(1, 0, 8, 0, 0, 0, ""), -2);
    EXPECT_EQ(open(1, 0, 8, 0, 0, 0, nullptr), -2);
    EXPECT_EQ(open(1, 0, 8, 0, vendor, 0, ""), -2); // both identifiers are needed
    EXPECT_EQ(open(1, 0, 8, 0, 0, 0, "/dev/hidraw9"), -2);
    bus.unplug(byIds);
    EXPECT_EQ(open(1, 0, 8, 0, vendor, product, ""), -2);
    bus.plugIn(byIds);

    // The path names a different device that is present, so this shows the identifiers winning and
    // the path not being opened.
    ASSERT_EQ(open(1, 0, 8, 0, vendor, product, "/dev/hidraw1"), 0);
    EXPECT_EQ(bus.inspect([&] { return byIds.openHandles; }), 1);
    EXPECT_EQ(bus.inspect([&] { return byPath.opens; }), 0);

    EXPECT_EQ(corvalib::closeHidDevice(1), 0);
    // Closing returns 1 when there is nothing to close: a channel already closed, one never
    // opened, or a number out of range.
    EXPECT_EQ(corvalib::closeHidDevice(1), 1);
    EXPECT_EQ(corvalib::closeHidDevice(3), 1);
    EXPECT_EQ(corvalib::closeHidDevice(12), 1);
}

} // namespace
