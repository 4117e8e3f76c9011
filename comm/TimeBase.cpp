/*
 * Serves the engine's clocks through one replaceable object: current() hands out the installed
 * time base, or else a static default that reads the core library and the system clock.
 */
#include "comm/TimeBase.h"

#include "binding/modDLLSupport.h"
#include "platform/posix/LocalTimeOffset.h"
#include "sequence/Waits.h"

namespace {

class SystemTimeBase final : public TimeBase
{
public:
    int32_t readHiresTime(CorvalibSystemTime &time) override
    {
        try {
            // The library writes into a copy, so time stays untouched when the state is 0 or the
            // call throws.
            CorvalibSystemTime reading = time;
            const int32_t state = modDLLSupport::libGetHiresTime(&reading);
            if (state != 0)
                time = reading;
            return state;
        } catch (const modDLLSupport::CoreLibraryError &) {
            return 0;
        }
    }

    double secondsOfDay() override { return systemSecondsOfDay(); }

    void preciseWait(double milliseconds) override { Common_Function::preciseWait(milliseconds); }
};

TimeBase *installedTimeBase = nullptr;

} // namespace

TimeBase &TimeBase::current()
{
    static SystemTimeBase systemTimeBase;
    return installedTimeBase ? *installedTimeBase : systemTimeBase;
}

void TimeBase::install(TimeBase *timeBase)
{
    installedTimeBase = timeBase;
}

double TimeBase::systemSecondsOfDay()
{
    // Dividing as double keeps the fraction: 1500 ms gives 1.5.
    return double(localMillisecondsOfDay()) / 1000.0;
}
