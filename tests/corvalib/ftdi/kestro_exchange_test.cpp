// Reading the accessory's stream and the command exchange, on the library core bound to the
// simulated D2XX library, and the accessory's channel-lost report.

#include "corvalib/frame/rx_queue.h"
#include "corvalib/ftdi/d2xx_binding.h"
#include "corvalib/ftdi/kestro_exchange.h"
#include "corvalib/ftdi/kestro_monitor.h"
#include "tests/common/test_environment.h"
#include "tests/corvalib/ftdi/fresh_ftdi_binding.h"
#include "tests/sim/sim_test_support.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

using namespace corvalib;

namespace {

// A case talks to one simulated accessory through an open handle. The link belongs to the case as
// well, because it holds the receive buffer, the carried bytes and the command and message entries
// that reading and sending change.
class KestroExchange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The binding takes its D2XX library from the environment, so the path must be set before
        // the acquire.
        setenv("TESSALINE_D2XX_LIBRARY", (tess::test::binaryDir() + "/libftd2xx_sim.so").c_str(), 1);
        ASSERT_EQ(ftdiBindingAcquire(), 0);
        // Only after the reset is the accessory added next sure to be device 0, the one opened
        // below.
        simFtReset();
        accessory = simFtAddAccessory("FT245R USB FIFO", "KT000001");
        ASSERT_EQ(ftdiOpen(0, &handle), 0u);
        ASSERT_EQ(ftdiSetTimeouts(handle, kestroExchangeTimeoutMs, kestroExchangeTimeoutMs), 0u);
    }

    void TearDown() override { ftdiClose(handle); }

    // Puts the bytes into the accessory's stream as they stand, so a case can cut a message at any
    // point.
    void arrive(const std::vector<uint8_t> &bytes)
    {
        simFtAccessoryRaw(accessory, bytes.data(), static_cast<uint32_t>(bytes.size()));
    }

    tess::test::FreshFtdiBinding fresh;
    int accessory = -1;
    d2xx::Handle handle = nullptr;
    KestroLink link;
};

// The first read holds a whole three-byte acknowledgement and two bytes of a four-byte data
// message. Those two stay in the link, the next read adds its bytes behind them, and the message
// then parses as 02 10 00 'q'.
TEST_F(KestroExchange, aReadEndingInsideAMessageCompletesItWithTheNextRead)
{
    arrive({ 0x09, 0x02, 0x00, 0x02, 0x10 });
    ASSERT_EQ(kestroReadBytes(link, handle, 0), 0u);
    int id = 0;
    ASSERT_TRUE(kestroParseMessage(link, id));
    EXPECT_EQ(id, KestroMessage::acknowledgement);
    EXPECT_FALSE(kestroParseMessage(link, id));

    arrive({ 0x00, 'q' });
    ASSERT_EQ(kestroReadBytes(link, handle, 0), 0u);
    ASSERT_TRUE(kestroParseMessage(link, id));
    EXPECT_EQ(id, KestroMessage::dceData);
    const uint8_t *message = link.message(KestroMessage::dceData).bytes;
    EXPECT_EQ(message[1], 0x10);
    EXPECT_EQ(message[2], 0x00);
    EXPECT_EQ(message[3], 'q');
    EXPECT_FALSE(kestroParseMessage(link, id));
}

// Message 2 is four bytes long, so the two bytes 02 02 are carried over. The size after the next
// read counts them too, so that read may ask only for the buffer size less 2, however much is
// waiting.
TEST_F(KestroExchange, aReadNeverFillsTheBufferBeyondItsSize)
{
    arrive(std::vector<uint8_t>(2, 0x02));
    ASSERT_EQ(kestroReadBytes(link, handle, 0), 0u);
    int id = 0;
    EXPECT_FALSE(kestroParseMessage(link, id));
    ASSERT_EQ(link.carry, 2);
    arrive(std::vector<uint8_t>(40000, 0x06));
    ASSERT_EQ(kestroReadBytes(link, handle, 0), 0u);
    EXPECT_EQ(link.size, static_cast<int32_t>(kestroRxBufferSize));
}

