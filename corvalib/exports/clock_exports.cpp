#include "corvalib/corvalib.h"
#include "corvalib/frame/export_guard.h"
#include "corvalib/frame/hires_clock.h"

// Any thread. Re-bases the clock on the current system time; mode 0 counter, 1 external steered,
// other external free-running. 0 when a time base is set up, 1 when there is no counter.
extern "C" int32_t libInitHiresTime(int32_t mode)
{
    return corvalib::guardedExport(1, [&] { return corvalib::initHiresTime(mode); });
}

// Any thread. Fills time with the local date and time of the clock; returns the clock state 0 to
// 10 (4: the plain local time, without a time base).
extern "C" int32_t libGetHiresTime(CorvalibSystemTime *time)
{
    return corvalib::guardedExport(
        corvalib::ClockState::plainLocalTime, [&] { return corvalib::readHiresTime(*time); });
}
