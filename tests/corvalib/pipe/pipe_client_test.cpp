#include "corvalib/corvalib.h"
#include "tests/common/corvalib_library.h"
#include "tests/common/pipe_server.h"
#include "tests/common/rx_records.h"
#include "tests/common/waiting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using tess::test::PipeServer;
using tess::test::RxRecord;

constexpr int channel = 1;
constexpr int32_t priority = 14;

// libcorvalib.so as the program binds it, with a pipe channel's calls.
class PipeChannel : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(CORVALIB_BOUND(*library, libInit)(), 132107); }

    int32_t open(const char *name, int32_t type = 0, int32_t target = channel)
    {
        return initPipe(name, target, type, priority);
    }

    // As the program queues for a pipe channel: with port -1, so no serial worker is woken.
    int32_t queue(const std::string &text, int32_t target = channel)
    {
        const std::vector<int16_t> words = tess::test::wordsOf(text);
        return txWrite(-1, words.data(), static_cast<int32_t>(words.size()), target);
    }

    bool collect(const std::function<bool(const std::vector<RxRecord> &)> &done)
    {
        return tess::test::collectUntil(rxRead, records, done);
    }

    bool collectData(const std::string &expected)
    {
        return collect(
            [&](const auto &r) { return tess::test::dataText(r, channel).size() >= expected.size(); });
    }

    // Queues blocks until the transmit queue refuses one and the socket has stopped filling, then
    // tops the queue up until it also refuses a block queued after that: on a loaded machine the
    // worker may still have taken entries out while the socket seemed to stand still. The socket
    // takes far less than the queue holds, so by then the worker waits for the peer to read.
    // Every call is watched: one that waits for the worker's write fails the test.
    std::string fillWhilePeerDoesNotRead(PipeServer &server)
    {
        std::string accepted;
        int block = 0;
        const auto topUp = [&] {
            bool refused = false;
            EXPECT_TRUE(tess::test::returnsWithin([&] {
                for (int tries = 0; tries < 200 && !refused; ++tries, ++block) {
                    const std::string bytes(8192, static_cast<char>('a' + block % 26));
                    const int32_t n = queue(bytes);
                    refused = n == 0;
                    accepted += bytes.substr(0, static_cast<std::size_t>(n));
                }
            })) << "a queue call waited for the worker's blocked write";
            return refused;
        };
        for (int round = 0; round < 100; ++round) {
            if (!topUp()) {
                ADD_FAILURE() << "the queue never filled";
                return accepted;
            }
            waitUntilSocketStandsStill(server);
            // Full only when nothing more is taken after the wait either.
            const std::string probe(1, static_cast<char>('a' + block++ % 26));
            const int32_t n = queue(probe);
            accepted += probe.substr(0, static_cast<std::size_t>(n));
            if (n == 0)
                return accepted;
        }
        ADD_FAILURE() << "the worker kept draining the queue";
        return accepted;
    }

    // The socket stops filling once the worker is stuck in its write.
    static void waitUntilSocketStandsStill(PipeServer &server)
    {
        std::size_t lastUnread = 0;
        int unchanged = 0;
        EXPECT_TRUE(tess::test::waitUntil([&] {
            const std::size_t unread = server.unread();
            unchanged = unread == lastUnread ? unchanged + 1 : 0;
            lastUnread = unread;
            return unread > 0 && unchanged >= 50;
        }));
    }

    std::unique_ptr<tess::test::CorvalibLibrary> library = std::make_unique<tess::test::CorvalibLibrary>();
    decltype(&::libInitPipeClient) initPipe = CORVALIB_BOUND(*library, libInitPipeClient);
    decltype(&::libClosePipeClient) closePipe = CORVALIB_BOUND(*library, libClosePipeClient);
    decltype(&::libTXQueueWrite) txWrite = CORVALIB_BOUND(*library, libTXQueueWrite);
    decltype(&::libTXQueueStatus) txStatus = CORVALIB_BOUND(*library, libTXQueueStatus);
    decltype(&::libTXQueueBytes) txBytes = CORVALIB_BOUND(*library, libTXQueueBytes);
    decltype(&::libRXQueueRead) rxRead = CORVALIB_BOUND(*library, libRXQueueRead);
    std::vector<RxRecord> records;
};

