/*
 * Drives the clock with a fake time source, so that each reading can be worked out to the
 * millisecond. The clock ties a base in system time to a count, adds what has been counted since,
 * and nudges the base towards the system time or replaces it when the two are too far apart. A
 * test starts the clock, moves count and system time separately, then compares the returned state
 * and the time with values computed from the base. One fixture counts with the machine's counter,
 * the other with microseconds handed in from outside.
 */
#include "corvalib/frame/hires_clock.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using corvalib::HiresClock;
namespace ClockState = corvalib::ClockState;

constexpr int64_t ms = 10000; // file-time units
constexpr int64_t second = 1000 * ms;
// 2025-06-15 12:00:00.000 UTC
constexpr int64_t noon = corvalib::unixEpochFileTime + 1749988800LL * second;

// A machine under the test's control: the counter ticks in 100 ns units, the system time moves
// only when the test says so (and by one millisecond per yield while the clock waits for a step).
class FakeTimeSource : public corvalib::TimeSource
{
public:
    // 10 MHz makes one counter tick equal one file-time unit, so the tests can give both in the
    // same ms constant.
    int64_t frequency = 10000000;
    int64_t counterValue = 0;
    int64_t system = noon + 500 * ms + 3000; // between two millisecond steps
    int64_t localOffset = 2 * 3600 * second;
    bool localFails = false;
    int yields = 0;

    int64_t counterFrequency() override { return frequency; }
    int64_t counter() override { return counterValue; }
    int64_t systemFileTime() override { return system; }
    std::optional<int64_t> toLocalFileTime(int64_t utc) override
    {
        if (localFails)
            return std::nullopt;
        return utc + localOffset;
    }
    // Moving the system time here is what lets initialisation end: it yields until the time steps,
    // and nothing else in the fake would move it meanwhile.
    void yield() override
    {
        ++yields;
        system += ms;
    }

    // Separate amounts let a test build drift, a standing system time or, with negative values, a
    // step back.
    void advance(int64_t counterUnits, int64_t systemUnits)
    {
        counterValue += counterUnits;
        system += systemUnits;
    }
};

// The UTC file time a reading returned (the fake's local offset taken off again).
int64_t utcOf(const CorvalibSystemTime &t, const FakeTimeSource &source)
{
    const int64_t dayStart = noon - 12 * 3600 * second;
    const int64_t local
        = dayStart + ((t.hour * 60LL + t.minute) * 60 + t.second) * second + t.milliseconds * ms;
    return local - source.localOffset;
}

// A clock on the fake time source, with the time it read last and the system time it started at.
class ClockOnFakeSource : public testing::Test
{
protected:
    // Declared before the clock, which is constructed from it.
    FakeTimeSource source;
    HiresClock clock { source };
    CorvalibSystemTime time {};
    int64_t base = 0;

    // The base is read after initialisation, since the yield in there moves the system time by a
    // millisecond. It lies 0.3 ms past a full millisecond, and several tests below count on that
    // fraction.
    void start(int32_t mode)
    {
        ASSERT_EQ(clock.initialise(mode), 0);
        base = source.system;
    }
};

class CounterClock : public ClockOnFakeSource
{
protected:
    void SetUp() override { start(0); }

    int32_t readAfter(int64_t counterUnits, int64_t systemUnits)
    {
        source.advance(counterUnits, systemUnits);
        return clock.read(time);
    }
};

TEST_F(CounterClock, InitialisationWaitsForAStepOfTheSystemTime)
{
    EXPECT_EQ(source.yields, 1);
    EXPECT_EQ(base, noon + 501 * ms + 3000) << "taken after the step";
    EXPECT_TRUE(clock.isAvailable());
    EXPECT_FALSE(clock.isExternal());
}

TEST_F(CounterClock, InterpolatesBetweenSystemTimeSteps)
{
    // The reading is 5 ms ahead of the standing system time, hence steered back. No system time
    // has passed to take a share of, so the correction is too small to show.
    EXPECT_EQ(readAfter(5 * ms, 0), ClockState::steeredBack);
    EXPECT_EQ(utcOf(time, source), (base + 5 * ms) / ms * ms)
        << "5 ms on although the system time stood still";
    EXPECT_EQ(readAfter(5 * ms, 0), ClockState::steeredBack);
    EXPECT_EQ(utcOf(time, source), (base + 10 * ms) / ms * ms);
}

