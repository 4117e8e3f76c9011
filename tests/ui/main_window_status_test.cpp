#include "project/ProjectLifeCycle.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/modSequenceManagement.h"
#include "tests/common/pty_peer.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/scoped_core_library.h"
#include "tests/common/test_environment.h"
#include "tests/common/waiting.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/StatusBarControls.h"
#include "ui/frmWelcome.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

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

// A project whose channel text no channel takes: the status bar names the project's channel,
// not the one the channel object kept, and the opening says once what is wrong.
TEST_F(MainWindowStatus, anIllegalChannelOfAnOpenedProjectIsNamedAsTheProjectHasIt)
{
    modSequenceManagement::allocateSequenceLists();
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("Odd.ptp")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("VERSION\r\n8\r\nCOMMSETTINGS\r\n0\r\nCOM1.5\r\nCOM2\r\n9600\r\n2\r\n63\r\n4\r\n0\r\n0\r\n");
    file.close();
    ASSERT_TRUE(ProgramSettings::openProject(file.fileName(), false, false))
        << (boxes.shown.empty() ? std::string() : boxes.shown.front().text.toStdString());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("Channel 1 is \"COM1.5\". Illegal settings")));
    EXPECT_EQ(panel(3), "  COM1.5  ");
    EXPECT_EQ(panel(1), "Error while accessing the communication port(s)");
}

