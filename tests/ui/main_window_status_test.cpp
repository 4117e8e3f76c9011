#include "project/settings/ProgramSettings.h"
#include "tests/common/qstring_printer.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/StatusBarControls.h"

#include <QApplication>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

class MainWindowStatus : public uitest::LoadedMainWindow
{
protected:
    MainWindowStatus()
    {
        window->setIndicatorClock([this] { return clock; });
        window->resize(1200, 800);
        QApplication::processEvents();
    }

    template <class T = QWidget> T *control(const QString &name) const
    {
        T *found = window->findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QString panel(int index) const
    {
        return control<QLabel>(QStringLiteral("sbStatusBar_%1").arg(index))->text();
    }
    StatusLamp *lamp(int index) const
    {
        return control<StatusLamp>(QStringLiteral("shapeStatusLines_%1").arg(index));
    }
    QString lamps() const
    {
        QString shown;
        for (int i = 0; i < 6; ++i)
            shown += lamp(i)->tag().isEmpty() ? QLatin1Char('-') : QLatin1Char('*');
        return shown;
    }
    // One idle pass's refresh, a tenth of a second and a little after the last.
    void idlePass()
    {
        clock += 0.11;
        window->updateAdditionalIndicators();
    }

    double clock = 1000;
};

TEST_F(MainWindowStatus, PanelsFollowTheProjectSettings)
{
    ProgramSettings::commSettings.CommChannelA = QStringLiteral("COM4");
    ProgramSettings::commSettings.ChannelAliasA = QStringLiteral("Host");
    ProgramSettings::commSettings.CommFlowControl = 2;
    communication.setupCommChannelObjects();
    window->setMainScreenDisplayStatus();
    EXPECT_EQ(panel(1), "Commmunication port closed");
    EXPECT_EQ(panel(3), "  COM4 [Host]/[RX]  ");
    EXPECT_EQ(panel(4), "9600, None, 8, 1");
    EXPECT_EQ(panel(5), "RTS/CTS Handshaking");
    EXPECT_TRUE(control(QStringLiteral("picFlowControl"))->isHidden());
    EXPECT_EQ(control<QLabel>(QStringLiteral("lblClickContentsFilter"))->property("caption").toString(),
        "Channel Alias");

    ProgramSettings::commSettings.CommType = 1;
    window->setMainScreenDisplayStatus();
    EXPECT_TRUE(control(QStringLiteral("sbStatusBar_5"))->isHidden());
}

TEST_F(MainWindowStatus, LampsFollowTheModemLinesAndRepaintOnlyOnChange)
{
    ProgramSettings::commSettings.CommFlowControl = 1;
    window->setMainScreenDisplayStatus();
    ASSERT_FALSE(control(QStringLiteral("picFlowControl"))->isHidden());
    EXPECT_EQ(lamps(), "------");

    communication.statusWord = 0x0200 | 0x0800;
    idlePass();
    EXPECT_EQ(lamps(), "--*-*-");
    const int cts = lamp(2)->paintCount();
    const int dsr = lamp(3)->paintCount();

    // Within a tenth of a second nothing is refreshed; afterwards only the lamps that change.
    communication.statusWord = 0x0400 | 0x0800 | 0x1000;
    clock += 0.05;
    window->updateAdditionalIndicators();
    EXPECT_EQ(lamps(), "--*-*-");
    idlePass();
    EXPECT_EQ(lamps(), "---***");
    EXPECT_EQ(lamp(2)->paintCount(), cts + 1);
    EXPECT_EQ(lamp(3)->paintCount(), dsr + 1);
    const int dcd = lamp(4)->paintCount();
    idlePass();
    EXPECT_EQ(lamp(4)->paintCount(), dcd);
}

TEST_F(MainWindowStatus, DoubleClickOnRtsSwitchesItOnlyUnderManualControl)
{
    bool rts = true;
    bool dtr = true;
    ProgramSettings::commSettings.CommFlowControl = 1;
    window->setMainScreenDisplayStatus();
    communication.channel1()->rs232_getRTSDTR(rts, dtr);
    const QString before = lamps();

    window->toggleStatusLine(0);
    bool newRts = rts;
    bool newDtr = dtr;
    communication.channel1()->rs232_getRTSDTR(newRts, newDtr);
    EXPECT_EQ(newRts, !rts);
    EXPECT_EQ(newDtr, dtr);
    EXPECT_NE(lamps(), before);

    // In tap-accessory monitoring the lamp shows the monitored line and the switch does nothing.
    ProgramSettings::commSettings.CommType = 1;
    ProgramSettings::commSettings.CommChannelA = QStringLiteral("WTP1");
    communication.setupCommChannelObjects();
    window->setMainScreenDisplayStatus();
    const QString tapLamps = lamps();
    window->toggleStatusLine(0);
    EXPECT_EQ(lamps(), tapLamps);
    window->toggleStatusLine(2);
    EXPECT_EQ(lamps(), tapLamps);
}

TEST_F(MainWindowStatus, ClickLabelsLeaveTheirCommands)
{
    ProgramSettings::commDisplayMode = 3;
    ProgramSettings::expertExternalProcessMode = true;
    window->setMainScreenDisplayStatus();
    auto *filter = control<QLabel>(QStringLiteral("lblClickContentsFilter"));
    auto *expert = control<QLabel>(QStringLiteral("lblClickExpertSettings"));
    EXPECT_FALSE(filter->isHidden());
    EXPECT_EQ(clickLabelCaption(expert), "Expert option: high priority mode");
    EXPECT_GT(expert->x(), filter->x() + filter->width());
    emit expert->linkActivated(QStringLiteral("#"));
    EXPECT_EQ(window->pendingCommand(), "ExpOptions");
    emit filter->linkActivated(QStringLiteral("#"));
    EXPECT_EQ(window->pendingCommand(), "ProjectSettings3");

    communication.keyboardConsoleOn = true;
    communication.commStopped = 0;
    window->setAdditionalClickLabels();
    auto *console = control<QLabel>(QStringLiteral("lblClickKeyboardConsole"));
    EXPECT_FALSE(console->isHidden());
    emit console->linkActivated(QStringLiteral("#"));
    EXPECT_FALSE(communication.keyboardConsoleOn);
    communication.commStopped = 1;
}

} // namespace
