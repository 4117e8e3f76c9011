#include "platform/widgets/FramePlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A window placed at the right edge of the screen by its frame: whatever frame was estimated,
// and whether the desktop told the real one before the window showed (the window made first)
// or only once it shows, its whole frame ends on the screen, at the edge.
TEST(FramePlacement, theWholeFrameLandsOnTheScreenWheneverTheFrameIsTold)
{
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    const auto atTheRightEdge = [room](const QMargins &frame) {
        const QRect place(room.right() + 1 - 300, room.top() + 50, 300, 200);
        return place.marginsRemoved(frame);
    };
    const struct
    {
        const char *what;
        QMargins estimate;
        bool madeFirst;
    } cases[] = {
        { "no estimate, told when it shows", QMargins(), false },
        { "no estimate, told before", QMargins(), true },
        { "a title bar estimated, told when it shows", QMargins(1, 20, 1, 1), false },
        { "a large frame estimated, told when it shows", QMargins(30, 60, 30, 30), false },
        { "a large frame estimated, told before", QMargins(30, 60, 30, 30), true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        if (c.madeFirst)
            window.winId();
        FramePlacement::place(window, atTheRightEdge, c.estimate);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QMargins frame = FramePlacement::frameMargins(window);
        ASSERT_FALSE(frame.isNull()) << "a desktop without a frame proves nothing";
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.geometry() == atTheRightEdge(frame); }));
        EXPECT_TRUE(room.contains(window.frameGeometry()));
        EXPECT_EQ(window.frameGeometry().right(), room.right());
    }
}

} // namespace
