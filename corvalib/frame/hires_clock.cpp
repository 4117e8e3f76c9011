#include "corvalib/frame/hires_clock.h"

#include "corvalib/frame/library_state.h"
#include "corvalib/frame/resident.h"

#include <algorithm>
#include <mutex>

namespace corvalib {

namespace {

constexpr int64_t oneMillisecond = fileTimeTicksPerMillisecond;
constexpr int64_t oneSecond = fileTimeTicksPerSecond;
// The system time may step back by less than this without the clock going back with it.
constexpr int64_t backStepTolerance = 20 * oneMillisecond;
// Farther than this from the system time, the interpolation is given up.
constexpr int64_t interpolationWindow = 25 * oneMillisecond;
constexpr int64_t externalJumpLimit = 5 * oneSecond;
// 2^32 microseconds, the period of the external clock, in file-time units.
constexpr int64_t externalWrap = int64_t { 10 } << 32;
// Steering moves the base by delta / 2^shift per reading: about 61 ppm on the counter, at most
// about 244 ppm on the external clock, so the stamps stay continuous while they converge.
constexpr int counterSteeringShift = 14;
constexpr int externalSteeringShift = 12;

int64_t millisecondField(int64_t fileTime)
{
    return fileTime / oneMillisecond % 1000;
}

} // namespace

int32_t HiresClock::initialise(int32_t mode)
{
    const int16_t clockMode = static_cast<int16_t>(mode);
    if (clockMode == 0) {
        external = false;
        const int64_t answer = source.counterFrequency();
        if (answer <= 0) {
            available = false;
            frequency = 1;
        } else {
            available = true;
            frequency = answer;
            ticksTo100ns = static_cast<double>(oneSecond) / static_cast<double>(frequency);
            base = now = baseCounter = 0;
        }
    } else {
        external = true;
        available = true;
        steered = clockMode == 1;
    }
    if (!available)
        return 1;
    waitForSystemTimeStep();
    result = now = base = source.systemFileTime();
    if (external)
        externalMicroseconds = 0;
    else
        counter = baseCounter = source.counter();
    return 0;
}

// The base falls on a step of the system clock, so the first interpolations start in phase.
void HiresClock::waitForSystemTimeStep()
{
    const int64_t first = millisecondField(source.systemFileTime());
    do {
        source.yield();
    } while (millisecondField(source.systemFileTime()) == first);
}

int32_t HiresClock::read(CorvalibSystemTime &time)
{
    if (!available)
        return convert(ClockState::plainLocalTime, time);
    return convert(external ? readExternalMode() : readCounterMode(), time);
}

int32_t HiresClock::readCounterMode()
{
    int32_t state = ClockState::resynchronised;
    previous = now;
    counter = source.counter();
    const int64_t system = source.systemFileTime();
    result = now = system;
    delta = system - previous;
    const bool backStep = delta < 0 && delta > -backStepTolerance;
    if (backStep)
        delta = oneMillisecond;
    if (delta < oneSecond) {
        const auto elapsed = static_cast<int64_t>(static_cast<double>(counter - baseCounter) * ticksTo100ns);
        state = ClockState::outOfRange;
        if (elapsed >= 0) {
            const int64_t interpolated = base + elapsed;
            const int64_t offset = interpolated - system;
            if (offset > -interpolationWindow && offset < interpolationWindow) {
                result = now = interpolated;
                if (interpolated < system) {
                    base += delta >> counterSteeringShift;
                    state = ClockState::steeredForward;
                } else {
                    base -= delta >> counterSteeringShift;
                    state = ClockState::steeredBack;
                }
            }
        }
    }
    if (state == ClockState::resynchronised || state == ClockState::outOfRange) {
        // After a small back step the previous result stands, so the clock never runs backwards.
        if (backStep)
            result = now = previous;
        base = now;
        baseCounter = counter;
    }
    return state;
}

int32_t HiresClock::readExternalMode()
{
    systemNow = source.systemFileTime();
    if (externalMicroseconds == previousExternal)
        return ClockState::externalUnchanged;
    if (externalMicroseconds < previousExternal)
        base += externalWrap;
    previousExternal = externalMicroseconds;
    previous = now;
    const int64_t externalTicks = 10 * static_cast<int64_t>(externalMicroseconds);
    result = now = base + externalTicks;
    delta = now - previous;

    int32_t state = ClockState::externalFree;
    if (delta >= externalJumpLimit) {
        state = ClockState::externalJumped;
    } else if (steered && delta > 0) {
        // The steering acts on later readings; this one returns the external time as it is.
        const int64_t offset = now - systemNow;
        if (offset <= -oneSecond || offset >= oneSecond) {
            state = ClockState::externalResynchronised;
        } else if (offset < 0) {
            base += std::min(-offset, delta) >> externalSteeringShift;
            state = ClockState::externalSteeredForward;
        } else {
            base -= std::min(offset, delta) >> externalSteeringShift;
            state = ClockState::externalSteeredBack;
        }
    }
    if (state == ClockState::externalJumped || state == ClockState::externalResynchronised) {
        result = now = systemNow;
        base = systemNow - externalTicks;
    }
    return state;
}

int32_t HiresClock::convert(int32_t state, CorvalibSystemTime &time)
{
    if (state != ClockState::plainLocalTime) {
        if (const auto local = source.toLocalFileTime(result)) {
            time = fileTimeToSystemTime(*local);
            return state;
        }
        state = ClockState::plainLocalTime;
    }
    const int64_t system = source.systemFileTime();
    time = fileTimeToSystemTime(source.toLocalFileTime(system).value_or(system));
    return state;
}

namespace {

// Never destroyed: a worker, or a static destructor of the program, may read the time late in
// the process's exit.
HiresClock &processClock()
{
    static Resident<HiresClock> clock(systemTimeSource());
    return *clock;
}

} // namespace

int32_t initHiresTime(int32_t mode)
{
    std::lock_guard guard(clockLock);
    return processClock().initialise(mode);
}

int32_t readHiresTime(CorvalibSystemTime &time)
{
    std::lock_guard guard(clockLock);
    return processClock().read(time);
}

CorvalibSystemTime hiresTimeStamp()
{
    CorvalibSystemTime time {};
    readHiresTime(time);
    return time;
}

void setExternalClockMicroseconds(uint32_t microseconds)
{
    std::lock_guard guard(clockLock);
    processClock().setExternalMicroseconds(microseconds);
}

} // namespace corvalib