TEST_F(CounterClock, SteersTheBaseBySixteenThousandthsOfTheElapsedTime)
{
    // The counter runs slow against the system time: 990 ms counted per 999 ms passed.
    EXPECT_EQ(readAfter(990 * ms, 999 * ms), ClockState::steeredForward);
    // 999 ms are 9990000 units, and a shift by 14 divides by 16384, which leaves 609.
    const int64_t step = (999 * ms) >> 14;
    EXPECT_EQ(step, 609);
    // The base moved forward by the step; the next reading shows it, chosen so that the step
    // carries the stamp into the next millisecond.
    EXPECT_EQ(readAfter(990 * ms + 6500, 990 * ms), ClockState::steeredForward);
    // The base's 3000 units and the extra 6500 make 9500, just short of a millisecond; the step of
    // 609 takes the sum to 10109 and over the edge.
    const int64_t unsteered = (base + 1980 * ms + 6500) / ms * ms;
    EXPECT_EQ(utcOf(time, source), (base + 1980 * ms + 6500 + step) / ms * ms);
    EXPECT_NE(utcOf(time, source), unsteered);
}

TEST_F(CounterClock, StaysWithinReachOfADriftingSystemTime)
{
    // 1 % slow counter, a system time that steps every 16 ms: interpolation holds for a while,
    // then a reading that drifted 25 ms away re-bases on the system time.
    int steered = 0;
    int rebased = 0;
    for (int i = 0; i < 400; ++i) {
        // 15.84 ms are counted per 16 ms passed, a lag of 1600 units a reading, while steering
        // returns about 9. The 25 ms limit is thus reached after some 157 readings, well within
        // the 400.
        const int32_t state = readAfter(15840 * 10, 16 * ms);
        const int64_t offset = utcOf(time, source) - source.system;
        // 25 ms, plus the millisecond the stamp is cut to.
        EXPECT_LT(offset < 0 ? -offset : offset, 26 * ms) << "reading " << i;
        if (state == ClockState::steeredForward || state == ClockState::steeredBack)
            ++steered;
        else if (state == ClockState::outOfRange)
            ++rebased;
        else
            ADD_FAILURE() << "state " << state;
    }
    EXPECT_GT(steered, 0);
    EXPECT_GT(rebased, 0);
}

TEST_F(CounterClock, ASecondWithoutReadingReturnsTheSystemTime)
{
    // The system time is 7 ms further on than the counter. That is near enough for steering, so it
    // is the long gap that makes the clock take a new base.
    EXPECT_EQ(readAfter(1500 * ms, 1500 * ms + 7 * ms), ClockState::resynchronised);
    EXPECT_EQ(utcOf(time, source), source.system / ms * ms);
    // Re-based there: the next reading interpolates from the new base.
    EXPECT_EQ(readAfter(3 * ms, 0), ClockState::steeredBack);
    EXPECT_EQ(utcOf(time, source), (source.system + 3 * ms) / ms * ms);
}

TEST_F(CounterClock, FarFromTheSystemTimeReturnsTheSystemTime)
{
    // The counter puts the clock 28 ms ahead of the system time, beyond the 25 ms it may stray.
    EXPECT_EQ(readAfter(30 * ms, 2 * ms), ClockState::outOfRange);
    EXPECT_EQ(utcOf(time, source), source.system / ms * ms);
}

TEST_F(CounterClock, ACounterRunningBackwardsReturnsTheSystemTime)
{
    // Only 7 ms separate the two here, well within reach: the counter's direction is what rules
    // the reading out.
    EXPECT_EQ(readAfter(-5 * ms, 2 * ms), ClockState::outOfRange);
    EXPECT_EQ(utcOf(time, source), source.system / ms * ms);
}

TEST_F(CounterClock, SmallBackStepOfTheSystemTimeNeverTurnsTheClockBack)
{
    EXPECT_EQ(readAfter(5 * ms, 0), ClockState::steeredBack);
    const int64_t first = utcOf(time, source);
    // System time steps back by 10 ms: taken as 1 ms elapsed; the interpolation is 25 ms off.
    EXPECT_EQ(readAfter(10 * ms, -10 * ms), ClockState::outOfRange);
    // The system time now lies 15 ms before this result, so returning it would turn the clock
    // back.
    EXPECT_EQ(utcOf(time, source), first) << "the previous result, not the earlier system time";
}

TEST_F(CounterClock, SmallBackStepWithinReachSteersByOneMillisecond)
{
    // Count and system time agree exactly, and a difference of zero is reported as steered back
    // too.
    EXPECT_EQ(readAfter(5 * ms, 5 * ms), ClockState::steeredBack);
    // Now 6 ms counted against 4 ms of system time. The step for 1 ms is 10000 >> 14, which is 0,
    // so the result stays at the counted 6 ms.
    EXPECT_EQ(readAfter(1 * ms, -1 * ms), ClockState::steeredBack);
    EXPECT_EQ(utcOf(time, source), (base + 6 * ms) / ms * ms);
}