TEST_F(PipeChannel, CarriesDataBothWaysThroughTheQueues)
{
    PipeServer server("Duplex");
    ASSERT_EQ(open(R"(\\.\pipe\Duplex)"), 0);
    ASSERT_TRUE(server.accept());

    server.send("hello pipe");
    ASSERT_TRUE(collectData("hello pipe"));
    EXPECT_EQ(tess::test::dataText(records, channel), "hello pipe");
    EXPECT_EQ(records.front().status, 0);

    // Only the low byte of each word goes out.
    const std::vector<int16_t> words { 0x141, 0x7F42, -1, 0x43 };
    ASSERT_EQ(txWrite(-1, words.data(), 4, channel), 4);
    EXPECT_EQ(server.receive(4),
        "AB\xFF"
        "C");

    // A large block arrives in order, in entries of at most 8192 bytes.
    std::string block;
    for (int i = 0; i < 20000; ++i)
        block += static_cast<char>(i % 251);
    records.clear();
    server.send(block);
    ASSERT_TRUE(collectData(block));
    EXPECT_EQ(tess::test::dataText(records, channel), block);
    for (const RxRecord &record : records)
        EXPECT_LE(record.data.size(), 8192u);

    EXPECT_EQ(closePipe(channel), 0);
    EXPECT_TRUE(server.clientClosed());
}

TEST_F(PipeChannel, ReportsTheLostServerUntilClosedAndOpensAgainOnceItIsBack)
{
    auto server = std::make_unique<PipeServer>("Comeback");
    ASSERT_EQ(open("Comeback"), 0);
    ASSERT_TRUE(server->accept());
    server.reset();
    // Written into the closed pipe: a failed write, not a signal that ends the program.
    ASSERT_EQ(queue("into the void"), 13);

    ASSERT_TRUE(collect([](const auto &r) { return tess::test::channelLostCount(r, channel) >= 2; }));
    EXPECT_EQ(tess::test::dataText(records, channel), "");
    EXPECT_EQ(closePipe(channel), 0);
    EXPECT_EQ(open("Comeback"), -2);

    PipeServer back("Comeback");
    ASSERT_EQ(open("Comeback"), 0);
    ASSERT_TRUE(back.accept());
    records.clear();
    back.send("again");
    ASSERT_TRUE(collectData("again"));
    EXPECT_EQ(tess::test::dataText(records, channel), "again");
    ASSERT_EQ(queue("reply"), 5);
    EXPECT_EQ(back.receive(5), "reply");
    EXPECT_EQ(closePipe(channel), 0);
}

TEST_F(PipeChannel, ANameThatTriesToLeaveThePipeFolderReachesNoSocket)
{
    // Sockets that a crafted name would reach if it were taken as a path.
    PipeServer beside = PipeServer::atPath(PipeServer::pipeFolder() + "/../outside");
    PipeServer above = PipeServer::atPath(tess::test::runtimeDir() + "/outside");
    for (const char *name : { R"(\\.\pipe\..\outside)", "../outside", R"(..\outside)", "../../outside",
             R"(\\.\pipe\..\..\outside)", "" }) {
        EXPECT_EQ(open(name), CORVALIB_START_BAD_NAME) << name;
    }
    const std::string absolute = tess::test::runtimeDir() + "/outside";
    EXPECT_EQ(open(absolute.c_str()), CORVALIB_START_BAD_NAME);
    EXPECT_EQ(open(nullptr), CORVALIB_START_BAD_NAME);
    // A name whose socket path a socket address cannot hold.
    EXPECT_EQ(open(std::string(200, 'n').c_str()), CORVALIB_START_BAD_NAME);
    EXPECT_FALSE(beside.hasWaitingClient());
    EXPECT_FALSE(above.hasWaitingClient());
}

TEST_F(PipeChannel, RefusesBadArgumentsAndReportsAMissingPipe)
{
    PipeServer server("There");
    EXPECT_EQ(open("There", 0, 11), CORVALIB_START_BAD_ARGUMENT);
    EXPECT_EQ(open("There", 0, -1), CORVALIB_START_BAD_ARGUMENT);
    EXPECT_EQ(open("There", 0, 0x18001), CORVALIB_START_BAD_ARGUMENT); // bit 15 set: negative
    EXPECT_EQ(open("There", 3), CORVALIB_START_BAD_ARGUMENT);
    EXPECT_EQ(open("There", -1), CORVALIB_START_BAD_ARGUMENT);
    EXPECT_FALSE(server.hasWaitingClient());
    EXPECT_EQ(open("NotThere"), CORVALIB_START_NOT_OPENED);

    EXPECT_EQ(closePipe(channel), 1);
    EXPECT_EQ(closePipe(11), -1);
    EXPECT_EQ(closePipe(-1), -1);
}

