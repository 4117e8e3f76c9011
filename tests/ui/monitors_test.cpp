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
