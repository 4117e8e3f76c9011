/*
 * Runs the library's COM port worker against a pseudo-terminal whose far end the test holds. The
 * fixture maps COM5 to a link to that terminal, and openAndStart opens the port and then starts
 * its worker on a channel. Bytes written by the peer come back as records from the receive queue,
 * and entries queued for the channel come out at the peer. Further tests cover starting and
 * stopping, a lost and returning device, output that cannot leave, a dead port and unloading the
 * library with a worker running.
 */
#include "tests/common/pty_peer.h"
#include "tests/common/test_environment.h"
#include "tests/common/waiting.h"
#include "tests/corvalib/serial/serial_api.h"

#include <gtest/gtest.h>
#include <string>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sys/resource.h>
#include <thread>

using namespace tess::test;
using namespace std::chrono_literals;
using namespace std::string_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Ports are counted from 0, so COM5 is 4.
constexpr int32_t com5 = 4;
// Differs from the port number, so a record that carried the port instead of the channel would be
// noticed.
constexpr int32_t channel = 2;
// Status of a record without data that tells of a lost port or a failed write; channelBack tells
// that the port is open again.
constexpr uint16_t channelLost = 0x0020;
constexpr uint16_t channelBack = 0x0040;

std::vector<uint8_t> bytes(const std::string &text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// User and system time of the whole process. The library's worker threads are included, which is
// what lets a test notice a worker that spins.
std::chrono::microseconds processorTime()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// COM5 is reached through a symbolic link to the slave of a pseudo-terminal, so that a new
// device can come back at the same path after the old one was lost.
class ComWorker : public ::testing::Test
{
protected:
    // The members are built before this body, so the peer already has a path to link to. The link
    // and the port map are in place before a test opens the port.
    ComWorker()
    {
        pointLinkAt(*peer);
        writePortMap({ "COM5=" + link.string() });
        api->libInit();
        api->libInitHiresTime(0);
    }
    ~ComWorker() override
    {
        // The test that unloads the library leaves this pointer empty.
        if (api)
            api->SioDone(com5);
    }

    // Builds the new link under another name and renames it over the old one, so the path leads to
    // the old or the new device and is not missing in between. This also works when the link was
    // removed before.
    void pointLinkAt(const PtyPeer &target)
    {
        const std::filesystem::path fresh = link.string() + ".new";
        // A link left under this name would make create_symlink fail.
        std::filesystem::remove(fresh);
        std::filesystem::create_symlink(target.slavePath(), fresh);
        std::filesystem::rename(fresh, link);
    }

    // Returns the error of the open, or else the result of the worker's start; 0 means that both
    // worked. A failed open is recorded without ending the test, so callers must assert on the
    // result before they use the port.
    int32_t openAndStart(int32_t mode = 0, int32_t idleMs = 20, int32_t flowMode = 0)
    {
        const int32_t opened = api->SioResetExt(com5, 4096, 4096, 115200, 0, 0, 8, 63, flowMode);
        if (opened != 0)
            ADD_FAILURE() << "opening " << peer->slavePath() << ": " << api->lastErrorText();
        return opened != 0 ? opened : api->libInitQueueing(com5, channel, mode, 14, idleMs);
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // library goes before the peer it has open.
    std::filesystem::path link = std::filesystem::path(runtimeDir()) / "ttyLink";
    std::unique_ptr<PtyPeer> peer = std::make_unique<PtyPeer>();
    std::unique_ptr<SerialApi> api = std::make_unique<SerialApi>();
};

// A short text checks the fields of one record. The block of 20000 bytes is then compared as a
// whole, however many records carry it.
TEST_F(ComWorker, receivedBytesBecomeStampedRecordsOfTheChannel)
{
    ASSERT_EQ(openAndStart(), 0);
    peer->write("abc"s);
    RxRecord record;
    ASSERT_TRUE(readRecord(*api, record));
    EXPECT_EQ(record.channel, channel);
    EXPECT_EQ(record.status, 0);
    EXPECT_EQ(record.data, bytes("abc"));
    EXPECT_TRUE(record.terminated);
    EXPECT_GE(record.year, 2024);
    EXPECT_TRUE(record.month >= 1 && record.month <= 12);
    EXPECT_TRUE(record.day >= 1 && record.day <= 31);
    EXPECT_LT(record.hour, 24);
    EXPECT_LT(record.minute, 60);
    EXPECT_LT(record.second, 60);
    EXPECT_LT(record.millisecond, 1000);

    std::vector<uint8_t> block(20000);
    // Steps of 7 run through all 256 byte values before they repeat, so control characters are
    // among them and must arrive unchanged.
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(i * 7);
    peer->write(block);
    EXPECT_EQ(readData(*api, block.size()), block);
}

TEST_F(ComWorker, transmitEntriesLeaveInOrder)
{
    ASSERT_EQ(openAndStart(), 0);
    EXPECT_EQ(queueBytes(*api, com5, bytes("first "), channel), 6);
    EXPECT_EQ(queueBytes(*api, com5, bytes("second "), channel), 7);
    EXPECT_EQ(queueBytes(*api, com5, bytes("third"), channel), 5);
    // 6 + 7 + 5 bytes, read as one stream: the borders between entries do not show on the line.
    EXPECT_EQ(peer->read(18), bytes("first second third"));
    // Waits instead of checking once, since the peer can have the bytes before the worker has
    // brought its counts to zero.
    EXPECT_TRUE(
        waitUntil([&] { return api->libTXQueueStatus(channel) == 0 && api->libPortTXBytes(com5) == 0; }));
}

TEST_F(ComWorker, secondStartReturnsOneAndLeavesTheFirstRunning)
{
    ASSERT_EQ(openAndStart(), 0);
    // Asks for channel 3, so the record below, still on channel 2, shows that the refused start
    // did not redirect the running worker.
    EXPECT_EQ(api->libInitQueueing(com5, 3, 0, 14, 20), 1);
    peer->write("still"s);
    RxRecord record;
    ASSERT_TRUE(readRecord(*api, record));
    EXPECT_EQ(record.channel, channel);
    EXPECT_EQ(record.data, bytes("still"));
}

// Follows the results through one sequence. A start gives 0, while 1 comes back from a stop, with
// or without a worker, and from a start that is not carried out. Port numbers out of range give -1
// and a closed port -3.
TEST_F(ComWorker, startAndStopResults)
{
    const int16_t words[3] = { 1, 2, 3 };
    // Queued without a worker, so the bytes are still there when the failing start erases the
    // queue.
    ASSERT_EQ(api->libTXQueueWrite(-1, words, 3, 4), 3);
    EXPECT_EQ(api->libInitQueueing(com5, 4, 0, 14, 20), -3) << "the port is closed";
    EXPECT_EQ(api->libTXQueueBytes(4), 0) << "the channel's queue is erased first";

    EXPECT_EQ(api->libInitQueueing(300, channel, 0, 14, 20), -1);
    EXPECT_EQ(api->libInitQueueing(-1, channel, 0, 14, 20), -1);
    EXPECT_EQ(api->libInitQueueing(com5, -1, 0, 14, 20), 1) << "stopping without a worker";
    EXPECT_EQ(api->libInitQueueing(com5, 0xFFFF, 0, 14, 20), 1) << "-1 in the low 16 bits";

    ASSERT_EQ(api->SioResetExt(com5, 4096, 4096, 9600, 0, 0, 8, 63, 0), 0);
    // Channel 11 starts nothing. The next line proves it: its start on channel 0 returns 0, where
    // a running worker would have made it 1.
    EXPECT_EQ(api->libInitQueueing(com5, 11, 0, 14, 20), 1);
    EXPECT_EQ(api->libInitQueueing(com5, 0, 0, 14, 20), 0);
    EXPECT_EQ(api->libInitQueueing(com5, -1, 0, 14, 20), 1);
    EXPECT_EQ(api->libInitQueueing(com5, 0, 3, 14, 20), 0) << "a stopped worker can start again";
    // Closing the port also ends the worker that was just started again.
    EXPECT_EQ(api->SioDone(com5), 1);
}

TEST_F(ComWorker, stopEndsAWorkerBlockedInALongWaitAtOnce)
{
    ASSERT_EQ(openAndStart(0, 30000), 0);
    peer->write("x"s);
    RxRecord record;
    // Taking the record first makes sure that the worker has been running, so that the stop below
    // does not merely catch it during its start.
    ASSERT_TRUE(readRecord(*api, record));

    const auto before = Clock::now();
    EXPECT_EQ(api->SioDone(com5), 1);
    EXPECT_LT(Clock::now() - before, 4s) << "woken, not left to its 30 s wait or the 5 s stop limit";
    EXPECT_TRUE(peer->waitForSlaveClosed());
    EXPECT_FALSE(readRecord(*api, record, 100ms)) << "a worker that is stopped reports no loss";
}

TEST_F(ComWorker, lostDeviceIsReportedAndReopenedWithItsSettings)
{
    // XON/XOFF flow is part of the line settings: the kernel swallows the flow characters only
    // when the settings were applied.
    ASSERT_EQ(openAndStart(0, 20, 2), 0);
    // The peer sends five bytes and three arrive, because 0x13 stops the flow and 0x11 resumes it.
    // The literal is split because B and C are hex digits: "\x13B" would be read as one escape.
    peer->write("A\x13"
                "B\x11"
                "C"s);
    EXPECT_EQ(readData(*api, 3), bytes("ABC"));

    // The link leads nowhere while the device is away: the number of the closed pseudo-terminal
    // may go to another one meanwhile.
    peer->close();
    std::filesystem::remove(link);
    RxRecord record;
    ASSERT_TRUE(readRecord(*api, record, 2s)) << "the loss is reported at once";
    EXPECT_EQ(record.channel, channel);
    EXPECT_EQ(record.status, channelLost);
    EXPECT_TRUE(record.data.empty());

    ASSERT_TRUE(readRecord(*api, record, 10s)) << "and again while the device stays away";
    EXPECT_EQ(record.status, channelLost);

    // The new terminal may have another number; the library finds it through the link, whose path
    // has not changed.
    peer = std::make_unique<PtyPeer>();
    pointLinkAt(*peer);
    // Several loss records may be waiting by now. They are read and passed over until the first
    // record with another status, which has to be the return.
    ASSERT_TRUE(
        waitUntil([&] { return readRecord(*api, record, 200ms) && record.status != channelLost; }, 10s))
        << "the device at the same path is opened again";
    EXPECT_EQ(record.channel, channel);
    EXPECT_EQ(record.status, channelBack) << "the return is told before anything the port receives";
    EXPECT_TRUE(record.data.empty());
    ASSERT_TRUE(waitUntil(
        [&] {
            // Written again in each round, so more than one D may arrive.
            peer->write("D"s);
            return readRecord(*api, record, 200ms) && !record.data.empty();
        },
        10s));
    EXPECT_EQ(record.status, 0);
    // Takes the surplus D bytes out of the queue, which would otherwise spoil the exact comparison
    // below. Asking for 1000 bytes makes it read on until nothing more comes.
    readData(*api, 1000, 300ms);
    // The flow characters are swallowed on the new terminal too, so the reopening applied the
    // settings again and did not just open the device.
    peer->write("G\x13"
                "H\x11"
                "I"s);
    EXPECT_EQ(readData(*api, 3), bytes("GHI"));
}

TEST_F(ComWorker, outputThatCannotLeaveIsCountedAndNothingIsLost)
{
    // The peer reads nothing, so the line fills up and a write stays pending. With a 30 s wait no
    // time-out refreshes the count: only the send itself can make it say "not empty".
    ASSERT_EQ(openAndStart(0, 30000), 0);
    std::vector<uint8_t> sent;
    bool stuck = false;
    int32_t countAfterLastTake = 0;
    // Ends at the first entry the worker does not take within 500 ms; 200 entries of 4096 bytes,
    // 819200 in all, are the limit. Each entry is filled with its own number, so lost or swapped
    // entries show in the final comparison.
    for (int i = 0; i < 200 && !stuck; ++i) {
        const std::vector<uint8_t> entry(4096, static_cast<uint8_t>(i));
        ASSERT_EQ(queueBytes(*api, com5, entry, channel), 4096);
        sent.insert(sent.end(), entry.begin(), entry.end());
        stuck = !waitUntil([&] { return api->libTXQueueStatus(channel) == 0; }, 500ms);
        // Keeps the count of the last round that went through, when the worker had taken the entry
        // and its bytes could still be waiting in the port's output.
        if (!stuck)
            countAfterLastTake = api->libPortTXBytes(com5);
    }
    ASSERT_TRUE(stuck);
    EXPECT_GT(countAfterLastTake, 0) << "the write before the stuck entry still waits";

    EXPECT_EQ(peer->read(sent.size(), 20s), sent) << "the stuck entry leaves once the output is empty";
    EXPECT_TRUE(
        waitUntil([&] { return api->libTXQueueStatus(channel) == 0 && api->libPortTXBytes(com5) == 0; }));
}

// The usual wait time, the shortest the program sets (1 ms) and 0: none may turn the pause into a
// spin.
class DeadPortWithoutLossHandling : public ComWorker, public testing::WithParamInterface<int32_t>
{
};

// Mode 2 leaves a lost device unhandled, so closing the peer brings no record by itself. The write
// that then fails is reported once, its entry is dropped, and the worker must go on waiting
// without using up the processor.
TEST_P(DeadPortWithoutLossHandling, aFailedWriteIsReportedAndTheDeadPortDoesNotSpin)
{
    ASSERT_EQ(openAndStart(2, GetParam()), 0);
    peer->write("up"s);
    RxRecord record;
    ASSERT_TRUE(readRecord(*api, record)) << "the worker runs on the port";
    peer->close();
    // Still accepted in full, since queueing does not touch the dead port; the failure comes when
    // the worker writes.
    ASSERT_EQ(queueBytes(*api, com5, bytes("lost"), channel), 4);
    ASSERT_TRUE(readRecord(*api, record));
    EXPECT_EQ(record.status, channelLost);
    EXPECT_EQ(api->libTXQueueStatus(channel), 0) << "the entry is dropped after the report";

    const auto cpuBefore = processorTime();
    std::this_thread::sleep_for(500ms);
    // A worker that spins would use close to the whole 500 ms; half of that leaves room for the
    // rest of the process.
    EXPECT_LT(processorTime() - cpuBefore, 250ms);
    EXPECT_FALSE(readRecord(*api, record, 100ms)) << "loss itself is not reported in this mode";
}

// The generated names, such as idle20ms, may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(WaitTimes, DeadPortWithoutLossHandling, testing::Values(20, 1, 0),
    [](const testing::TestParamInfo<int> &info) { return "idle" + std::to_string(info.param) + "ms"; });

TEST_F(ComWorker, unloadingTheLibraryStopsWorkersAndClosesPorts)
{
    ASSERT_EQ(openAndStart(), 0);
    // No stop or close comes before this: unloading has to end the worker and close the port by
    // itself, which the peer sees from its side.
    api.reset();
    EXPECT_TRUE(peer->waitForSlaveClosed());
}

} // namespace
