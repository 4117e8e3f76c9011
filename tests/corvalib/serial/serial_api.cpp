/*
 * Turns the library's raw exports into calls the serial tests can compare. readData gathers bytes
 * by calling readRecord in a loop, which polls libRXQueueRead through waitUntil and unpacks nine
 * header words and the data. queueBytes goes the other way, widening bytes to words for the
 * transmit queue.
 */
#include "tests/corvalib/serial/serial_api.h"

#include "tests/common/waiting.h"

namespace tess::test {

using Clock = std::chrono::steady_clock;

std::string SerialApi::lastErrorText(int32_t *number)
{
    char buffer[120] = {};
    const int32_t n = SioWinError(buffer, sizeof buffer);
    if (number)
        *number = n;
    return buffer;
}

bool readRecord(SerialApi &api, RxRecord &record, std::chrono::milliseconds limit)
{
    // The 0x5555 filling cannot be mistaken for the closing -1, so a missing terminator is
    // noticed.
    std::vector<int16_t> words(8288, 0x5555);
    int32_t n = -1;
    if (!waitUntil([&] { return (n = api.libRXQueueRead(words.data())) >= 0; }, limit))
        return false;
    record.channel = words[0];
    record.year = static_cast<uint16_t>(words[1]);
    record.month = static_cast<uint16_t>(words[2]);
    record.day = static_cast<uint16_t>(words[3]);
    record.hour = static_cast<uint16_t>(words[4]);
    record.minute = static_cast<uint16_t>(words[5]);
    record.second = static_cast<uint16_t>(words[6]);
    record.millisecond = static_cast<uint16_t>(words[7]);
    record.status = static_cast<uint16_t>(words[8]);
    record.data.clear();
    for (int32_t i = 0; i < n; ++i)
        record.data.push_back(static_cast<uint8_t>(words[9 + i]));
    // With n = 2 the data sits in words 9 and 10, and the -1 belongs in word 11.
    record.terminated = words[9 + n] == -1;
    return true;
}

std::vector<uint8_t> readData(SerialApi &api, std::size_t count, std::chrono::milliseconds limit)
{
    std::vector<uint8_t> data;
    const auto deadline = Clock::now() + limit;
    RxRecord record;
    while (data.size() < count) {
        // All records share one deadline, so a slow trickle cannot stretch the wait. Records are
        // appended whole, so the result may be longer than count.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || !readRecord(api, record, left))
            break;
        data.insert(data.end(), record.data.begin(), record.data.end());
    }
    return data;
}

int32_t queueBytes(SerialApi &api, int32_t port, const std::vector<uint8_t> &bytes, int32_t channel)
{
    const std::vector<int16_t> words(bytes.begin(), bytes.end());
    return api.libTXQueueWrite(port, words.data(), static_cast<int32_t>(words.size()), channel);
}

} // namespace tess::test
