/*
 * Checks the library's clock in three situations: before initialisation, in counter mode and in
 * external modes without a feed. Each test creates its own CorvalibLibrary, calls the exports
 * through it and compares the stamp with the system's local time. The state that libGetHiresTime
 * returns is checked along with the stamp.
 */
#include "corvalib/corvalib.h"
#include "tests/common/corvalib_library.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

namespace {

// Milliseconds of the day of a stamp.
int64_t millisecondsOfDay(const CorvalibSystemTime &t)
{
    // For example, 01:02:03.004 gives 3723 seconds, so 3,723,004.
    return ((t.hour * 60 + t.minute) * 60 + t.second) * 1000LL + t.milliseconds;
}

CorvalibSystemTime localNow()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm broken {};
    localtime_r(&seconds, &broken);
    const auto ms
        = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    // The values go in by position, with the weekday between month and day. tm_year counts from
    // 1900 and tm_mon from 0, hence the offsets.
    return CorvalibSystemTime { static_cast<uint16_t>(broken.tm_year + 1900),
        static_cast<uint16_t>(broken.tm_mon + 1), static_cast<uint16_t>(broken.tm_wday),
        static_cast<uint16_t>(broken.tm_mday), static_cast<uint16_t>(broken.tm_hour),
        static_cast<uint16_t>(broken.tm_min), static_cast<uint16_t>(broken.tm_sec),
        static_cast<uint16_t>(ms) };
}

void expectNearLocalTime(const CorvalibSystemTime &stamp)
{
    const CorvalibSystemTime reference = localNow();
    if (reference.day != stamp.day)
        return; // taken across midnight; the date fields cannot be compared
    EXPECT_EQ(stamp.year, reference.year);
    EXPECT_EQ(stamp.month, reference.month);
    EXPECT_EQ(stamp.dayOfWeek, reference.dayOfWeek);
    // The reference is read after the stamp, so the times may differ; two seconds either way are
    // accepted.
    EXPECT_NEAR(static_cast<double>(millisecondsOfDay(stamp)),
        static_cast<double>(millisecondsOfDay(reference)), 2000.0);
}

TEST(ClockExports, BeforeInitialisationTheClockGivesThePlainLocalTime)
{
    tess::test::CorvalibLibrary lib;
    CorvalibSystemTime stamp {};
    EXPECT_EQ(CORVALIB_BOUND(lib, libGetHiresTime)(&stamp), 4);
    expectNearLocalTime(stamp);
}

TEST(ClockExports, CounterModeInterpolatesTheLocalTime)
{
    tess::test::CorvalibLibrary lib;
    auto get = CORVALIB_BOUND(lib, libGetHiresTime);
    ASSERT_EQ(CORVALIB_BOUND(lib, libInitHiresTime)(0), 0);
    CorvalibSystemTime stamp {};
    const int32_t state = get(&stamp);
    // The range leaves out 4, the answer before initialisation, and 6, the answer of an external
    // mode without a feed.
    EXPECT_GE(state, 0);
    EXPECT_LE(state, 3);
    expectNearLocalTime(stamp);
}

TEST(ClockExports, ExternalModesAnswerZeroAndHoldTheTimeWithoutAFeed)
{
    tess::test::CorvalibLibrary lib;
    auto init = CORVALIB_BOUND(lib, libInitHiresTime);
    auto get = CORVALIB_BOUND(lib, libGetHiresTime);
    // The last mode has 7 in its low 16 bits, so it must behave as an external mode despite the
    // higher bit.
    for (int32_t mode : { 1, 2, 0x10000 + 7 }) {
        ASSERT_EQ(init(mode), 0) << mode;
        CorvalibSystemTime first {};
        CorvalibSystemTime second {};
        EXPECT_EQ(get(&first), 6) << "no external value arrived";
        EXPECT_EQ(get(&second), 6);
        EXPECT_EQ(millisecondsOfDay(first), millisecondsOfDay(second));
        expectNearLocalTime(first);
    }
    // Here the low 16 bits are 0, so the same library has to leave the external mode and stop
    // answering 6.
    EXPECT_EQ(init(0x10000), 0) << "mode is the low 16 bits: counter mode";
    CorvalibSystemTime stamp {};
    EXPECT_NE(get(&stamp), 6);
}

} // namespace
