/*
 * Decodes the word buffers a RecordReader fills into RxRecord values and selects among them by
 * queue number. nextRecord() takes one record off the queue, collectUntil() repeats that while it
 * polls, and the remaining helpers work on the collected list without changing it.
 */
#include "tests/common/rx_records.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tess::test {
namespace {

// Room for the largest record any worker writes.
constexpr std::size_t recordWords = 8288;
constexpr uint16_t channelLost = 0x0020;

} // namespace

std::string RxRecord::text() const
{
    return std::string(data.begin(), data.end());
}

std::optional<RxRecord> nextRecord(const RecordReader &read)
{
    std::vector<int16_t> buffer(recordWords);
    const int32_t n = read(buffer.data());
    // Only a negative count means an empty queue; 0 is a record without data words, as
    // channelLostCount() expects.
    if (n < 0)
        return std::nullopt;
    RxRecord record;
    record.channel = buffer[0];
    uint16_t *fields[] = { &record.year, &record.month, &record.day, &record.hour, &record.minute,
        &record.second, &record.millisecond, &record.status };
    for (std::size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = static_cast<uint16_t>(buffer[i + 1]);
    // The channel and eight fields fill words 0 to 8. With n = 3 the data is words 9 to 11 and the
    // closing -1 is word 12.
    record.data.assign(buffer.begin() + 9, buffer.begin() + 9 + n);
    EXPECT_EQ(buffer[static_cast<std::size_t>(9 + n)], -1);
    return record;
}

bool collectUntil(const RecordReader &read, std::vector<RxRecord> &records, const RecordPredicate &done,
    std::chrono::milliseconds limit)
{
    return waitUntil(
        [&] {
            // Empties the queue before asking done, which sees everything in the list, including
            // records from earlier calls.
            while (auto record = nextRecord(read))
                records.push_back(std::move(*record));
            return done(records);
        },
        limit);
}

std::vector<RxRecord> onQueue(const std::vector<RxRecord> &records, int channel)
{
    std::vector<RxRecord> result;
    std::copy_if(records.begin(), records.end(), std::back_inserter(result),
        [channel](const RxRecord &r) { return r.channel == channel; });
    return result;
}

std::string dataText(const std::vector<RxRecord> &records, int channel)
{
    std::string text;
    for (const RxRecord &record : onQueue(records, channel))
        text += record.text();
    return text;
}

std::size_t channelLostCount(const std::vector<RxRecord> &records, int channel)
{
    return static_cast<std::size_t>(
        std::count_if(records.begin(), records.end(), [channel](const RxRecord &r) {
            return r.channel == channel && r.status == channelLost && r.data.empty();
        }));
}

std::vector<int16_t> wordsOf(const std::string &text)
{
    return std::vector<int16_t>(text.begin(), text.end());
}

} // namespace tess::test
