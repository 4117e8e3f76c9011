// The display load monitor: the receive loop and the window refresh time each of their cycles,
// and a run of slow ones tells the main window that the display cannot keep up.
#include "comm/MdCommunication.h"

#include "comm/TimeBase.h"

namespace {

constexpr double slowCycleSeconds = 1.0;
// Slow cycles more than fast ones that raise the overload flag.
constexpr int32_t overloadCount = 5;

} // namespace

void MdCommunication::resetLoadMonitor()
{
    slowCycleCount = 0;
    displayTooSlow = false;
}

void MdCommunication::markCycleStart()
{
    cycleStartTime = TimeBase::current().secondsOfDay();
}

bool MdCommunication::cycleTooLong() const
{
    return TimeBase::current().secondsOfDay() - cycleStartTime > slowCycleSeconds;
}

void MdCommunication::updateLoadMonitor()
{
    if (cycleTooLong()) {
        ++slowCycleCount;
    } else if (slowCycleCount > 0) {
        --slowCycleCount;
    } else if (slowCycleCount < 0) {
        // A fast cycle ends the grace cycles.
        slowCycleCount = 0;
        return;
    }
    if (slowCycleCount >= overloadCount) {
        displayTooSlow = true;
        slowCycleCount = 0;
    }
}
