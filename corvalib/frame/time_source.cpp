/*
 * Supplies the clock with a nanosecond counter, UTC file times and local file times, and breaks a
 * file time down into calendar fields. Local time is UTC plus an offset looked up for that second,
 * so the result is again a file time and can go through the same breakdown. The breakdown splits
 * the count into whole days and a rest, and turns the days into a date with integer arithmetic
 * alone.
 */
#include "corvalib/frame/time_source.h"

#include "corvalib/frame/resident.h"
#include "platform/posix/LocalTimeOffset.h"

#include <chrono>
#include <thread>

namespace corvalib {

namespace {

class SystemTimeSource final : public TimeSource
{
public:
    int64_t counterFrequency() override { return nanosecondsPerSecond; }

    // Readings mean something only as differences: the steady clock never runs back, but its
    // starting point is unspecified.
    int64_t counter() override
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    int64_t systemFileTime() override
    {
        const auto sinceUnixEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::system_clock::now().time_since_epoch());
        return unixEpochFileTime + sinceUnixEpoch.count() / 100;
    }

    // Every time stamp passes here: the offset is kept per minute rather than asked each time.
    std::optional<int64_t> toLocalFileTime(int64_t utcFileTime) override
    {
        // Rounding down keeps times before 1970 in their own second: one tick before the epoch
        // gives -1, where plain division would give 0.
        const int64_t unixSeconds = floorDiv(utcFileTime - unixEpochFileTime, fileTimeTicksPerSecond);
        const std::optional<int64_t> offsetSeconds = LocalTimeOffset::process().secondsAt(unixSeconds);
        if (!offsetSeconds)
            return std::nullopt;
        return utcFileTime + *offsetSeconds * fileTimeTicksPerSecond;
    }

    void yield() override { std::this_thread::yield(); }

private:
    static constexpr int64_t nanosecondsPerSecond = 1000000000;

    static int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
};

// Days since 1970-01-01 to a civil date (proleptic Gregorian calendar).
void civilFromDays(int64_t days, int64_t &year, unsigned &month, unsigned &day)
{
    // Counts from 0000-03-01 instead, so that a leap day is the last day of its year. For
    // 1970-01-01, days 0 becomes 719468: era 4, dayOfEra 135080, yearOfEra 369, dayOfYear 306,
    // monthIndex 10, hence month 1, day 1.
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    // January and February close a year that began in March, so they belong to the next civil
    // year: 369 + 1600 + 1 = 1970.
    year = static_cast<int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

} // namespace

// Never destroyed, so that no worker still running at exit calls a torn-down object.
TimeSource &systemTimeSource()
{
    static Resident<SystemTimeSource> source;
    return *source;
}

CorvalibSystemTime fileTimeToSystemTime(int64_t fileTime)
{
    constexpr int64_t ticksPerDay = 86400 * fileTimeTicksPerSecond;
    constexpr int64_t unixEpochDays = unixEpochFileTime / ticksPerDay;
    int64_t days = fileTime / ticksPerDay;
    int64_t rest = fileTime % ticksPerDay;
    // Division truncates toward zero, so a time before 1601 borrows a day: -1 becomes day -1 with
    // ticksPerDay - 1 left, which is 1600-12-31 23:59:59.999.
    if (rest < 0) {
        rest += ticksPerDay;
        --days;
    }
    int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    civilFromDays(days - unixEpochDays, year, month, day);
    const int64_t milliseconds = rest / fileTimeTicksPerMillisecond;
    CorvalibSystemTime out {};
    out.year = static_cast<uint16_t>(year);
    out.month = static_cast<uint16_t>(month);
    // 1601-01-01 was a Monday.
    out.dayOfWeek = static_cast<uint16_t>((days % 7 + 7 + 1) % 7);
    out.day = static_cast<uint16_t>(day);
    out.hour = static_cast<uint16_t>(milliseconds / 3600000);
    out.minute = static_cast<uint16_t>(milliseconds / 60000 % 60);
    out.second = static_cast<uint16_t>(milliseconds / 1000 % 60);
    out.milliseconds = static_cast<uint16_t>(milliseconds % 1000);
    return out;
}

} // namespace corvalib
