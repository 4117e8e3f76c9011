/*
 * Exercises the receive queue and the transmit queues, one per channel, through the library's
 * exports. A write appends one entry and returns the number of words it took, 0 when the queue is
 * full; a status is 0 for empty, 1 for holding data and 2 for full. A receive read removes the
 * oldest entry and lays it out in the fixture's record buffer as channel, seven time words,
 * status, data and a closing -1. Data therefore starts at index 9, and the return value is the
 * data count, or -1 when nothing is queued.
 */
#include "corvalib/corvalib.h"
#include "tests/common/corvalib_library.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

// The longest record: channel, seven time words and status make 9, then 8192 data words and the
// terminator.
constexpr int recordWords = 8202;

// The queue exports of the loaded library, as the program's channel code reaches them.
class QueueExports : public testing::Test
{
protected:
    // Has to come before the pointers, whose initialisers look their functions up in it.
    tess::test::CorvalibLibrary lib;
    decltype(&libRXQueueStatus) rxStatus = CORVALIB_BOUND(lib, libRXQueueStatus);
    decltype(&libRXQueueBytes) rxWords = CORVALIB_BOUND(lib, libRXQueueBytes);
    decltype(&libRXQueueErase) rxErase = CORVALIB_BOUND(lib, libRXQueueErase);
    decltype(&libRXQueueDropped) rxDropped = CORVALIB_BOUND(lib, libRXQueueDropped);
    decltype(&libRXQueueRead) rxRead = CORVALIB_BOUND(lib, libRXQueueRead);
    decltype(&libRXQueueWriteBytes) rxWriteBytes = CORVALIB_BOUND(lib, libRXQueueWriteBytes);
    decltype(&libRXQueueWriteWordsAndTime) rxWriteWords = CORVALIB_BOUND(lib, libRXQueueWriteWordsAndTime);
    decltype(&libTXQueueStatus) txStatus = CORVALIB_BOUND(lib, libTXQueueStatus);
    decltype(&libTXQueueBytes) txWords = CORVALIB_BOUND(lib, libTXQueueBytes);
    decltype(&libTXQueueErase) txErase = CORVALIB_BOUND(lib, libTXQueueErase);
    decltype(&libTXQueueWrite) txWrite = CORVALIB_BOUND(lib, libTXQueueWrite);
    decltype(&libPortTXBytes) portTxBytes = CORVALIB_BOUND(lib, libPortTXBytes);

    // One word longer than the longest record and filled with a pattern, so that a read going past
    // its end shows as a changed word.
    std::vector<int16_t> record = std::vector<int16_t>(recordWords + 1, 0x5A5A);

    // Queues one entry of equal bytes and returns the count the library accepted, which may be
    // less than asked for.
    int32_t pushBytes(int count, int32_t channel = 1)
    {
        const std::vector<uint8_t> bytes(static_cast<std::size_t>(count), 0x41);
        return rxWriteBytes(bytes.data(), count, channel);
    }
};

TEST_F(QueueExports, EmptyReceiveQueueReadsNineZerosAndTerminator)
{
    EXPECT_EQ(rxStatus(), 0);
    // Even without an entry the buffer is written: an empty record takes ten words, so a caller
    // must have room for them.
    EXPECT_EQ(rxRead(record.data()), -1);
    const std::vector<int16_t> expected { 0, 0, 0, 0, 0, 0, 0, 0, 0, -1 };
    EXPECT_EQ(std::vector<int16_t>(record.begin(), record.begin() + 10), expected);
    EXPECT_EQ(record[10], 0x5A5A) << "wrote past the empty record";
}