TEST(HiresClock, WithoutInitialisationOrCounterItGivesThePlainLocalTime)
{
    FakeTimeSource source;
    HiresClock clock(source);
    CorvalibSystemTime time {};
    EXPECT_EQ(clock.read(time), ClockState::plainLocalTime);
    EXPECT_EQ(utcOf(time, source), source.system / ms * ms);
    EXPECT_EQ(time.year, 2025);
    EXPECT_EQ(time.hour, 14) << "local time";

    // A frequency of 0 stands for a machine without a counter: initialisation returns 1 and
    // readings stay on the plain local time.
    source.frequency = 0;
    EXPECT_EQ(clock.initialise(0), 1);
    EXPECT_FALSE(clock.isAvailable());
    EXPECT_EQ(clock.read(time), ClockState::plainLocalTime);
}

TEST(HiresClock, FailedLocalConversionGivesStateFour)
{
    FakeTimeSource source;
    HiresClock clock(source);
    ASSERT_EQ(clock.initialise(0), 0);
    source.localFails = true;
    CorvalibSystemTime time {};
    // Both move alike, so the failed conversion is the only reason left for the fallback.
    source.advance(2 * ms, 2 * ms);
    EXPECT_EQ(clock.read(time), ClockState::plainLocalTime);
    EXPECT_EQ(time.hour, 12) << "nothing better than the system time itself";
}

TEST(HiresClock, ModeChoosesExternalAndSteering)
{
    FakeTimeSource source;
    HiresClock clock(source);
    // One clock is initialised again and again, and each call replaces the mode before it: 1 is
    // external and steered, 2 external without steering, and a negative value external as well.
    // 0x10000 has zero low bits and so selects the machine's counter.
    EXPECT_EQ(clock.initialise(1), 0);
    EXPECT_TRUE(clock.isExternal());
    EXPECT_TRUE(clock.isSteered());
    EXPECT_EQ(clock.initialise(2), 0);
    EXPECT_FALSE(clock.isSteered());
    EXPECT_EQ(clock.initialise(-5), 0);
    EXPECT_TRUE(clock.isExternal());
    EXPECT_EQ(clock.initialise(0x10000), 0) << "mode is read as 16 bits";
    EXPECT_FALSE(clock.isExternal());
}

// There is no common start here: each test chooses mode 1 or 2 itself. The fake's counter stands
// still throughout.
class ExternalClock : public ClockOnFakeSource
{
protected:
    int32_t readWith(uint32_t microseconds, int64_t systemUnits = 0)
    {
        clock.setExternalMicroseconds(microseconds);
        source.system += systemUnits;
        return clock.read(time);
    }
};

TEST_F(ExternalClock, FreeRunningFollowsTheExternalCount)
{
    start(2);
    // The count equals the one at the start, so there is nothing to add and the base comes back.
    EXPECT_EQ(readWith(0), ClockState::externalUnchanged);
    EXPECT_EQ(utcOf(time, source), base / ms * ms);
    EXPECT_EQ(readWith(123000, 5 * second), ClockState::externalFree) << "no steering, however far off";
    EXPECT_EQ(utcOf(time, source), (base + 123 * ms) / ms * ms);
    EXPECT_EQ(readWith(123000), ClockState::externalUnchanged);
    EXPECT_EQ(utcOf(time, source), (base + 123 * ms) / ms * ms) << "the previous time again";
}

TEST_F(ExternalClock, WrapOfTheCountAddsTwoToThe32Microseconds)
{
    start(2);
    // From 0 this is a leap of some 71 minutes, which re-bases the clock on the system time and
    // leaves the count just below its wrap.
    ASSERT_EQ(readWith(0xFFFFFF00u), ClockState::externalJumped);
    const int64_t synced = utcOf(time, source);
    // Modulo 2 to the 32, 0x100 less 0xFFFFFF00 is 0x200, that is 512 microseconds or 5120
    // file-time units.
    EXPECT_EQ(readWith(0x00000100u), ClockState::externalFree);
    EXPECT_EQ(utcOf(time, source), (source.system + 5120) / ms * ms) << "512 us on, not 71 minutes back";
    EXPECT_EQ(synced, source.system / ms * ms);
}

