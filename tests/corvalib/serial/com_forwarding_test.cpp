// Forwarding between two COM ports inside the library: the workers forward what they receive
// before the receive queue, so a queue nobody reads loses nothing on the line, and a far end that
// stops reading holds the sender back instead of losing bytes.

#include "tests/common/pty_peer.h"
#include "tests/common/waiting.h"
#include "tests/corvalib/serial/serial_api.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

using namespace tess::test;
using namespace std::chrono_literals;

namespace {

constexpr int32_t com5 = 4;
constexpr int32_t com6 = 5;

// Bytes that repeat only after a long run and differ by seed.
std::vector<uint8_t> pattern(std::size_t length, unsigned seed)
{
    std::vector<uint8_t> bytes(length);
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<uint8_t>((i * 131 + i / 251 + seed * 77) & 0xFF);
    return bytes;
}

// Line 1 on COM5 (queue 1), line 2 on COM6 (queue 2), both workers running.
class ComForwarding : public ::testing::Test
{
protected:
    ComForwarding()
    {
        writePortMap({ "COM5=" + line1.slavePath(), "COM6=" + line2.slavePath() });
        api->libInit();
        api->libInitHiresTime(0);
        for (const auto &[port, queue] : { std::pair { com5, 1 }, std::pair { com6, 2 } }) {
            EXPECT_EQ(api->SioResetExt(port, 4096, 4096, 115200, 0, 0, 8, 63, 0), 0);
            EXPECT_EQ(api->libInitQueueing(port, queue, 0, 14, 20), 0);
        }
        api->libRXQueueErase();
        api->libRXQueueDropped();
    }
    ~ComForwarding() override
    {
        api->libRXQueueForward(1, -1, -1);
        api->libRXQueueForward(2, -1, -1);
        api->SioDone(com5);
        api->SioDone(com6);
    }

    PtyPeer line1;
    PtyPeer line2;
    std::unique_ptr<SerialApi> api = std::make_unique<SerialApi>();
};

} // namespace

TEST_F(ComForwarding, routesAreCheckedAndEnded)
{
    EXPECT_EQ(api->libRXQueueForward(1, 2, com6), 0);
    EXPECT_EQ(api->libRXQueueForward(1, -1, -1), 0);
    EXPECT_EQ(api->libRXQueueForward(1, 11, com6), -1);
    EXPECT_EQ(api->libRXQueueForward(256, 2, com6), -1);
    EXPECT_EQ(api->libRXQueueForward(-1, 2, com6), -1);

    // Without a route the bytes only reach the receive queue.
    line1.write(std::string("alone"));
    RxRecord record;
    ASSERT_TRUE(readRecord(*api, record));
    EXPECT_EQ(record.channel, 1);
    EXPECT_TRUE(line2.read(1, 200ms).empty());
}

// The receive queue fills and drops (nobody reads it); the far ends stop reading at first, so
// the transmit queues fill too and the workers hold their lines until the far ends read again.
TEST_F(ComForwarding, bothLinesStayWholeWhileTheReceiveQueueDropsAndTheFarEndsWait)
{
    ASSERT_EQ(api->libRXQueueForward(1, 2, com6), 0);
    ASSERT_EQ(api->libRXQueueForward(2, 1, com5), 0);
    constexpr std::size_t length = 1200000;
    const std::vector<uint8_t> fromLine1 = pattern(length, 1);
    const std::vector<uint8_t> fromLine2 = pattern(length, 2);
    std::vector<uint8_t> atLine1, atLine2;
    {
        PtyWriter writer1(line1, fromLine1);
        PtyWriter writer2(line2, fromLine2);
        EXPECT_TRUE(
            waitUntil([&] { return api->libTXQueueStatus(1) == 2 && api->libTXQueueStatus(2) == 2; }, 60s))
            << "the transmit queues fill while the far ends do not read";
        std::thread reader1([&] { atLine1 = line1.read(length, 60s); });
        atLine2 = line2.read(length, 60s);
        reader1.join();
        EXPECT_FALSE(writer1.failed || writer2.failed);
    }
    // Compared whole, but not printed whole.
    EXPECT_TRUE(atLine2 == fromLine1) << atLine2.size() << " bytes forwarded to line 2";
    EXPECT_TRUE(atLine1 == fromLine2) << atLine1.size() << " bytes forwarded to line 1";
    // The receive queue holds or counted every byte: nothing went missing unseen.
    EXPECT_EQ(api->libRXQueueStatus(), 2);
    const int32_t dropped = api->libRXQueueDropped();
    EXPECT_GT(dropped, 0);
    EXPECT_EQ(int64_t { dropped } + api->libRXQueueBytes(), int64_t { 2 * length });
    EXPECT_EQ(api->libRXQueueDropped(), 0) << "taken by the first call";
}
