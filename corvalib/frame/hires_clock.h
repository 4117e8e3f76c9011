#pragma once

#include "corvalib/corvalib.h"
#include "corvalib/frame/time_source.h"

#include <cstdint>

// The library's millisecond clock. Between two steps of the coarse system time it interpolates with
// the counter and steers that interpolation slowly towards the system time, so the stamps neither
// jump nor drift; with a tap accessory its microsecond clock can drive the time instead (external
// mode), steered towards the system time or free-running.
namespace corvalib {

// What a reading did (the result of libGetHiresTime).
namespace ClockState {
inline constexpr int32_t resynchronised = 0; // a second or more since the previous reading
inline constexpr int32_t steeredForward = 1;
inline constexpr int32_t steeredBack = 2;
inline constexpr int32_t outOfRange = 3; // interpolation negative or 25 ms or more off
inline constexpr int32_t plainLocalTime = 4; // no time base, or the local-time conversion failed
inline constexpr int32_t externalJumped = 5;
inline constexpr int32_t externalUnchanged = 6;
inline constexpr int32_t externalSteeredForward = 7;
inline constexpr int32_t externalSteeredBack = 8;
inline constexpr int32_t externalResynchronised = 9;
inline constexpr int32_t externalFree = 10;
} // namespace ClockState

// One clock over one time source. It has no lock of its own: the process clock below runs every
// call under clockLock. Tests drive an instance of their own with a hand-made source.
class HiresClock
{
public:
    explicit HiresClock(TimeSource &source)
        : source(source)
    {
    }

    // Mode (read as 16-bit signed) 0: counter; 1: external, steered; other: external, free-running.
    // Re-bases the clock on a fresh step of the system time. 0 when a time base is set up, 1 when
    // the counter was asked for and there is none.
    int32_t initialise(int32_t mode);

    // Fills time with the local date and time; returns the ClockState.
    int32_t read(CorvalibSystemTime &time);

    // The tap accessory's 32-bit microsecond count, which wraps at 2^32.
    void setExternalMicroseconds(uint32_t microseconds) { externalMicroseconds = microseconds; }

    bool isAvailable() const { return available; }
    bool isExternal() const { return external; }
    bool isSteered() const { return steered; }

private:
    void waitForSystemTimeStep();
    int32_t readCounterMode();
    int32_t readExternalMode();
    int32_t convert(int32_t state, CorvalibSystemTime &time);

    TimeSource &source;
    bool available = false;
    bool external = false;
    bool steered = false;
    int64_t frequency = 1;
    double ticksTo100ns = 0.0;
    int64_t base = 0;
    int64_t baseCounter = 0;
    int64_t counter = 0;
    int64_t now = 0;
    int64_t previous = 0;
    int64_t delta = 0;
    int64_t systemNow = 0;
    int64_t result = 0;
    uint64_t externalMicroseconds = 0;
    uint64_t previousExternal = 0;
};

// ---- The process clock (over systemTimeSource(), every call under clockLock) ----

int32_t initHiresTime(int32_t mode);
int32_t readHiresTime(CorvalibSystemTime &time);

// A time stamp for a record. Take it before entering a queue lock.
CorvalibSystemTime hiresTimeStamp();

// The external feed of the tap accessory worker.
void setExternalClockMicroseconds(uint32_t microseconds);

} // namespace corvalib
