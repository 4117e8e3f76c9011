#pragma once

#include "comm/TimeBase.h"

#include <vector>

namespace tess::test {

// A clock that moves only when the engine waits: every wait is recorded and advances the time of
// day, so bounded waits end at once in real time. The library's clock reads `reading`.
class FakeTimeBase final : public TimeBase
{
public:
    double seconds = 43200.0; // noon
    std::vector<double> waits;
    CorvalibSystemTime reading { 2024, 5, 5, 17, 10, 20, 30, 400 };
    int32_t clockState = 4;

    int32_t readHiresTime(CorvalibSystemTime &time) override
    {
        if (clockState != 0)
            time = reading;
        return clockState;
    }
    double secondsOfDay() override { return seconds; }
    void preciseWait(double milliseconds) override
    {
        waits.push_back(milliseconds);
        seconds += milliseconds / 1000.0;
    }
};

} // namespace tess::test
