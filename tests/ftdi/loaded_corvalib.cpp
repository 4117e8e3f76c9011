/*
 * Loads the library against a chosen D2XX library and turns its raw receive buffers into RxRecord
 * values. Construction sets the environment, loads, binds the exports and then initialises; only
 * after that can read() be used. collectUntil() polls through read(), and the free functions
 * filter and join what it gathered.
 */
#include "tests/ftdi/loaded_corvalib.h"

#include "tests/common/test_environment.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace tess::test {
namespace {

// The D2XX library is chosen by the environment, so it is set before the library loads.
std::unique_ptr<CorvalibLibrary> loadWithD2xx(const std::string &d2xxLibrary)
{
    // The last argument overwrites an earlier value, so each new instance gets its own choice.
    setenv("TESSALINE_D2XX_LIBRARY", (binaryDir() + "/" + d2xxLibrary).c_str(), 1);
    return std::make_unique<CorvalibLibrary>();
}

} // namespace

std::string RxRecord::text() const
{
    return std::string(data.begin(), data.end());
}

LoadedCorvalib::LoadedCorvalib(const std::string &d2xxLibrary)
    : library(loadWithD2xx(d2xxLibrary))
{
    CORVALIB_REQUIRED(*library, libInit)();
    initHiresTime(0);
}

std::optional<RxRecord> LoadedCorvalib::read()
{
    std::vector<int16_t> buffer(8288);
    const int32_t n = rxQueueRead(buffer.data());
    // Only a negative count means no record; 0 gives a record with empty data.
    if (n < 0)
        return std::nullopt;
    RxRecord record;
    record.channel = buffer[0];
    // The order must match buffer words 1 to 8, since the loop fills the fields by position.
    uint16_t *fields[] = { &record.year, &record.month, &record.day, &record.hour, &record.minute,
        &record.second, &record.millisecond, &record.status };
    for (int i = 0; i < 8; ++i)
        *fields[i] = static_cast<uint16_t>(buffer[static_cast<size_t>(i + 1)]);
    for (int32_t i = 0; i < n; ++i)
        record.data.push_back(static_cast<uint16_t>(buffer[static_cast<size_t>(9 + i)]));
    // With n = 3 the data fill words 9 to 11 and the end mark is word 12.
    EXPECT_EQ(buffer[static_cast<size_t>(9 + n)], -1);
    return record;
}

bool LoadedCorvalib::collectUntil(
    std::vector<RxRecord> &records, const RecordPredicate &done, std::chrono::milliseconds limit)
{
    return waitUntil(
        [&] {
            // Empties the queue before each check, so done sees everything received so far.
            while (auto record = read())
                records.push_back(*record);
            return done(records);
        },
        limit);
}

std::vector<RxRecord> onQueue(const std::vector<RxRecord> &records, int channel)
{
    std::vector<RxRecord> result;
    for (const RxRecord &record : records) {
        if (record.channel == channel)
            result.push_back(record);
    }
    return result;
}

std::string dataText(const std::vector<RxRecord> &records, int channel)
{
    std::string text;
    for (const RxRecord &record : onQueue(records, channel))
        text += record.text();
    return text;
}

} // namespace tess::test
