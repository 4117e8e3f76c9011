#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

// The offset of local time from UTC, without asking the system at every conversion. The C
// library's local time (tzset, which Qt runs before every local-time conversion) looks at
// /etc/localtime again on each call when TZ is not set, and the idle pass reads the local time
// several times per pass: over a thousand look-ups a second while the program only waits.
//
// The offset is therefore asked once per minute of UTC and kept for that minute. Time zones
// change their offset only at whole minutes, so a change to or from daylight saving time is
// followed at its instant; the zone itself is read afresh at each asking, so a new time zone of
// the system is followed within a minute. Safe on any thread.
class LocalTimeOffset
{
public:
    // The offset in seconds at a UTC instant (seconds since 1970), read afresh from the process's
    // time zone; nothing when the system cannot tell.
    using Query = std::optional<int64_t> (*)(int64_t unixSeconds);

    explicit constexpr LocalTimeOffset(Query query = askSystem)
        : m_query(query)
    {
    }

    // The offset in seconds at a UTC instant (seconds since 1970).
    std::optional<int64_t> secondsAt(int64_t unixSeconds);

    // tzset, so that a changed zone is read, then localtime_r.
    static std::optional<int64_t> askSystem(int64_t unixSeconds);

    // The process's own, for every reader of the local time.
    static LocalTimeOffset &process();

private:
    // Minute and offset packed into one word, so that readers on any thread see a matching pair.
    static constexpr int offsetBits = 20;
    static constexpr int64_t offsetBias = int64_t { 1 } << (offsetBits - 1);

    Query m_query;
    std::atomic<int64_t> m_cache { -1 };
};

// Milliseconds since the local midnight, now.
int64_t localMillisecondsOfDay();
