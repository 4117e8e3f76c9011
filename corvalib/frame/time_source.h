#pragma once

#include "corvalib/corvalib.h"

#include <cstdint>
#include <optional>

// The clock's view of the machine: a fine-grained counter and the coarse system time. The library
// runs on systemTimeSource(); tests hand the clock a source of their own and drive time by hand.
//
// Times are counts of 100 ns since 1601-01-01, the scale the time stamps were defined on.
namespace corvalib {

inline constexpr int64_t fileTimeTicksPerSecond = 10000000;
inline constexpr int64_t fileTimeTicksPerMillisecond = 10000;
// 1970-01-01 on the file-time scale.
inline constexpr int64_t unixEpochFileTime = 116444736000000000;

class TimeSource
{
public:
    virtual ~TimeSource() = default;

    // Counter ticks per second; 0 when the machine has no counter.
    virtual int64_t counterFrequency() = 0;
    virtual int64_t counter() = 0;

    // The system time (UTC) as a file time.
    virtual int64_t systemFileTime() = 0;

    // The local time that corresponds to a UTC file time; none when the conversion fails.
    virtual std::optional<int64_t> toLocalFileTime(int64_t utcFileTime) = 0;

    // Gives the processor away while waiting for the system time to step.
    virtual void yield() = 0;
};

// std::chrono::steady_clock as the counter, std::chrono::system_clock as the system time, the
// process's time zone for local time.
TimeSource &systemTimeSource();

// The broken-down form of a file time (no time-zone conversion).
CorvalibSystemTime fileTimeToSystemTime(int64_t fileTime);

} // namespace corvalib