TEST_F(PipeChannel, ASecondOpenOfARunningChannelIsRefusedAndLeavesItWorking)
{
    PipeServer server("Busy");
    ASSERT_EQ(open("Busy"), 0);
    ASSERT_TRUE(server.accept());
    EXPECT_EQ(open("Busy"), CORVALIB_START_STILL_RUNNING);
    EXPECT_FALSE(server.hasWaitingClient());

    server.send("still here");
    ASSERT_TRUE(collectData("still here"));
    EXPECT_EQ(tess::test::dataText(records, channel), "still here");
    ASSERT_EQ(queue("and here"), 8);
    EXPECT_EQ(server.receive(8), "and here");
    EXPECT_EQ(closePipe(channel), 0);
}

TEST_F(PipeChannel, TheTypeLimitsTheDirections)
{
    PipeServer readOnly("ReadOnly");
    ASSERT_EQ(open("ReadOnly", 1, 1), 0);
    ASSERT_TRUE(readOnly.accept());
    readOnly.send("in");
    ASSERT_EQ(queue("out", 1), 3);
    // A read-only client drops what it should send and reports it like a failed write.
    ASSERT_TRUE(collect([](const auto &r) {
        return tess::test::dataText(r, 1) == "in" && tess::test::channelLostCount(r, 1) >= 1;
    }));
    EXPECT_EQ(readOnly.unread(), 0u);
    EXPECT_EQ(txBytes(1), 0);

    PipeServer writeOnly("WriteOnly");
    ASSERT_EQ(open("WriteOnly", 2, 2), 0);
    ASSERT_TRUE(writeOnly.accept());
    writeOnly.send("ignored");
    ASSERT_EQ(queue("out", 2), 3);
    EXPECT_EQ(writeOnly.receive(3), "out");
    ASSERT_EQ(queue("more", 2), 4);
    EXPECT_EQ(writeOnly.receive(4), "more");
    collect([](const auto &) { return true; });
    EXPECT_EQ(tess::test::dataText(records, 2), "");
    EXPECT_EQ(tess::test::channelLostCount(records, 2), 0u);

    EXPECT_EQ(closePipe(1), 0);
    EXPECT_EQ(closePipe(2), 0);
}

TEST_F(PipeChannel, APeerThatStopsReadingDoesNotHoldUpTheProgramsQueueCalls)
{
    PipeServer server("Stalled");
    ASSERT_EQ(open("Stalled"), 0);
    ASSERT_TRUE(server.accept());
    const std::string accepted = fillWhilePeerDoesNotRead(server);

    int32_t status = -1;
    int32_t written = -1;
    EXPECT_TRUE(tess::test::returnsWithin([&] {
        status = txStatus(channel);
        written = queue("late");
    }));
    EXPECT_EQ(status, 2);
    EXPECT_EQ(written, 0);

    // Once the peer reads again, everything queued arrives, in order.
    const std::string received = server.receive(accepted.size());
    EXPECT_EQ(received.size(), accepted.size());
    EXPECT_TRUE(received == accepted);
    EXPECT_EQ(queue("late"), 4);
    EXPECT_EQ(server.receive(4), "late");
    EXPECT_EQ(closePipe(channel), 0);
}

TEST_F(PipeChannel, ClosingWhileThePeerDoesNotReadEndsTheWorkerInTime)
{
    PipeServer server("Stuck");
    ASSERT_EQ(open("Stuck"), 0);
    ASSERT_TRUE(server.accept());
    fillWhilePeerDoesNotRead(server);
    EXPECT_EQ(closePipe(channel), 0);
    EXPECT_EQ(txBytes(channel), 0);
    EXPECT_TRUE(server.clientClosed());
    collect([](const auto &) { return true; });
    EXPECT_EQ(tess::test::channelLostCount(records, channel), 0u);
}

TEST_F(PipeChannel, UnloadingTheLibraryStopsAWorkerLeftRunning)
{
    PipeServer server("LeftOpen");
    ASSERT_EQ(open("LeftOpen"), 0);
    ASSERT_TRUE(server.accept());
    library.reset();
    EXPECT_TRUE(server.clientClosed());
}

} // namespace
