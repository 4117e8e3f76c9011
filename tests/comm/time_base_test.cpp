/*
 * Checks that the clock TimeBase reads answers with a plausible date and a second of the day below
 * 86400.
 */
#include "comm/TimeBase.h"

#include <gtest/gtest.h>

TEST(TimeBase, readsTheLibraryClockBesideTheProgram)
{
    CorvalibSystemTime time {};
    EXPECT_NE(TimeBase::current().readHiresTime(time), 0);
    EXPECT_GE(time.year, 2024);
    EXPECT_GE(time.month, 1);
    EXPECT_LE(time.month, 12);
    const double seconds = TimeBase::current().secondsOfDay();
    EXPECT_GE(seconds, 0.0);
    EXPECT_LT(seconds, 86400.0);
}
