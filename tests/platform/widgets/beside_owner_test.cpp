/*
 * Runs besideOwner() over a table of owner frames and screen areas and compares the exact frame it
 * returns. The window goes to the side of the owner with more room, shrinks down to the narrowest
 * width if need be, and overlaps the owner when even that does not fit.
 */
#include "platform/widgets/BesideOwner.h"

#include <gtest/gtest.h>

namespace {

// Frames in pixels; the help window wants 762 x 625 and stays at least 402 wide.
TEST(BesideOwner, aWindowGoesBesideItsOwnerWhereTheRoomIsAndCoversLittleOfItWhereItIsNot)
{
    const QSize wanted(762, 625);
    const int narrowest = 402;
    const QRect wide(0, 0, 1920, 1040);
    const QRect small(0, 0, 1024, 768);
    // The middle dialog ends at 677 + 566 = 1243, which leaves 1920 - 1243 = 677 pixels as the
    // width. On the small screen 1024 - 795 = 229 is below 402, so the window keeps 402 and starts
    // at 1024 - 402 = 622, over part of its owner. A low owner moves it up: 1040 - 625 = 415.
    const struct
    {
        const char *what;
        QRect owner;
        QRect room;
        QRect placed;
    } cases[] = {
        { "room on the right", QRect(100, 100, 400, 300), wide, QRect(500, 100, 762, 625) },
        { "room on the left only", QRect(1200, 100, 600, 400), wide, QRect(438, 100, 762, 625) },
        { "a dialog in the middle: as wide as the room beside it", QRect(677, 268, 566, 504), wide,
            QRect(1243, 268, 677, 625) },
        { "more room on the left than on the right", QRect(1000, 268, 566, 504), wide,
            QRect(238, 268, 762, 625) },
        { "a small screen: at its edge, at the narrowest", QRect(229, 132, 566, 504), small,
            QRect(622, 132, 402, 625) },
        { "a small screen, more room on the left", QRect(300, 132, 566, 504), small,
            QRect(0, 132, 402, 625) },
        { "an owner low on the screen", QRect(100, 900, 400, 100), wide, QRect(500, 415, 762, 625) },
        { "a room smaller than the window", QRect(0, 0, 100, 100), QRect(0, 0, 800, 600),
            QRect(100, 0, 700, 600) },
        { "a screen right of the primary one", QRect(2000, 100, 400, 300), QRect(1920, 0, 1280, 1024),
            QRect(2400, 100, 762, 625) },
        { "a screen left of the primary one, little room beside", QRect(-1200, 100, 1100, 300),
            QRect(-1280, 0, 1280, 1024), QRect(-402, 100, 402, 625) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QRect placed = besideOwner(c.owner, wanted, narrowest, c.room);
        EXPECT_EQ(placed, c.placed);
        // Staying inside the room comes before both the wanted size and keeping the owner
        // uncovered.
        EXPECT_TRUE(c.room.contains(placed));
    }
}

} // namespace
