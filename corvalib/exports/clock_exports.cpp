/*
 * Passes the clock calls on through guardedExport; its first argument is the result given when the
 * call inside fails.
 */
#include "corvalib/corvalib.h"
#include "corvalib/frame/export_guard.h"
#include "corvalib/frame/hires_clock.h"

extern "C" int32_t libInitHiresTime(int32_t mode)
{
    return corvalib::guardedExport(1, [&] { return corvalib::initHiresTime(mode); });
}

extern "C" int32_t libGetHiresTime(CorvalibSystemTime *time)
{
    return corvalib::guardedExport(
        corvalib::ClockState::plainLocalTime, [&] { return corvalib::readHiresTime(*time); });
}
