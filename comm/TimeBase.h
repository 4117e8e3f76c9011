#pragma once

#include "corvalib/corvalib.h"

#include <cstdint>

// The engine's clocks: the core library's stamped clock, the time of day that throttles and
// cycle timers read, and the precise blocking wait of the send engine. The default reads the
// library and the system; tests install a fake that they advance by hand, so waits take no
// real time. GUI thread only.
class TimeBase
{
public:
    virtual ~TimeBase() = default;

    // Reads the library's clock into time: the clock state, 0 when the reading failed (the
    // library missing included), in which case time is left as it was.
    virtual int32_t readHiresTime(CorvalibSystemTime &time) = 0;
    // The local time of day in seconds, with a millisecond fraction.
    virtual double secondsOfDay() = 0;
    // Blocks for at least milliseconds and not much longer; handles no events.
    virtual void preciseWait(double milliseconds) = 0;

    static TimeBase &current();
    // Non-owning; nullptr restores the default.
    static void install(TimeBase *timeBase);

    // The system's local time of day in seconds, as the default answers secondsOfDay: read
    // often, so the time zone is not looked up at every reading.
    static double systemSecondsOfDay();
};
