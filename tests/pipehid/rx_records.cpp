/*
 * Collects receive records through a reader passed in by the test, then answers questions about
 * one channel's data and losses. The same buffer is reused for each read, so every record copies
 * its words out before the next one.
 */
#include "tests/pipehid/rx_records.h"

#include "tests/common/waiting.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tess::test {
namespace {

// Nine header words, the data and one end mark: 9 + 8192 + 1 = 8202, so n may be at most 8192.
constexpr std::size_t recordWords = 8202;
constexpr uint16_t channelLost = 0x0020;

} // namespace

bool collectUntil(const RecordReader &read, std::vector<RxRecord> &records,
    const std::function<bool(const std::vector<RxRecord> &)> &done)
{
    std::vector<int16_t> buffer(recordWords);
    return waitUntil([&] {
        int32_t n = 0;
        while ((n = read(buffer.data())) >= 0) {
            RxRecord record;
            record.channel = buffer[0];
            record.status = static_cast<uint16_t>(buffer[8]);
            record.data.assign(buffer.begin() + 9, buffer.begin() + 9 + n);
            EXPECT_EQ(buffer[static_cast<std::size_t>(9 + n)], -1);
            records.push_back(std::move(record));
        }
        return done(records);
    });
}

std::string dataOf(const std::vector<RxRecord> &records, int channel)
{
    std::string text;
    for (const RxRecord &record : records) {
        // Appending narrows each word to a character, keeping its low byte.
        if (record.channel == channel)
            text.append(record.data.begin(), record.data.end());
    }
    return text;
}

std::size_t channelLostCount(const std::vector<RxRecord> &records, int channel)
{
    return static_cast<std::size_t>(
        std::count_if(records.begin(), records.end(), [channel](const RxRecord &r) {
            // The status must match exactly: 0x0021, or a record with data, is not counted.
            return r.channel == channel && r.status == channelLost && r.data.empty();
        }));
}

std::vector<int16_t> wordsOf(const std::string &text)
{
    return std::vector<int16_t>(text.begin(), text.end());
}

} // namespace tess::test