// A project's channel text may carry line parameters of its own after a colon; the port is opened
// with those, so panel 4 shows them, or that they are illegal, rather than the settings' rate.
TEST_F(MainWindowStatus, lineParametersOfTheProjectsChannelTextAreThoseShown)
{
    modSequenceManagement::allocateSequenceLists();
    const struct
    {
        const char *channel;
        const char *channelPanel;
        const char *parametersPanel;
    } cases[] = {
        { "COM200:-9600,N,8,1", "  COM200  ", "Illegal line parameters \"-9600,N,8,1\"" },
        { "COM3:19200,EVEN,7,2", "  COM3  ", "19200, Even, 7, 2" },
        { "COM3:NONE", "  COM3  ", "No Serial Settings" },
        { "COM3", "  COM3  ", "9600, None, 8, 1" },
    };
    QTemporaryDir folder;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.channel);
        QFile file(folder.filePath(QStringLiteral("Own.ptp")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("VERSION\r\n8\r\nCOMMSETTINGS\r\n0\r\n" + QByteArray(c.channel)
            + "\r\nCOM2\r\n9600\r\n2\r\n63\r\n4\r\n0\r\n0\r\n");
        file.close();
        ASSERT_TRUE(ProgramSettings::openProject(file.fileName(), false, false));
        EXPECT_EQ(panel(3), c.channelPanel);
        EXPECT_EQ(panel(4), c.parametersPanel);
    }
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

// On a 1024 x 768 screen the window is narrower than the tab strip and the labels after it
// together with the area's title: the labels stay readable, the title makes room.
TEST_F(MainWindowStatus, TheCommunicationTitleGivesWayToClickLabelsInANarrowWindow)
{
    ProgramSettings::commSettings.ChannelAliasA = QStringLiteral("Host");
    ProgramSettings::expertExternalProcessMode = true;
    window->setMainScreenDisplayStatus();
    const auto *title = control<QLabel>(QStringLiteral("lblTitle_1"));
    const auto *expert = control<QLabel>(QStringLiteral("lblClickExpertSettings"));
    const struct
    {
        int width;
        bool titleShown;
    } cases[] = { { 1600, true }, { 680, false }, { 1600, true } };
    for (const auto &c : cases) {
        window->resize(c.width, 800);
        QApplication::processEvents();
        EXPECT_FALSE(expert->isHidden()) << c.width;
        EXPECT_EQ(!title->isHidden(), c.titleShown) << c.width;
        if (!title->isHidden()) {
            EXPECT_LT(expert->geometry().right(), title->x()) << c.width;
        }
    }
}

// The status bar at the size of a first start on a 1024 x 768 screen and a little wider than
// 1280: panel 1, the communication state, keeps its whole text; the other panels give way, cut
// with an ellipsis and whole in their tips, and no panel leaves the bar.
class StatusBarWidth : public MainWindowStatus
{
protected:
    StatusBarWidth() { modSequenceManagement::allocateSequenceLists(); }

    void open(const QByteArray &project)
    {
        QFile file(folder.filePath(QStringLiteral("Project.ptp")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(project);
        file.close();
        ASSERT_TRUE(ProgramSettings::openProject(file.fileName(), false, false));
    }
    // The Monitoring sample with other aliases.
    void openMonitoringSample(const QString &aliasA, const QString &aliasB)
    {
        QFile sample(frmWelcome::samplesFolder() + QStringLiteral("MonitoringTwoPorts.ptp"));
        ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
        QByteArray project = sample.readAll();
        const QByteArray aliases = "CHANNELALIAS\r\nTerminal\r\nHost\r\n";
        ASSERT_TRUE(project.contains(aliases));
        open(project.replace(
            aliases, "CHANNELALIAS\r\n" + aliasA.toLatin1() + "\r\n" + aliasB.toLatin1() + "\r\n"));
    }
    void resize(int width)
    {
        window->resize(width, 512);
        QApplication::processEvents();
    }
    StatusPanel *statusPanel(int index) const
    {
        return control<StatusPanel>(QStringLiteral("sbStatusBar_%1").arg(index));
    }
    // The panels shown cut, after checking that every panel shown lies in the bar, its text in it.
    QList<int> cutPanels() const
    {
        const QWidget *bar = control(QStringLiteral("sbStatusBar"));
        EXPECT_EQ(bar->width(), window->centralWidget()->width());
        QList<int> cut;
        for (int i = 1; i <= 5; ++i) {
            const StatusPanel *shown = statusPanel(i);
            if (shown->isHidden())
                continue;
            EXPECT_LE(shown->geometry().right(), bar->width() - 1) << i;
            EXPECT_LE(shown->fontMetrics().horizontalAdvance(shown->text()) + shown->chrome(), shown->width())
                << i;
            if (shown->text() == shown->wholeText())
                continue;
            cut << i;
            EXPECT_TRUE(shown->text().endsWith(QChar(0x2026))) << shown->text().toStdString();
            EXPECT_TRUE(shown->toolTip().startsWith(shown->wholeText())) << shown->toolTip().toStdString();
        }
        return cut;
    }

    QTemporaryDir folder;
};

TEST_F(StatusBarWidth, inMonitoringModeTheStateStaysWholeAndTheChannelsGiveWay)
{
    const QString twenty = QStringLiteral("Terminal on the desk");
    const QString long1 = QStringLiteral("Operator terminal in the control room, second floor, east wing");
    const QString long2 = QStringLiteral("Programmable logic controller of the filling line, cabinet 4");
    const struct
    {
        QString aliasA;
        QString aliasB;
        int width;
        QList<int> cut;
    } cases[] = {
        { QStringLiteral("Terminal"), QStringLiteral("Host"), 683, {} },
        { twenty, twenty, 683, { 3 } },
        { long1, long2, 683, { 3 } },
        { long1, long2, 1281, { 3 } },
        { QStringLiteral("Terminal"), QStringLiteral("Host"), 1281, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.aliasA.toStdString() + " " + std::to_string(c.width));
        openMonitoringSample(c.aliasA, c.aliasB);
        resize(c.width);
        EXPECT_EQ(panel(1), "Commmunication ports closed");
        EXPECT_EQ(
            statusPanel(3)->wholeText(), QStringLiteral("  COM1 [%1] / COM2 [%2]  ").arg(c.aliasA, c.aliasB));
        EXPECT_EQ(cutPanels(), c.cut);
        EXPECT_EQ(statusPanel(1)->toolTip(), "Communication Status");
    }
}

// A channel text whose line parameters are illegal, a baud rate of 200 digits: panel 4 says so,
// cut at every width; in a wide window it alone gives way, in a narrow one the panels beside it too,
// the channel's short name staying whole.
TEST_F(StatusBarWidth, longIllegalLineParametersGiveWayToTheOtherPanels)
{
    open("VERSION\r\n8\r\nCOMMSETTINGS\r\n0\r\nCOM3:" + QByteArray(200, '7')
        + ",N,8,1\r\nCOM2\r\n9600\r\n2\r\n63\r\n4\r\n0\r\n2\r\n");
    ASSERT_TRUE(statusPanel(4)->wholeText().startsWith(QStringLiteral("Illegal line parameters")))
        << statusPanel(4)->wholeText().toStdString();
    const struct
    {
        int width;
        QList<int> cut;
    } cases[] = { { 1281, { 4 } }, { 683, { 2, 4, 5 } }, { 1281, { 4 } } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        resize(c.width);
        EXPECT_EQ(panel(1), "Error while accessing the communication port(s)");
        EXPECT_EQ(panel(3), "  COM3  ");
        EXPECT_EQ(cutPanels(), c.cut);
        EXPECT_TRUE(panel(4).startsWith(QStringLiteral("Illegal line")));
        EXPECT_EQ(statusPanel(5)->wholeText(), "RTS/CTS Handshaking");
    }
}

// COM5 leads through a link to a pseudo-terminal, so that another one can take its place as a
// USB adapter plugged in again would.
class LostPort : public MainWindowStatus
{
protected:
    LostPort()
    {
        EXPECT_TRUE(coreLibrary.start());
        std::filesystem::create_symlink(line->slavePath(), link);
        tess::test::writePortMap({ "COM5=" + link.string() });
        ProgramSettings::commSettings.CommChannelA = QStringLiteral("COM5");
        communication.setupCommChannelObjects();
    }
    // The channels close before the library binding goes.
    ~LostPort() override { communication.stopCommunication(); }

    // Idle passes, each a tenth of a second after the last, until the condition holds.
    bool passUntil(const std::function<bool()> &condition)
    {
        return tess::test::waitUntil([&] {
            clock += 0.11;
            main.idleProcessing();
            return condition();
        });
    }
    QString ascii() const { return control<QPlainTextEdit>(QStringLiteral("rtfWin_0"))->toPlainText(); }

    tess::test::ScopedCoreLibrary coreLibrary;
    std::unique_ptr<tess::test::PtyPeer> line = std::make_unique<tess::test::PtyPeer>();
    const std::filesystem::path link = std::filesystem::path(tess::test::configHome()) / "com5";
};

TEST_F(LostPort, theStatusBarSaysSoWhileItIsGoneAndTheWindowsTellTheLossAndTheReturnOnce)
{
    communication.startCommunication();
    ASSERT_FALSE(communication.communicationStopped());
    ASSERT_TRUE(passUntil([&] { return panel(1) == "Commmunication port open"; })) << panel(1).toStdString();

    line->close();
    std::filesystem::remove(link);
    ASSERT_TRUE(passUntil([&] { return panel(1) == "Communication port lost"; })) << panel(1).toStdString();
    ASSERT_TRUE(passUntil([&] { return ascii().contains(QStringLiteral("General I/O error on COM5")); }));

    line = std::make_unique<tess::test::PtyPeer>();
    std::filesystem::create_symlink(line->slavePath(), link);
    ASSERT_TRUE(passUntil([&] { return panel(1) == "Commmunication port open"; })) << panel(1).toStdString();
    ASSERT_TRUE(
        passUntil([&] { return ascii().contains(QStringLiteral("Communication port COM5 is back")); }));
    EXPECT_EQ(ascii().count(QStringLiteral("General I/O error on COM5")), 1) << ascii().toStdString();
    EXPECT_EQ(ascii().count(QStringLiteral("is back")), 1);
}

} // namespace
