#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tess::test {

// One receive record as the program reads it.
struct RxRecord
{
    int16_t channel = 0;
    uint16_t status = 0;
    std::vector<uint16_t> data;
};

// A record reader: writes the oldest record into a buffer of 8202 words, returns its data word
// count or -1 (libRXQueueRead, or the library core's rxQueueRead).
using RecordReader = std::function<int32_t(int16_t *)>;

// Reads records into records until done holds for them or the limit passes; false then.
bool collectUntil(const RecordReader &read, std::vector<RxRecord> &records,
    const std::function<bool(const std::vector<RxRecord> &)> &done);

// The data of the records of one channel joined, as characters; and its channel-lost entries.
std::string dataOf(const std::vector<RxRecord> &records, int channel);
std::size_t channelLostCount(const std::vector<RxRecord> &records, int channel);

std::vector<int16_t> wordsOf(const std::string &text);

} // namespace tess::test