// An acknowledgement is 09, the command's number and a result. A wrong number and a result other
// than zero both end in status 18, so the caller cannot tell them apart by the status.
TEST_F(KestroExchange, onlyAnAcknowledgementOfThisCommandWithResultZeroIsAccepted)
{
    struct ReplyCase
    {
        int mode;
        uint32_t result;
    };
    for (const ReplyCase &c : { ReplyCase { simReplyNormal, 0 }, ReplyCase { simReplyWrongCommand, 18 },
             ReplyCase { simReplyRefused, 18 } }) {
        SCOPED_TRACE(c.mode);
        simFtAccessoryReplyMode(accessory, c.mode, 1);
        link.command(KestroCommand::acquisitionControl).bytes[1] = 0x00;
        EXPECT_EQ(kestroSendCommand(
                      link, handle, KestroCommand::acquisitionControl, KestroMessage::acknowledgement),
            c.result);
    }
    // One write per case: a reply that is not accepted does not make the exchange send the command
    // again.
    EXPECT_EQ(sim::accessoryCommands(accessory), (std::vector<std::string> { "01 00", "01 00", "01 00" }));
}

// The waiting bytes would be a perfect success reply to command 1. Status 18 shows that they were
// purged before the write and that the refusal which followed was read instead.
TEST_F(KestroExchange, whatWaitedBeforeTheCommandIsNotTakenForItsReply)
{
    arrive({ 0x09, 0x01, 0x00 });
    simFtAccessoryReplyMode(accessory, simReplyRefused, 1);
    EXPECT_EQ(
        kestroSendCommand(link, handle, KestroCommand::acquisitionControl, KestroMessage::acknowledgement),
        18u);
}

TEST_F(KestroExchange, aReplyToAnEarlierRequestArrivingAfterThePurgeIsPassedOver)
{
    // The status reply is still on its way when the next exchange purges and writes.
    simFtAccessoryReplyDelay(accessory, 100);
    // With 0 as the expected message the call returns without waiting for a reply, which leaves
    // the status reply outstanding.
    ASSERT_EQ(kestroSendCommand(link, handle, KestroCommand::statusRequest, 0), 0u);
    link.command(KestroCommand::acquisitionControl).bytes[1] = 0x00;
    EXPECT_EQ(
        kestroSendCommand(link, handle, KestroCommand::acquisitionControl, KestroMessage::acknowledgement),
        0u);
}

// Without an expected reply the status of the write is the whole result. The failed write returns
// its 4 unchanged, and the accessory has seen only the first command.
TEST_F(KestroExchange, aCommandWithoutReplyReturnsTheWriteStatus)
{
    EXPECT_EQ(kestroSendCommand(link, handle, KestroCommand::statusRequest, 0), 0u);
    simFtFailNext("FT_Write", 4, 1);
    EXPECT_EQ(kestroSendCommand(link, handle, KestroCommand::statusRequest, 0), 4u);
    EXPECT_EQ(sim::accessoryCommands(accessory), (std::vector<std::string> { "04 00 00 00" }));
}

// Empties the receive queue. A record has its channel in word 0, its status in word 8 and its data
// from word 9 on; the read returns the number of data words. Zero is a valid entry without data,
// so only a negative count ends the loop.
std::vector<RxQueueEntry> drainQueue()
{
    std::vector<RxQueueEntry> entries;
    std::vector<int16_t> record(rxRecordWordLimit);
    for (int32_t n; (n = rxQueueRead(record.data())) >= 0;) {
        RxQueueEntry entry;
        entry.channel = record[0];
        entry.status = static_cast<uint16_t>(record[8]);
        entry.data.assign(record.begin() + 9, record.begin() + 9 + n);
        entries.push_back(entry);
    }
    return entries;
}

// Data collected before the loss keep their own channel and status and go out first, so a reader
// gets them before it learns of the loss. Both sides then get an empty entry with status 0x0020.
TEST(KestroChannelLost, pendingDataGoOutOnTheirOwnSideBeforeBothLostEntries)
{
    KestroRecord &record = kestroRecord(3);
    record.dteQueue = 1;
    record.dceQueue = 2;
    record.pendingRecord.channel = 2;
    record.pendingRecord.status = 0x0200;
    record.pendingRecord.data = { 'a', 'b' };

    kestroPushChannelLost(record);

    const std::vector<RxQueueEntry> entries = drainQueue();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].channel, 2);
    EXPECT_EQ(entries[0].status, 0x0200);
    EXPECT_EQ(entries[0].data, (std::vector<uint16_t> { 'a', 'b' }));
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(entries[i].channel, i == 1 ? 1 : 2);
        EXPECT_EQ(entries[i].status, 0x0020);
        EXPECT_TRUE(entries[i].data.empty());
    }
    // The pending record is emptied once queued, otherwise a later push could deliver the same
    // data twice.
    EXPECT_TRUE(record.pendingRecord.data.empty());
}

} // namespace
