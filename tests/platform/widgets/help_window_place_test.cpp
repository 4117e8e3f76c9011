#include "platform/widgets/HelpWindowPlace.h"

#include <gtest/gtest.h>

namespace {

// The help window's inside for the frame around it, whatever frame the desktop tells and
// whatever the least size its contents need: on a small screen its whole frame stays on the
// room, beside the owner or at the room's edge.
TEST(HelpWindowPlace, theWholeFrameStaysInTheRoomForEveryFrameAndMinimum)
{
    const QRect small(0, 0, 1024, 768);
    const QRect wide(0, 0, 1920, 1040);
    // The project settings dialog in the middle of the small screen, and a main window at a
    // sixth of it.
    const QRect dialog(229, 132, 566, 504);
    const QRect mainWindow(169, 126, 687, 516);
    const QMargins none;
    const QMargins thin(2, 2, 2, 2);
    const QMargins titled(1, 20, 1, 1);
    const struct
    {
        const char *what;
        QRect owner;
        QMargins frame;
        QSize minimum;
        QRect room;
        QRect inside;
    } cases[] = {
        { "room on the right", QRect(100, 100, 400, 300), titled, QSize(200, 100), wide,
            QRect(501, 120, 760, 600) },
        { "a dialog on a small screen, no frame", dialog, none, QSize(200, 100), small,
            QRect(624, 132, 400, 600) },
        { "a dialog on a small screen, a thin frame", dialog, thin, QSize(200, 100), small,
            QRect(622, 134, 400, 600) },
        { "a dialog on a small screen, with a title bar", dialog, titled, QSize(200, 100), small,
            QRect(623, 152, 400, 600) },
        { "contents that need more than a page's width", dialog, titled, QSize(630, 100), small,
            QRect(393, 152, 630, 600) },
        { "contents higher than the screen allows", dialog, titled, QSize(200, 800), small,
            QRect(623, 20, 400, 747) },
        { "beside the main window, more room on the left", mainWindow, titled, QSize(200, 100), small,
            QRect(1, 146, 400, 600) },
        { "no owner: in the middle", QRect(), titled, QSize(200, 100), small, QRect(132, 93, 760, 600) },
        { "no owner on a screen lower than the window", QRect(), titled, QSize(200, 100),
            QRect(0, 0, 800, 600), QRect(20, 20, 760, 579) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QRect inside = helpWindowPlace(c.owner, c.frame, c.minimum, c.room);
        EXPECT_EQ(inside, c.inside);
        EXPECT_TRUE(c.room.contains(inside.marginsAdded(c.frame))) << "the whole frame in the room";
        if (c.minimum.height() + c.frame.top() + c.frame.bottom() <= c.room.height()) {
            EXPECT_GE(inside.width(), c.minimum.width());
            EXPECT_GE(inside.height(), c.minimum.height());
        }
    }
}

} // namespace