TEST_F(QueueExports, ByteEntryReadsBackAsStampedRecord)
{
    const std::array<uint8_t, 3> bytes { 0x00, 0x7F, 0xFF };
    ASSERT_EQ(rxWriteBytes(bytes.data(), 3, 0x10002), 3) << "channel is the low 16 bits";
    EXPECT_EQ(rxStatus(), 1);
    // The count covers data words only; the nine header words are left out.
    EXPECT_EQ(rxWords(), 3);

    ASSERT_EQ(rxRead(record.data()), 3);
    EXPECT_EQ(record[0], 2);
    EXPECT_GE(record[1], 2024); // year
    EXPECT_GE(record[2], 1);
    EXPECT_LE(record[2], 12);
    EXPECT_GE(record[3], 1);
    EXPECT_LE(record[3], 31);
    EXPECT_LE(record[4], 23);
    EXPECT_LE(record[5], 59);
    EXPECT_LE(record[6], 59);
    EXPECT_LE(record[7], 999);
    EXPECT_EQ(record[8], 0) << "status";
    EXPECT_EQ(record[9], 0x00);
    EXPECT_EQ(record[10], 0x7F);
    EXPECT_EQ(record[11], 0xFF) << "bytes are words 0 to 255";
    EXPECT_EQ(record[12], -1);
    EXPECT_EQ(record[13], 0x5A5A);
    EXPECT_EQ(rxWords(), 0);
    EXPECT_EQ(rxStatus(), 0);
}

TEST_F(QueueExports, WordsAndTimeKeepTheirTimeStatusAndWords)
{
    // The input has a record's layout without the channel: seven time words, the status, then the
    // data. The count of 2 is for the data alone, though ten words are read.
    const std::array<int16_t, 10> words { 2025, 12, 31, 23, 59, 58, 999, 0x0A24, 0x1234, -2 };
    ASSERT_EQ(rxWriteWords(words.data(), 2, 101), 2);
    ASSERT_EQ(rxRead(record.data()), 2);
    const std::vector<int16_t> expected { 101, 2025, 12, 31, 23, 59, 58, 999, 0x0A24, 0x1234, -2, -1 };
    EXPECT_EQ(std::vector<int16_t>(record.begin(), record.begin() + 12), expected);
}

TEST_F(QueueExports, EntriesComeOutInOrderAndNegativeChannelsSurvive)
{
    const std::array<uint8_t, 1> a { 1 };
    const std::array<uint8_t, 2> b { 2, 3 };
    // The low 16 bits are kept as a signed number, so 0xFFFF comes back as -1.
    ASSERT_EQ(rxWriteBytes(a.data(), 1, 0xFFFF), 1);
    ASSERT_EQ(rxWriteBytes(b.data(), 2, 2), 2);
    EXPECT_EQ(rxWords(), 3);
    ASSERT_EQ(rxRead(record.data()), 1);
    EXPECT_EQ(record[0], -1);
    EXPECT_EQ(record[9], 1);
    ASSERT_EQ(rxRead(record.data()), 2);
    EXPECT_EQ(record[0], 2);
    EXPECT_EQ(record[10], 3);
}

TEST_F(QueueExports, WriteExportsRefuseEmptyBlocksAndCutLongOnes)
{
    // A count of zero or less is answered with 0 and queues nothing, even with a null pointer.
    EXPECT_EQ(pushBytes(0), 0);
    EXPECT_EQ(rxWriteBytes(nullptr, -5, 1), 0);
    EXPECT_EQ(rxWriteWords(nullptr, 0, 1), 0);
    EXPECT_EQ(rxStatus(), 0);

    // The surplus of 1808 bytes is cut off, and the return value is how the caller learns of it.
    EXPECT_EQ(pushBytes(10000), 8192);
    EXPECT_EQ(rxWords(), 8192);
    ASSERT_EQ(rxRead(record.data()), 8192);
    EXPECT_EQ(record[9 + 8191], 0x41);
    EXPECT_EQ(record[recordWords - 1], -1) << "a full record takes 8202 words";
    EXPECT_EQ(record[recordWords], 0x5A5A) << "and not one more";
}

