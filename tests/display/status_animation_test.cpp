/*
 * Checks the functions that choose the status pictures and the command behind a double click on a
 * panel. The caller passes in the number of the picture shown now and gets the next one back. The
 * activity flags go in by reference and are cleared once an activity picture has been chosen for
 * them.
 */
#include "display/CommStatusAnimation.h"

#include <gtest/gtest.h>

namespace {

using namespace CommStatusAnimation;

struct TickCase
{
    int shown;
    bool running;
    bool monitoring;
    std::array<bool, 2> activity;
    int expected;
    std::array<bool, 2> activityAfter;
};

TEST(StatusAnimation, activityPictureOfEachTick)
{
    // An activity picture is followed by idle: from 1 the next is 4 even with both flags set, and
    // the flags stay set for the tick after. Monitoring adds five, so 2 becomes 7 and 4 becomes 9.
    const TickCase cases[] = {
        { 4, false, false, { true, true }, 5, { true, true } }, // stopped
        { 4, true, false, { false, false }, 4, { false, false } }, // no data: idle
        { 4, true, false, { true, true }, 1, { false, false } }, // both directions
        { 4, true, false, { true, false }, 2, { false, false } }, // direction 0 only
        { 4, true, false, { false, true }, 3, { false, false } }, // direction 1 only
        { 1, true, false, { true, true }, 4, { true, true } }, // after an activity picture: idle, flags kept
        { 5, true, false, { false, true }, 3, { false, false } }, // the stopped picture counts as idle
        { 9, true, true, { true, false }, 7, { false, false } }, // Monitoring: pictures 6 to 10
        { 8, true, true, { true, false }, 9, { true, false } },
    };
    for (const TickCase &c : cases) {
        // A copy, as the function writes to the flags and the message below still prints the
        // original ones.
        std::array<bool, 2> activity = c.activity;
        EXPECT_EQ(nextActivityPicture(c.shown, c.running, c.monitoring, activity), c.expected)
            << "shown " << c.shown << " activity " << c.activity[0] << c.activity[1];
        EXPECT_EQ(activity, c.activityAfter) << "shown " << c.shown;
    }
}

TEST(StatusAnimation, overloadBlinksUntilTheDisplayKeepsUp)
{
    EXPECT_EQ(nextOverloadPicture(true, 0), 30);
    EXPECT_EQ(nextOverloadPicture(true, 30), 31);
    EXPECT_EQ(nextOverloadPicture(true, 31), 30);
    EXPECT_EQ(nextOverloadPicture(false, 31), 0) << "the panel is left as it is";
}

TEST(StatusAnimation, panelDoubleClicks)
{
    // An empty result means no command. QString() also compares equal to an empty string that is
    // not null.
    EXPECT_EQ(panelDoubleClickCommand(1, false), QString());
    EXPECT_EQ(panelDoubleClickCommand(2, false), QStringLiteral("Options"));
    EXPECT_EQ(panelDoubleClickCommand(3, false), QStringLiteral("ProjectSettings"));
    EXPECT_EQ(panelDoubleClickCommand(4, true), QStringLiteral("ProjectSettings"));
    EXPECT_EQ(panelDoubleClickCommand(5, false), QStringLiteral("ProjectSettings2"));
    EXPECT_EQ(panelDoubleClickCommand(5, true), QStringLiteral("ProjectSettings"));
}

} // namespace
