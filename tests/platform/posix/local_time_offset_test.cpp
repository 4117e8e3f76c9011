#include "platform/posix/LocalTimeOffset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

// Central European time as a rule of its own (no zone file needed): UTC+1, and UTC+2 from the
// last Sunday of March, 01:00 UTC, to the last Sunday of October, 01:00 UTC.
const char *const centralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

// The process's TZ for one case, put back afterwards.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char *zone)
    {
        if (const char *old = std::getenv("TZ"))
            m_old = old;
        set(zone);
    }
    ~ScopedTimeZone()
    {
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone &) = delete;
    ScopedTimeZone &operator=(const ScopedTimeZone &) = delete;

    static void set(const char *zone)
    {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    std::optional<std::string> m_old;
};

// Seconds since 1970 of a UTC date and time.
int64_t utc(int year, int month, int day, int hour, int minute, int second)
{
    std::tm broken {};
    broken.tm_year = year - 1900;
    broken.tm_mon = month - 1;
    broken.tm_mday = day;
    broken.tm_hour = hour;
    broken.tm_min = minute;
    broken.tm_sec = second;
    return timegm(&broken);
}

// Instants in the order a running clock meets them: each conversion goes through what the
// earlier ones left kept.
TEST(LocalTimeOffset, followsDaylightSavingTimeAtItsInstant)
{
    const ScopedTimeZone zone(centralEurope);
    LocalTimeOffset offset;
    struct Case
    {
        const char *what;
        int64_t instant;
        int64_t expected;
    };
    const Case cases[] = {
        { "winter", utc(2024, 1, 15, 12, 0, 0), 3600 },
        { "last second of winter time", utc(2024, 3, 31, 0, 59, 59), 3600 },
        { "summer time begins", utc(2024, 3, 31, 1, 0, 0), 7200 },
        { "later in that minute", utc(2024, 3, 31, 1, 0, 59), 7200 },
        { "summer", utc(2024, 7, 1, 23, 30, 0), 7200 },
        { "last second of summer time", utc(2024, 10, 27, 0, 59, 59), 7200 },
        { "winter time again", utc(2024, 10, 27, 1, 0, 0), 3600 },
        { "back to the summer", utc(2024, 7, 1, 23, 30, 10), 7200 },
        { "before 1970", utc(1969, 12, 31, 23, 0, 0), 3600 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(offset.secondsAt(c.instant), c.expected) << c.what;
}

// The local time of day that an instant shows, as the clock readers compute it.
TEST(LocalTimeOffset, localTimeOfDayAcrossTheChanges)
{
    const ScopedTimeZone zone(centralEurope);
    LocalTimeOffset offset;
    const auto localTime = [&](int64_t instant) {
        const int64_t local = instant + offset.secondsAt(instant).value_or(-999999);
        return ((local % 86400) + 86400) % 86400;
    };
    EXPECT_EQ(localTime(utc(2024, 3, 31, 0, 59, 59)), 1 * 3600 + 59 * 60 + 59) << "01:59:59";
    EXPECT_EQ(localTime(utc(2024, 3, 31, 1, 0, 0)), 3 * 3600) << "03:00:00";
    EXPECT_EQ(localTime(utc(2024, 10, 27, 0, 59, 59)), 2 * 3600 + 59 * 60 + 59) << "02:59:59";
    EXPECT_EQ(localTime(utc(2024, 10, 27, 1, 0, 0)), 2 * 3600) << "02:00:00 again";
    EXPECT_EQ(localTime(utc(2024, 12, 31, 23, 30, 0)), 30 * 60) << "past midnight";
}

// The system's zone is read afresh at the next minute, not at every conversion.
TEST(LocalTimeOffset, aNewTimeZoneIsFollowedAtTheNextMinute)
{
    const ScopedTimeZone zone("UTC0");
    LocalTimeOffset offset;
    const int64_t minute = utc(2024, 5, 17, 10, 20, 0);
    EXPECT_EQ(offset.secondsAt(minute), 0);
    ScopedTimeZone::set("EST5");
    EXPECT_EQ(offset.secondsAt(minute + 30), 0) << "kept within the minute";
    EXPECT_EQ(offset.secondsAt(minute + 60), -5 * 3600);
}

int queries = 0;
std::optional<int64_t> answer;

std::optional<int64_t> countingQuery(int64_t)
{
    ++queries;
    return answer;
}

TEST(LocalTimeOffset, asksOncePerMinuteAndAgainAfterAFailure)
{
    LocalTimeOffset offset(countingQuery);
    const int64_t minute = utc(2024, 5, 17, 10, 20, 0);
    queries = 0;
    answer = 7200;
    for (int second = 0; second < 60; ++second) {
        for (int reading = 0; reading < 100; ++reading)
            ASSERT_EQ(offset.secondsAt(minute + second), 7200);
    }
    EXPECT_EQ(queries, 1);
    EXPECT_EQ(offset.secondsAt(minute + 60), 7200);
    EXPECT_EQ(queries, 2) << "the next minute asks again";

    answer.reset();
    EXPECT_EQ(offset.secondsAt(minute + 120), std::nullopt);
    answer = 3600;
    EXPECT_EQ(offset.secondsAt(minute + 121), 3600) << "a failure is not kept";
    EXPECT_EQ(queries, 4);
}

} // namespace
