#pragma once

#include "tests/common/waiting.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tess::test {

// One receive record as the program reads it.
struct RxRecord
{
    int16_t channel = 0;
    uint16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    uint16_t status = 0;
    std::vector<uint16_t> data;

    std::string text() const; // the data words as characters
    int64_t millisecondsOfDay() const { return ((hour * 60 + minute) * 60 + second) * 1000LL + millisecond; }
};

using RecordPredicate = std::function<bool(const std::vector<RxRecord> &)>;

// A record reader: writes the oldest record into a buffer of words, returns its data word count or
// -1 (libRXQueueRead, or the library core's rxQueueRead).
using RecordReader = std::function<int32_t(int16_t *)>;

// The oldest record, none when the queue is empty; a record not closed by -1 fails the test.
std::optional<RxRecord> nextRecord(const RecordReader &read);

// Reads records into records until done holds for them or the limit passes; false then.
bool collectUntil(const RecordReader &read, std::vector<RxRecord> &records, const RecordPredicate &done,
    std::chrono::milliseconds limit = generousLimit);

// Records of one queue number, their data joined as characters, and their channel-lost entries.
std::vector<RxRecord> onQueue(const std::vector<RxRecord> &records, int channel);
std::string dataText(const std::vector<RxRecord> &records, int channel);
std::size_t channelLostCount(const std::vector<RxRecord> &records, int channel);

std::vector<int16_t> wordsOf(const std::string &text);

} // namespace tess::test
