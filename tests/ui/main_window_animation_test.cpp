/*
 * Checks the pictures that the status bar shows while the animation ticks. One case draws the
 * activity pictures without a window; the others load the main window, stop its timer and call the
 * tick handler directly. They set the communication object's flags and the communication type, run
 * a tick, then read the panel's picture number or its count of picture writes. State carries over
 * from one tick to the next, so the steps within a case depend on their order.
 */
#include "project/settings/ProgramSettings.h"
#include "tests/common/qstring_printer.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/StatusBarControls.h"

#include <QImage>
#include <QTimer>
#include <array>
#include <gtest/gtest.h>

namespace {

// The status bar's animation, ticked by hand: the timer itself is stopped so that no tick of
// its own comes between a case's steps.
class MainWindowAnimation : public uitest::LoadedMainWindow
{
protected:
    MainWindowAnimation()
    {
        timer = window->findChild<QTimer *>(QStringLiteral("TimerAnimation"));
        if (timer) {
            // Noted before stop(), because isActive() would answer false afterwards.
            timerRanFromTheStart = timer->isActive();
            timer->stop();
        }
    }
    // Runs before the base classes destroy the window and the communication object, so both go
    // down with communication marked as stopped, whatever a case has set.
    ~MainWindowAnimation() override { communication.commStopped = 1; }

    StatusPanel *panel(int index) const
    {
        return window->findChild<StatusPanel *>(QStringLiteral("sbStatusBar_%1").arg(index));
    }

    QTimer *timer = nullptr;
    bool timerRanFromTheStart = false;
};

TEST(ActivityPictures, everyPictureOfTheListIsDrawnAndTellsItsStateApart)
{
    std::array<QImage, 9> drawn;
    for (int number = 1; number <= 9; ++number) {
        const QPixmap picture = activityPicture(number, 16);
        ASSERT_FALSE(picture.isNull()) << number;
        EXPECT_EQ(picture.size(), QSize(16, 16));
        drawn[std::size_t(number - 1)] = picture.toImage();
        // Comparing each picture with the earlier ones covers every pair once: 36 comparisons for
        // nine pictures.
        for (int other = 1; other < number; ++other)
            EXPECT_NE(drawn[std::size_t(number - 1)], drawn[std::size_t(other - 1)])
                << number << " " << other;
    }
    // The numbers just outside the range 1 to 9 give a null picture.
    EXPECT_TRUE(activityPicture(0, 16).isNull());
    EXPECT_TRUE(activityPicture(10, 16).isNull());
}

TEST_F(MainWindowAnimation, theTimerRunsFromTheStartWithTheStoppedPictureShown)
{
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 603);
    EXPECT_TRUE(timerRanFromTheStart);
    EXPECT_EQ(panel(1)->pictureNumber(), 5);
    EXPECT_TRUE(panel(1)->hasPicture());
}

TEST_F(MainWindowAnimation, panel1ShowsWhichChannelHadDataAndBlinks)
{
    // newData is added to the flags already raised and does not replace them; expected is the
    // picture number after the tick.
    struct Tick
    {
        bool running;
        bool monitoring;
        std::array<bool, 2> newData;
        int expected;
        const char *why;
    };
    // The rows are one continuous run and cannot be reordered. Picture 1 in the third row forces
    // the idle picture 4 in the fourth, although channel 1 has new data; that flag survives and
    // gives picture 2 in the fifth.
    const Tick ticks[] = {
        { false, false, { false, false }, 5, "stopped" },
        { true, false, { false, false }, 4, "running without data" },
        { true, false, { true, true }, 1, "both channels" },
        { true, false, { true, false }, 4, "the blink after activity keeps the new data" },
        { true, false, { false, false }, 2, "channel 1's kept data" },
        { true, false, { false, true }, 4, "blink" },
        { true, false, { false, false }, 3, "channel 2 only" },
        { true, false, { false, false }, 4, "the data were used up" },
        { true, false, { false, false }, 4, "unchanged" },
        { true, true, { true, true }, 9, "Monitoring: its idle picture first" },
        { true, true, { false, false }, 6, "Monitoring, both channels" },
        { true, true, { false, true }, 9, "blink" },
        { true, true, { false, false }, 8, "Monitoring, channel 2 only" },
        { true, true, { true, false }, 9, "blink" },
        { true, true, { false, false }, 7, "Monitoring, channel 1 only" },
        { false, true, { false, false }, 5, "stopped in Monitoring mode" },
    };
    StatusPanel *activity = panel(1);
    communication.channelActivity = { false, false };
    int shown = activity->pictureNumber();
    // The panel may have been written to during start-up, so the case counts on from here.
    int writes = activity->pictureWrites();
    for (const Tick &tick : ticks) {
        SCOPED_TRACE(tick.why);
        communication.commStopped = tick.running ? 0 : 1;
        ProgramSettings::commSettings.CommType = tick.monitoring ? 1 : 0;
        // Or-ing keeps a flag that the last tick left raised. A plain assignment would wipe
        // channel 1's data in the fifth row, and the tick would show 4 instead of 2.
        for (std::size_t channel = 0; channel < 2; ++channel)
            communication.channelActivity[channel]
                = communication.channelActivity[channel] || tick.newData[channel];
        window->TimerAnimation_Timer();
        EXPECT_EQ(activity->pictureNumber(), tick.expected);
        EXPECT_TRUE(activity->hasPicture());
        // Written only when it changes.
        writes += tick.expected != shown ? 1 : 0;
        // A repeated picture must cost no write: the ninth row expects 4 after 4, so the count
        // stays as it was.
        EXPECT_EQ(activity->pictureWrites(), writes);
        shown = tick.expected;
    }
}

TEST_F(MainWindowAnimation, theOverloadWarningBlinksUntilTheDisplayKeepsUp)
{
    StatusPanel *displayMode = panel(2);
    communication.displayTooSlow = true;
    window->copyCommWindowBuffers();
    EXPECT_EQ(displayMode->toolTip(), "Switched to 'Plain Text' for Performance!");
    EXPECT_EQ(displayMode->pictureNumber(), 30) << "the warning shows at once";

    for (int expected : { 31, 30, 31 }) {
        window->TimerAnimation_Timer();
        EXPECT_EQ(displayMode->pictureNumber(), expected);
        EXPECT_TRUE(displayMode->hasPicture());
    }

    // The tick leaves the warning alone once the display keeps up; the next refresh removes it.
    communication.displayTooSlow = false;
    // The count also reveals a write of the same picture, which the number alone would hide.
    const int writes = displayMode->pictureWrites();
    window->TimerAnimation_Timer();
    EXPECT_EQ(displayMode->pictureWrites(), writes);
    window->copyCommWindowBuffers();
    EXPECT_FALSE(displayMode->hasPicture());
    EXPECT_EQ(displayMode->pictureNumber(), 0);
    EXPECT_EQ(displayMode->toolTip(), "Communication Window Display Mode");
    window->TimerAnimation_Timer();
    EXPECT_FALSE(displayMode->hasPicture());

    // A new overload starts the blink again from the first picture.
    communication.displayTooSlow = true;
    // No refresh comes first here, so the tick itself has to put up picture 30.
    window->TimerAnimation_Timer();
    EXPECT_EQ(displayMode->pictureNumber(), 30);
    communication.displayTooSlow = false;
}

} // namespace
