/*
 * Checks the worker's side of the transmit queues: words written to a channel through
 * txQueueWriteWords wait as entries until a TxQueueAccess copies the front one out as bytes and
 * then removes it. Copying and removing are separate steps, so a send that has not finished can be
 * repeated from the same entry.
 */
#include "corvalib/frame/rx_queue.h"
#include "corvalib/frame/tx_queues.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using corvalib::TxQueueAccess;

TEST(TxQueueDrain, WorkerSendsTheLowBytesAndRemovesTheEntryWhenDone)
{
    // One byte is sent per word, its low half: 0x141 gives 0x41, -1 (0xFFFF) gives 0xFF and 0x7F00
    // gives 0x00.
    const std::array<int16_t, 3> first { 0x141, -1, 0x7F00 };
    const std::array<int16_t, 1> second { 0x42 };
    ASSERT_EQ(corvalib::txQueueWriteWords(5, first.data(), 3), 3);
    ASSERT_EQ(corvalib::txQueueWriteWords(5, second.data(), 1), 1);
    ASSERT_EQ(corvalib::txQueueWords(5), 4u);

    std::array<uint8_t, 8> buffer {};
    {
        TxQueueAccess access;
        ASSERT_TRUE(access.hasEntry(5));
        EXPECT_FALSE(access.hasEntry(4));
        // Four words are queued, but a copy stays within the front entry and returns its 3.
        ASSERT_EQ(access.copyFront(5, buffer.data(), buffer.size()), 3u);
        EXPECT_EQ(buffer[0], 0x41);
        EXPECT_EQ(buffer[1], 0xFF);
        EXPECT_EQ(buffer[2], 0x00);
        // A write that is still pending leaves the entry where it is.
    }
    EXPECT_EQ(corvalib::txQueueWords(5), 4u);
    {
        TxQueueAccess access;
        ASSERT_EQ(access.copyFront(5, buffer.data(), buffer.size()), 3u);
        access.removeFront(5);
        ASSERT_EQ(access.copyFront(5, buffer.data(), buffer.size()), 1u);
        EXPECT_EQ(buffer[0], 0x42);
        access.removeFront(5);
        EXPECT_FALSE(access.hasEntry(5));
        EXPECT_EQ(access.copyFront(5, buffer.data(), buffer.size()), 0u);
        // Removing from a channel that is already empty must change nothing.
        access.removeFront(5);
    }
    EXPECT_EQ(corvalib::txQueueWords(5), 0u);
    EXPECT_EQ(corvalib::txQueueStatus(5), corvalib::QueueStatus::empty);
}

TEST(TxQueueDrain, CopyStopsAtTheWorkersBuffer)
{
    const std::vector<int16_t> words(corvalib::entryWordLimit, 0x33);
    ASSERT_EQ(corvalib::txQueueWriteWords(0, words.data(), static_cast<int32_t>(words.size())), 8192);
    std::array<uint8_t, 100> small {};
    TxQueueAccess access;
    // The entry holds 8192 words; the copy is cut to the 100 bytes that fit.
    EXPECT_EQ(access.copyFront(0, small.data(), small.size()), 100u);
    EXPECT_EQ(access.copyFront(11, small.data(), small.size()), 0u);
}

} // namespace