TEST_F(QueueExports, ReceiveQueueRefusesTheEntryAfter16000AndCountsWhatItDrops)
{
    // Reading the drop count also clears it, so this call makes the count at the end start from
    // zero.
    rxDropped();
    for (int i = 0; i < 16000; ++i)
        ASSERT_EQ(pushBytes(1), 1) << "entry " << i;
    EXPECT_EQ(rxWords(), 16000);
    EXPECT_EQ(rxStatus(), 2);
    EXPECT_EQ(pushBytes(1), 0);
    const std::array<int16_t, 9> words { 2025, 1, 1, 0, 0, 0, 0, 0, 7 };
    EXPECT_EQ(rxWriteWords(words.data(), 1, 1), 0);

    // Making room turns the status from full to 1, and the queue takes entries again.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(rxRead(record.data()), 1);
        EXPECT_EQ(record[8], 0) << "an entry queued before the loss";
    }
    EXPECT_EQ(rxStatus(), 1);
    EXPECT_EQ(pushBytes(1, 2), 1);
    EXPECT_EQ(pushBytes(1), 1);
    EXPECT_EQ(pushBytes(1), 1);
    // Empties out the other 15997 old entries, so that the next read meets the first one written
    // after the loss.
    for (int i = 3; i < 16000; ++i)
        ASSERT_EQ(rxRead(record.data()), 1);
    // The entries after the loss are as they were written: the reader learns of it by the count.
    for (const int16_t channel : { 2, 1, 1 }) {
        ASSERT_EQ(rxRead(record.data()), 1);
        EXPECT_EQ(record[0], channel);
        EXPECT_EQ(record[8], 0) << "channel " << channel;
    }
    EXPECT_EQ(rxDropped(), 2) << "a byte and a word refused";
    EXPECT_EQ(rxDropped(), 0) << "taken by the first call";
}

TEST_F(QueueExports, WordLimitLetsOneEntryPastAndRefusesTheNext)
{
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ(pushBytes(8192), 8192);
    // 30 * 8192 + 4239 = 249999 words, the last count at which the queue still accepts an entry.
    ASSERT_EQ(pushBytes(4239), 4239);
    ASSERT_EQ(rxWords(), 249999);
    EXPECT_EQ(rxStatus(), 1);

    // The limit is tested against what is queued already, not against the sum: the whole entry
    // goes in and takes the count to 258191. Code that sizes storage by the limit must allow for
    // one full entry more.
    EXPECT_EQ(pushBytes(8192), 8192);
    EXPECT_EQ(rxWords(), 258191);
    EXPECT_EQ(rxStatus(), 2);
    EXPECT_EQ(pushBytes(1), 0);
    EXPECT_EQ(rxWords(), 258191);

    // Clears the count of the byte just refused, so that only erased words are counted next.
    rxDropped();
    EXPECT_EQ(rxErase(), 0);
    EXPECT_EQ(rxDropped(), 258191) << "what was erased counts as dropped";
    EXPECT_EQ(rxWords(), 0);
    EXPECT_EQ(rxStatus(), 0);
    EXPECT_EQ(rxRead(record.data()), -1);
}

TEST_F(QueueExports, RecordsSurviveManyTurnsOfTheQueuesStorage)
{
    // About three million words in records of every size, a few held at a time.
    std::vector<std::vector<uint8_t>> pending;
    for (int i = 0; i < 800; ++i) {
        // Multiplying by an odd number and taking the remainder scatters the lengths between 1 and
        // 8192, so records start and end at ever different places in the storage.
        std::vector<uint8_t> bytes(static_cast<std::size_t>(1 + (i * 7919) % 8192));
        // The pattern starts at the record's own number, so a neighbouring record or shifted data
        // would not match.
        for (std::size_t k = 0; k < bytes.size(); ++k)
            bytes[k] = static_cast<uint8_t>(i + k);
        ASSERT_EQ(rxWriteBytes(bytes.data(), static_cast<int32_t>(bytes.size()), i % 3),
            static_cast<int32_t>(bytes.size()));
        pending.push_back(std::move(bytes));
        // Records are read back in threes, which leaves several entries waiting at once before the
        // queue runs empty.
        if (pending.size() < 3)
            continue;
        for (std::size_t r = 0; r < pending.size(); ++r) {
            const std::vector<uint8_t> &expected = pending[r];
            ASSERT_EQ(rxRead(record.data()), static_cast<int32_t>(expected.size())) << "record " << i;
            for (std::size_t k = 0; k < expected.size(); ++k)
                ASSERT_EQ(record[9 + k], expected[k]) << "record " << i << " word " << k;
            ASSERT_EQ(record[9 + expected.size()], -1);
        }
        pending.clear();
        ASSERT_EQ(rxWords(), 0);
    }
}

