/*
 * Finds the offset of local time from UTC and, with it, the milliseconds since local midnight.
 * secondsAt() keeps the last answer packed with its minute in one atomic number, so a thread
 * cannot pair one minute with the offset of another.
 */
#include "platform/posix/LocalTimeOffset.h"

#include <chrono>
#include <ctime>

namespace {

constexpr int64_t secondsPerMinute = 60;
constexpr int64_t millisecondsPerDay = 86400000;

int64_t floorDiv(int64_t a, int64_t b)
{
    // Rounds down where plain division rounds towards zero: -1 by 60 gives -1, not 0.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

} // namespace

std::optional<int64_t> LocalTimeOffset::secondsAt(int64_t unixSeconds)
{
    const int64_t minute = floorDiv(unixSeconds, secondsPerMinute);
    const int64_t packed = m_cache.load(std::memory_order_relaxed);
    if (packed >= 0 && (packed >> offsetBits) == minute)
        return (packed & ((int64_t { 1 } << offsetBits) - 1)) - offsetBias;
    const std::optional<int64_t> offset = m_query(unixSeconds);
    // The bias keeps the low bits from going negative; an offset or minute that does not fit is
    // returned but not cached.
    if (offset && minute >= 0 && *offset > -offsetBias && *offset < offsetBias)
        m_cache.store(minute << offsetBits | (*offset + offsetBias), std::memory_order_relaxed);
    return offset;
}

std::optional<int64_t> LocalTimeOffset::askSystem(int64_t unixSeconds)
{
    // localtime_r need not read the time zone setting itself.
    tzset();
    const auto seconds = static_cast<std::time_t>(unixSeconds);
    std::tm broken {};
    if (localtime_r(&seconds, &broken) == nullptr)
        return std::nullopt;
    return broken.tm_gmtoff;
}

LocalTimeOffset &LocalTimeOffset::process()
{
    // Trivially destructible: threads still running at exit may read it.
    static LocalTimeOffset offset;
    return offset;
}

int64_t localMillisecondsOfDay()
{
    const int64_t utcMs = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch())
                              .count();
    const int64_t offsetSeconds = LocalTimeOffset::process().secondsAt(floorDiv(utcMs, 1000)).value_or(0);
    const int64_t localMs = utcMs + offsetSeconds * 1000;
    // The second remainder brings times before 1970 into range: -3600000 becomes 82800000, which
    // is 23:00.
    return (localMs % millisecondsPerDay + millisecondsPerDay) % millisecondsPerDay;
}
