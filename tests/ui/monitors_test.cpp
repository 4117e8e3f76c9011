#include "platform/ScopedInstall.h"
#include "project/settings/ProgramSettings.h"
#include "tests/common/scoped_user_settings.h"
#include "ui/ScreenSource.h"
#include "ui/WindowPlacement.h"
#include "ui/clsMonitors.h"

#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

// What the offscreen platform cannot show: work areas smaller than their screens, screens too
// small for the probe grid, and a desktop that cannot answer. The screens themselves are tried
// on the offscreen platform's set-ups in screens/.

namespace {

class ScriptedScreens final : public ScreenSource
{
public:
    std::optional<QList<ScreenInfo>> list;

    std::optional<QList<ScreenInfo>> screens() const override { return list; }
    int screenOf(const QWidget &) const override { return -1; }
};

class Monitors : public testing::Test
{
protected:
    tess::test::ScopedUserSettings settings;
    ScriptedScreens screens;
    ScopedInstall<ScreenSource> installed { screens };
};

QStringList keysOf(const clsMonitors &monitors)
{
    QStringList keys;
    for (const auto &entry : monitors.Monitors())
        keys.append(entry.first);
    return keys;
}

TEST_F(Monitors, aWindowIsCentredOnTheWorkAreaFromTheMonitorsCorner)
{
    // A bar of 40 pixels along the top.
    screens.list = QList<ScreenInfo> { { QRect(0, 0, 1920, 1080), QRect(0, 40, 1920, 1040) } };
    const clsMonitors monitors;
    const clsMonitor &monitor = monitors.Monitors().first().second;
    EXPECT_EQ(monitor.WorkTop, 40);
    EXPECT_EQ(monitor.WorkBottom, 1080);
    QWidget window;
    window.resize(800, 601);
    clsMonitors::CenterFormOnMonitor(window);
    EXPECT_EQ(window.pos(), QPoint(560, 219));
}

TEST_F(Monitors, aMonitorBetweenTheProbePointsIsNotListed)
{
    screens.list = QList<ScreenInfo> { { QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080) },
        { QRect(1930, 500, 300, 200), QRect(1930, 500, 300, 200) } };
    const clsMonitors monitors;
    EXPECT_EQ(keysOf(monitors), QStringList { "1" });
    EXPECT_EQ(monitors.GetMonitorFromXYPoint(2000, 600, clsMonitors::defaultToNull), 2);
}

TEST_F(Monitors, aDesktopThatCannotAnswerListsNoMonitorAndRejectsNoPlacement)
{
    screens.list.reset();
    const clsMonitors monitors;
    EXPECT_TRUE(monitors.Monitors().isEmpty());
    EXPECT_EQ(monitors.GetMonitorFromXYPoint(10, 10, clsMonitors::defaultToNull), -1);

    for (const auto &[key, value] : { std::pair { "MainLeft", "-30000" }, { "MainTop", "1500" },
             { "MainWidth", "12000" }, { "MainHeight", "9000" }, { "vSplitt", "5000" } })
        ProgramSettings::saveSettingValue(
            QStringLiteral("Settings"), QLatin1String(key), QLatin1String(value));
    const ProgramSettings::MainWindowPlacement placement
        = ProgramSettings::readWindowPlacement(QSizeF(14400, 9600));
    EXPECT_EQ(placement.bounds, QRectF(-30000, 1500, 12000, 9000));
    EXPECT_DOUBLE_EQ(placement.vSplitt, 5000);
}

} // namespace

namespace {

// A window whose frame lies partly off the work areas comes onto the one that shows most of the
// frame; the frame's margins count, title bar included.
TEST(WindowPlacementFit, aFrameIsBroughtOntoTheWorkAreasAtItsSizeOrTheirs)
{
    // A screen of 1920 x 1080 with a bar of 40 pixels at its bottom, and one of 1280 x 1024 right
    // of it.
    const QList<QRect> areas { QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 1024) };
    const QMargins none;
    const QMargins titled(1, 20, 1, 1);
    const struct
    {
        const char *what;
        QRect inside;
        QMargins frame;
        QRect fitted;
    } cases[] = {
        { "on one screen", QRect(100, 100, 800, 600), none, QRect(100, 100, 800, 600) },
        { "on one screen with its title", QRect(100, 100, 800, 600), titled, QRect(100, 100, 800, 600) },
        { "across both", QRect(1500, 100, 800, 600), titled, QRect(1500, 100, 800, 600) },
        { "over the bar", QRect(100, 600, 800, 600), none, QRect(100, 440, 800, 600) },
        { "over the bar with its frame", QRect(100, 600, 800, 600), titled, QRect(100, 439, 800, 600) },
        { "the title above the screen", QRect(0, 0, 800, 600), titled, QRect(1, 20, 800, 600) },
        { "off the right edge", QRect(2800, 100, 800, 600), none, QRect(2400, 100, 800, 600) },
        { "mostly on the second, over its bottom", QRect(1800, 900, 800, 300), none,
            QRect(1920, 724, 800, 300) },
        { "higher than the second", QRect(2000, -50, 600, 1200), none, QRect(2000, 0, 600, 1024) },
        { "higher than the second with its frame", QRect(2000, -50, 600, 1200), titled,
            QRect(2000, 20, 600, 1003) },
        { "larger than any", QRect(-100, -100, 4000, 2000), none, QRect(0, 0, 1920, 1040) },
        { "larger than any with its frame", QRect(-100, -100, 4000, 2000), titled, QRect(1, 20, 1918, 1019) },
        { "on none", QRect(5000, 3000, 800, 600), none, QRect(1120, 440, 800, 600) },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProgramSettings::fitOntoScreens(c.inside, c.frame, areas), c.fitted) << c.what;
    EXPECT_EQ(ProgramSettings::fitOntoScreens(QRect(5000, 0, 10, 10), titled, {}), QRect(5000, 0, 10, 10))
        << "without screens nothing to go by";
}

} // namespace