TEST_F(QueueExports, ConcurrentProducersKeepTheirOrder)
{
    constexpr int perChannel = 20000;
    auto produce = [this](int32_t channel) {
        // The number goes up only when the entry was taken. A refused one is tried again with the
        // same number, so the reader sees no gaps.
        for (int n = 0; n < perChannel;) {
            // Low byte first; 20000 fits in two bytes, and the reader puts them together again.
            const std::array<uint8_t, 2> bytes { static_cast<uint8_t>(n & 0xFF),
                static_cast<uint8_t>(n >> 8) };
            if (rxWriteBytes(bytes.data(), 2, channel) == 2)
                ++n;
            else
                std::this_thread::yield(); // full: the reader makes room
        }
    };
    std::thread first(produce, 1);
    std::thread second(produce, 2);
    // The number expected next, indexed by channel; element 0 is unused. Only the order within a
    // channel is fixed, as the two threads may interleave freely.
    std::array<int, 3> next { 0, 0, 0 };
    int received = 0;
    while (received < 2 * perChannel) {
        // Empty for the moment: the producers have not finished, so the loop asks again.
        if (rxRead(record.data()) < 0)
            continue;
        ASSERT_TRUE(record[0] == 1 || record[0] == 2) << record[0];
        const int sequence = record[9] | (record[10] << 8);
        ASSERT_EQ(sequence, next[static_cast<std::size_t>(record[0])]) << "channel " << record[0];
        ++next[static_cast<std::size_t>(record[0])];
        ++received;
    }
    first.join();
    second.join();
    EXPECT_EQ(rxStatus(), 0);
    EXPECT_EQ(rxWords(), 0);
}

TEST_F(QueueExports, TransmitWriteCutsAt8192AndCountsWords)
{
    const std::vector<int16_t> words(10000, 0x155);
    EXPECT_EQ(txWrite(-1, words.data(), 10000, 3), 8192);
    // The second entry adds to the first: 8192 + 5 = 8197 words on channel 3.
    EXPECT_EQ(txWrite(-1, words.data(), 5, 0x20003), 5) << "channel is the low 16 bits";
    EXPECT_EQ(txWords(3), 8197);
    EXPECT_EQ(txStatus(3), 1);
    EXPECT_EQ(txStatus(4), 0);
    EXPECT_EQ(txErase(3), 0);
    EXPECT_EQ(txWords(3), 0);
    EXPECT_EQ(txStatus(3), 0);
}

TEST_F(QueueExports, TransmitExportsAnswerBadChannelsAsDocumented)
{
    const std::array<int16_t, 2> words { 1, 2 };
    // Channel 11 is the first past the end. 0xFFFF and 0x8000 become negative when the low 16 bits
    // are read as signed, so they are refused too.
    for (int32_t channel : { 11, -1, 0xFFFF, 0x8000 }) {
        SCOPED_TRACE(channel);
        EXPECT_EQ(txWrite(-1, words.data(), 2, channel), -1);
        EXPECT_EQ(txStatus(channel), 0);
        EXPECT_EQ(txWords(channel), 0);
        EXPECT_EQ(txErase(channel), 1);
    }
    // A count of 0 returns 0 even for a channel that would otherwise give -1.
    EXPECT_EQ(txWrite(-1, words.data(), 0, 11), 0) << "count is checked before the channel";
    EXPECT_EQ(txWrite(-1, nullptr, -3, 0), 0);
    EXPECT_EQ(txWords(0), 0);
}

TEST_F(QueueExports, TransmitQueueHasTheReceiveQueuesLimits)
{
    const std::array<int16_t, 1> word { 7 };
    // Uses channel 10, the highest one, so the limit is reached on the last queue of the table.
    for (int i = 0; i < 16000; ++i)
        ASSERT_EQ(txWrite(-1, word.data(), 1, 10), 1) << "entry " << i;
    EXPECT_EQ(txStatus(10), 2);
    EXPECT_EQ(txWrite(-1, word.data(), 1, 10), 0);
    EXPECT_EQ(txStatus(9), 0) << "each channel has its own queue";
    EXPECT_EQ(txWrite(-1, word.data(), 1, 9), 1);
}

TEST_F(QueueExports, PortTransmitBytesChecksThePortRange)
{
    // Ports run from 0 to 255. Outside that range the answer is -1, which stays distinct from the
    // -3 of a closed port.
    EXPECT_EQ(portTxBytes(-1), -1);
    EXPECT_EQ(portTxBytes(256), -1);
    EXPECT_EQ(portTxBytes(0), -3) << "a port that was never opened counts as closed";
    const std::array<int16_t, 1> word { 7 };
    EXPECT_EQ(txWrite(255, word.data(), 1, 0), 1) << "a closed port gets its entry queued all the same";
}

} // namespace