TEST_F(ExternalClock, ResetCountJumpsAndResynchronises)
{
    start(2);
    ASSERT_EQ(readWith(0), ClockState::externalUnchanged);
    ASSERT_EQ(readWith(4000000, 4 * second), ClockState::externalFree);
    source.system += 7 * ms;
    EXPECT_EQ(readWith(1000), ClockState::externalJumped)
        << "smaller count taken as a wrap: 71 minutes ahead";
    EXPECT_EQ(utcOf(time, source), source.system / ms * ms);
    // The jump tied the count of 1000 to the system time, so 3000 is 2 ms later.
    EXPECT_EQ(readWith(3000), ClockState::externalFree);
    EXPECT_EQ(utcOf(time, source), (source.system + 2 * ms) / ms * ms);
}

TEST_F(ExternalClock, SteeredModeResynchronisesWhenASecondOrMoreAway)
{
    start(1);
    // The count is 1 s on and the system time 3 s. Being 2 s apart is too much to steer away,
    // whereas free-running mode ignores even 5 s.
    EXPECT_EQ(readWith(1000000, 3 * second), ClockState::externalResynchronised);
    EXPECT_EQ(utcOf(time, source), source.system / ms * ms);
}

TEST_F(ExternalClock, SteeredModeMovesTheBaseTowardsTheSystemTime)
{
    start(1);
    // External 100 ms on, system 1099 ms on: behind, base forward by min(999 ms, 100 ms) / 4096.
    EXPECT_EQ(readWith(100000, 1099 * ms), ClockState::externalSteeredForward);
    EXPECT_EQ(utcOf(time, source), (base + 100 * ms) / ms * ms) << "this reading is not steered yet";
    const int64_t forward = (100 * ms) >> 12;
    EXPECT_EQ(forward, 244);
    // The next reading carries the step into the next millisecond.
    EXPECT_EQ(readWith(200680), ClockState::externalSteeredForward);
    EXPECT_EQ(utcOf(time, source), (base + 2006800 + forward) / ms * ms);
    EXPECT_NE(utcOf(time, source), (base + 2006800) / ms * ms);

    // 1700 ms counted against 1499 ms of system time, so the direction turns.
    EXPECT_EQ(readWith(1700000, 400 * ms), ClockState::externalSteeredBack) << "now ahead of the system time";
    EXPECT_EQ(readWith(190000), ClockState::externalJumped) << "a count going back is taken as a wrap";
    EXPECT_EQ(utcOf(time, source), source.system / ms * ms);
}

TEST_F(ExternalClock, SteeringNeverMovesTheBaseByMoreThanTheElapsedTime)
{
    start(1);
    // 1 ms elapsed, 900 ms behind the system time: the step is 1 ms / 4096, not 900 ms / 4096.
    ASSERT_EQ(readWith(1000, 901 * ms), ClockState::externalSteeredForward);
    const int64_t step = ms >> 12;
    // The count tells the two steps apart: base and count leave 9000 units within the millisecond.
    // The right step of 2 stays inside it, while 900 ms / 4096, or 2197, would spill into the
    // next.
    ASSERT_EQ(readWith(1000 + 409600, 0), ClockState::externalSteeredForward);
    EXPECT_EQ(utcOf(time, source), (base + 1 * ms + 409600 * 10 + step) / ms * ms);
}

TEST(FileTime, BrokenDownDatesAndWeekdays)
{
    // The third value of an expected time is the weekday with Sunday as 0, and the day of the
    // month comes after it. The last row is one unit short of the year 2100: parts of a
    // millisecond are dropped, never rounded up.
    const struct
    {
        int64_t fileTime;
        CorvalibSystemTime expected;
    } cases[] = {
        { 0, { 1601, 1, 1, 1, 0, 0, 0, 0 } },
        { corvalib::unixEpochFileTime, { 1970, 1, 4, 1, 0, 0, 0, 0 } },
        { corvalib::unixEpochFileTime + (1709210096LL * 1000 + 789) * ms,
            { 2024, 2, 4, 29, 12, 34, 56, 789 } },
        { corvalib::unixEpochFileTime + (4102444799LL * 1000 + 999) * ms + 9999,
            { 2099, 12, 4, 31, 23, 59, 59, 999 } },
    };
    for (const auto &c : cases) {
        const CorvalibSystemTime t = corvalib::fileTimeToSystemTime(c.fileTime);
        EXPECT_EQ(t.year, c.expected.year);
        EXPECT_EQ(t.month, c.expected.month);
        EXPECT_EQ(t.dayOfWeek, c.expected.dayOfWeek) << c.expected.year;
        EXPECT_EQ(t.day, c.expected.day);
        EXPECT_EQ(t.hour, c.expected.hour);
        EXPECT_EQ(t.minute, c.expected.minute);
        EXPECT_EQ(t.second, c.expected.second);
        EXPECT_EQ(t.milliseconds, c.expected.milliseconds);
    }
}

} // namespace
