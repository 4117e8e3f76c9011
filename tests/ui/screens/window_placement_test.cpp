#include "platform/HelpTopics.h"
#include "platform/widgets/QtServices.h"
#include "platform/widgets/Twips.h"
#include "project/ProjectLifeCycle.h"
#include "project/settings/ProgramSettings.h"
#include "project/settings/SettingsStore.h"
#include "sequence/modSequenceManagement.h"
#include "tests/common/modal_answer.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/scoped_state.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/SeqList.h"
#include "ui/StatusBarControls.h"
#include "ui/WindowPlacement.h"
#include "ui/clsMonitors.h"
#include "ui/frmWelcome.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStringList>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <gtest/gtest.h>

// Each suite runs on the screens of its own set-up (see CMakeLists.txt); its first case proves
// that the platform gave them.

namespace {

QStringList keysOf(const clsMonitors &monitors)
{
    QStringList keys;
    for (const auto &entry : monitors.Monitors())
        keys.append(entry.first);
    return keys;
}

QString storedValue(const char *key)
{
    return SettingsStore::user().value(QStringLiteral("Settings"), QLatin1String(key)).value_or(QString());
}

class Placement : public uitest::MainWindow
{
protected:
    Placement() { communication.createChannelObjects(); }

    // Stores bounds (twips) and three splitter positions as a closed window leaves them.
    static void store(QRectF bounds, double vSplitt = 5000, double hSplitt = 4000, double dSplitt = 7000)
    {
        const std::pair<const char *, double> values[] = { { "MainLeft", bounds.left() },
            { "MainTop", bounds.top() }, { "MainWidth", bounds.width() }, { "MainHeight", bounds.height() },
            { "vSplitt", vSplitt }, { "hSplitt", hSplitt }, { "dSplitt", dSplitt } };
        for (const auto &[key, value] : values)
            ProgramSettings::saveSettingValue(
                QStringLiteral("Settings"), QLatin1String(key), QString::number(value));
    }

    frmMain &load()
    {
        windows.loadMainWindow();
        QApplication::processEvents();
        return *windows.mainWindow();
    }

    void close()
    {
        EXPECT_TRUE(windows.mainWindow()->Form_QueryUnload(frmMain::CloseReason::user));
        windows.unloadMainWindow();
    }

    // A help folder with the page of the topic, and the program's own help window.
    struct ProgramHelp
    {
        explicit ProgramHelp(MdMain &main, int32_t topic, const char *title)
            : helpFolder { main.helpFile, folder.path() }
        {
            QFile page(HelpViewer::topicPagePath(folder.path(), topic));
            EXPECT_TRUE(page.open(QIODevice::WriteOnly));
            page.write(QByteArray("<html><body><h1>") + title + "</h1></body></html>");
        }

        QTemporaryDir folder;
        tess::test::ScopedValue<QString> helpFolder;
        ScopedInstall<HelpViewer> programHelp { QtServices::helpViewer() };
    };

    static QWidget *shownHelpWindow()
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String("frmHelp") && window->isVisible())
                return window;
        }
        return nullptr;
    }

    // F1 pressed in the project settings dialog opened from the main window, as often as asked,
    // the help window closed after each press: the frames of the dialog and of the help window
    // as they stand once it shows, and its page.
    struct HelpBesideDialog
    {
        QRect dialog;
        std::vector<QRect> help;
        QString page;
    };
    HelpBesideDialog helpFromProjectSettings(int presses = 1)
    {
        const ProgramHelp help(main, 6, "Project Settings: Communication");
        HelpBesideDialog seen;
        tess::test::ModalAnswer answer(QStringLiteral("frmProjectSettings"), [&](QDialog &dialog) {
            for (int press = 0; press < presses; ++press) {
                // The key goes to the window that has the focus.
                dialog.activateWindow();
                EXPECT_TRUE(QTest::qWaitFor(
                    [&dialog] { return QGuiApplication::focusWindow() == dialog.windowHandle(); }));
                QTest::keyClick(dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog, Qt::Key_F1);
                QApplication::processEvents();
                seen.dialog = dialog.frameGeometry();
                if (QWidget *window = shownHelpWindow()) {
                    seen.help.push_back(window->frameGeometry());
                    seen.page = window->findChild<QTextBrowser *>(QStringLiteral("txtHelp"))->toPlainText();
                }
                HelpViewer::current().closeAll();
                QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
            dialog.reject();
        });
        windows.mainWindow()->setPendingCommand(QStringLiteral("ProjectSettings"));
        main.idleProcessing();
        EXPECT_TRUE(answer.answered());
        EXPECT_EQ(seen.help.size(), size_t(presses));
        return seen;
    }

    // Opens the project in the window of a first start and gives the status panels shown cut,
    // after checking that each panel shown lies in the bar with room for its text, panel 1 with
    // its whole text.
    QList<int> cutStatusPanels(const QString &project)
    {
        modSequenceManagement::allocateSequenceLists();
        const frmMain &window = load();
        EXPECT_TRUE(ProgramSettings::openProject(project, true, false));
        QApplication::processEvents();
        const QWidget *bar = window.findChild<QWidget *>(QStringLiteral("sbStatusBar"));
        QList<int> cut;
        for (int i = 1; i <= 5; ++i) {
            const auto *panel = window.findChild<StatusPanel *>(QStringLiteral("sbStatusBar_%1").arg(i));
            if (panel->isHidden())
                continue;
            EXPECT_LE(panel->geometry().right(), bar->width() - 1) << i;
            EXPECT_LE(panel->fontMetrics().horizontalAdvance(panel->text()) + panel->chrome(), panel->width())
                << i;
            if (panel->text() != panel->wholeText())
                cut << i;
        }
        EXPECT_EQ(window.findChild<StatusPanel *>(QStringLiteral("sbStatusBar_1"))->text(),
            window.findChild<StatusPanel *>(QStringLiteral("sbStatusBar_1"))->wholeText());
        close();
        modSequenceManagement::allocateSequenceLists();
        return cut;
    }

    ProgramWindows windows;
};

// --- One screen of 1920 x 1080 at 96 dots per inch (15 twips a pixel) -----------------------

using OneScreen = Placement;

TEST_F(OneScreen, theDesktopHasOneMonitorFoundOnce)
{
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    const clsMonitors monitors;
    EXPECT_EQ(keysOf(monitors), QStringList { "1" });
    const clsMonitor &monitor = monitors.Monitors().first().second;
    EXPECT_EQ(monitor.Handle, 1);
    EXPECT_EQ(QRect(QPoint(monitor.Left, monitor.Top), QPoint(monitor.Right - 1, monitor.Bottom - 1)),
        QRect(0, 0, 1920, 1080));
    EXPECT_EQ(monitor.Width, 1920);
    EXPECT_EQ(monitor.Height, 1080);
    EXPECT_EQ(QRect(monitors.DesktopLeft(), monitors.DesktopTop(), monitors.DesktopWidth(),
                  monitors.DesktopHeight()),
        QRect(0, 0, 1920, 1080));
    EXPECT_EQ(monitors.GetMonitorFromXYPoint(5000, 5, clsMonitors::defaultToNull), 0);
    EXPECT_EQ(monitors.GetMonitorFromXYPoint(5000, 5, clsMonitors::defaultToPrimary), 1);
    EXPECT_EQ(monitors.GetMonitorFromXYPoint(5000, 5, clsMonitors::defaultToNearest), 1);
}

TEST_F(OneScreen, theFirstStartPlacesTheWindowAtASixthOfTheScreenAtTwoThirdsOfItsSize)
{
    const QSize designed = QSize(960, 640);
    frmMain &window = load();
    EXPECT_EQ(window.geometry(), QRect(320, 180, 1281, 720));
    EXPECT_TRUE(window.docAreaVisible());
    EXPECT_TRUE(window.sequenceListsVisible());
    // The splitters' defaults come from the window's designed size and the screen; the lists
    // get the width to show their sequences (450 pixels) in the placed window.
    const ProgramSettings::MainWindowPlacement defaults
        = ProgramSettings::readWindowPlacement(QSizeF(designed.width() * 15.0, designed.height() * 15.0));
    EXPECT_DOUBLE_EQ(defaults.vSplitt, 6750);
    EXPECT_DOUBLE_EQ(defaults.hSplitt, 3840);
    EXPECT_DOUBLE_EQ(defaults.dSplitt, 11340);
}

TEST_F(OneScreen, boundsThatNoLongerLieOnAMonitorGiveTheDefaultPlacement)
{
    const struct
    {
        const char *what;
        QRectF bounds;
    } cases[] = {
        { "on a screen that went away", QRectF(-15000, 1500, 15000, 9000) },
        { "the corner on the screen, the point 5 % inside not", QRectF(28500, 1500, 30000, 9000) },
        { "no width", QRectF(1500, 1500, 0, 9000) },
        { "a negative width", QRectF(1500, 1500, -15000, 9000) },
    };
    for (const auto &c : cases) {
        store(c.bounds, 9000, 8000, 7000);
        const ProgramSettings::MainWindowPlacement placement
            = ProgramSettings::readWindowPlacement(QSizeF(14400, 9600));
        SCOPED_TRACE(c.what);
        EXPECT_EQ(placement.bounds, QRectF(4800, 2700, 1920 * 15 * 0.667, 1080 * 15 * 0.667));
        // The stored splitters went with the bounds.
        EXPECT_DOUBLE_EQ(placement.vSplitt, 6750);
        EXPECT_DOUBLE_EQ(placement.hSplitt, 3840);
    }
}

TEST_F(OneScreen, theWindowReopensWhereItWasLeft)
{
    store(QRectF(1500, 3000, 15000, 9000), 5000, 4000, 6000);
    ProgramSettings::saveBoolSetting(QStringLiteral("Settings"), QStringLiteral("dSplittVisible"), false);
    frmMain &window = load();
    EXPECT_EQ(window.geometry(), QRect(100, 200, 1000, 600));
    EXPECT_DOUBLE_EQ(window.layoutForm().VimgSplitter.left, 5000);
    EXPECT_DOUBLE_EQ(window.layoutForm().HimgSplitter.top, 4000);
    EXPECT_DOUBLE_EQ(window.layoutForm().ScriptImgSplitter.top, 6000);
    EXPECT_FALSE(window.docAreaVisible());

    window.setGeometry(150, 120, 1100, 700);
    window.setDocAndScriptVisibility(true);
    QApplication::processEvents();
    const double split = window.layoutForm().VimgSplitter.left;
    close();
    EXPECT_EQ(storedValue("MainLeft"), QStringLiteral("2250"));
    EXPECT_EQ(storedValue("MainTop"), QStringLiteral("1800"));
    EXPECT_EQ(storedValue("MainWidth"), QStringLiteral("16500"));
    EXPECT_EQ(storedValue("MainHeight"), QStringLiteral("10500"));
    EXPECT_EQ(storedValue("MainMaximized"), QStringLiteral("false"));
    EXPECT_EQ(storedValue("dSplittVisible"), QStringLiteral("true"));

    frmMain &again = load();
    EXPECT_EQ(again.geometry(), QRect(150, 120, 1100, 700));
    // Kept in single precision.
    EXPECT_NEAR(again.layoutForm().VimgSplitter.left, split, 0.01);
    EXPECT_TRUE(again.docAreaVisible());
}

// The desktop's frame (here the offscreen platform's 2 pixels) lies around what is stored: start
// after start, the window comes back at the same place and size, whenever the desktop tells the
// frame.
TEST_F(OneScreen, theInsideIsStoredAndGivenBackSoNoStartMovesOrGrowsTheWindow)
{
    store(QRectF(1500, 3000, 15000, 9000));
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        frmMain &window = load();
        EXPECT_EQ(window.geometry(), QRect(100, 200, 1000, 600));
        EXPECT_NE(window.frameGeometry(), window.geometry()) << "a desktop without a frame proves nothing";
        close();
        EXPECT_EQ(storedValue("MainLeft"), QStringLiteral("1500"));
        EXPECT_EQ(storedValue("MainTop"), QStringLiteral("3000"));
        EXPECT_EQ(storedValue("MainWidth"), QStringLiteral("15000"));
        EXPECT_EQ(storedValue("MainHeight"), QStringLiteral("9000"));
    }
}

// Places stored on a larger screen: the corner lies on this one, the rest partly off it.
TEST_F(OneScreen, aWindowPartlyOffTheScreenIsBroughtOntoItAtItsSizeOrTheScreens)
{
    const struct
    {
        const char *what;
        QRect stored;
        QRect frame;
    } cases[] = {
        { "it fits: moved", QRect(1200, 700, 1000, 600), QRect(916, 476, 1004, 604) },
        { "too wide: as wide as the screen", QRect(100, 150, 2400, 600), QRect(0, 148, 1920, 604) },
        { "too large: the screen's size", QRect(100, 100, 2400, 1400), QRect(0, 0, 1920, 1080) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        store(QRectF(c.stored.x() * 15, c.stored.y() * 15, c.stored.width() * 15, c.stored.height() * 15));
        frmMain &window = load();
        EXPECT_EQ(window.frameGeometry(), c.frame);
        close();
    }
}

TEST_F(OneScreen, aMinimizedWindowStoresNothingAndAMaximizedOneItsNormalBounds)
{
    store(QRectF(1500, 3000, 15000, 9000));
    frmMain &window = load();
    window.showMinimized();
    QApplication::processEvents();
    ProgramSettings::saveWindowPlacement(window);
    EXPECT_EQ(storedValue("MainMaximized"), QString());

    window.showMaximized();
    QApplication::processEvents();
    close();
    EXPECT_EQ(storedValue("MainMaximized"), QStringLiteral("true"));
    EXPECT_EQ(storedValue("MainLeft"), QStringLiteral("1500"));
    EXPECT_EQ(storedValue("MainWidth"), QStringLiteral("15000"));

    frmMain &again = load();
    EXPECT_TRUE(again.isMaximized());
    EXPECT_EQ(again.normalGeometry(), QRect(100, 200, 1000, 600));
}

// The help window stands beside the dialog that asked for it, on the screen, and shows the
// dialog's topic.
TEST_F(OneScreen, helpAskedInADialogOpensBesideIt)
{
    load();
    const HelpBesideDialog seen = helpFromProjectSettings();
    ASSERT_EQ(seen.help.size(), 1u);
    const QRect &help = seen.help.front();
    EXPECT_EQ(seen.page, QStringLiteral("Project Settings: Communication"));
    EXPECT_TRUE(QRect(0, 0, 1920, 1080).contains(help)) << "on the screen";
    EXPECT_FALSE(help.intersects(seen.dialog)) << "the dialog shows whole";
    EXPECT_TRUE(help.left() == seen.dialog.right() + 1 || help.right() == seen.dialog.left() - 1)
        << "beside it";
    EXPECT_EQ(help.top(), seen.dialog.top());
    close();
}

// A project with long names in the window of a first start on this screen: the list panes show
// every name whole, and every answer.
TEST_F(OneScreen, theListPanesShowLongNamesWhole)
{
    modSequenceManagement::allocateSequenceLists();
    frmMain &window = load();
    ASSERT_TRUE(ProgramSettings::openProject(
        frmWelcome::samplesFolder() + QStringLiteral("ModemDiagnostics.ptp"), true, false));
    QApplication::processEvents();
    const struct
    {
        const char *pane;
        std::vector<int> columns;
    } panes[] = {
        { "SendSeqList1", { SeqListModel::nameColumn } },
        { "ReceiveSeqList1", { SeqListModel::nameColumn, SeqListModel::detailColumn } },
    };
    for (const auto &[pane, columns] : panes) {
        const auto *list = window.findChild<SeqList *>(QLatin1String(pane));
        ASSERT_NE(list, nullptr);
        ASSERT_GT(list->model().sequenceCount(), 5) << pane;
        const QAbstractItemView &view = list->view();
        for (int column : columns)
            EXPECT_GE(list->view().horizontalHeader()->sectionSize(column), view.sizeHintForColumn(column))
                << pane << " column " << column;
    }
    close();
    modSequenceManagement::allocateSequenceLists();
}

// A project whose channel text carries 200 digits as its baud rate: in the window of a first start
// on this screen the line parameters panel, which quotes them as illegal, alone gives way.
TEST_F(OneScreen, illegalLineParametersGiveWayInTheStatusBarOfAFirstStart)
{
    QTemporaryDir folder;
    QFile project(folder.filePath(QStringLiteral("Long.ptp")));
    ASSERT_TRUE(project.open(QIODevice::WriteOnly));
    project.write("VERSION\r\n8\r\nCOMMSETTINGS\r\n0\r\nCOM3:" + QByteArray(200, '7')
        + ",N,8,1\r\nCOM2\r\n9600\r\n2\r\n63\r\n4\r\n0\r\n2\r\n");
    project.close();
    EXPECT_EQ(cutStatusPanels(project.fileName()), QList<int> { 4 });
}

// --- Two screens: the primary one, and one of 1280 x 1024 left of it with a gap of 100 pixels -

using TwoScreens = Placement;

TEST_F(TwoScreens, theLeftMonitorIsFoundFirstAndTheGapBelongsToNone)
{
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    const clsMonitors monitors;
    EXPECT_EQ(monitors.DesktopLeft(), -1380);
    EXPECT_EQ(monitors.DesktopWidth(), 3300);
    EXPECT_EQ(keysOf(monitors), (QStringList { "2", "1" }));
    const clsMonitor &left = monitors.Monitors().first().second;
    EXPECT_EQ(left.Left, -1380);
    EXPECT_EQ(left.Right, -100);
    EXPECT_EQ(left.Bottom, 1024);
    EXPECT_EQ(monitors.GetMonitorFromXYPoint(-1000, 10, clsMonitors::defaultToNull), 2);
    EXPECT_EQ(monitors.GetMonitorFromXYPoint(-60, 10, clsMonitors::defaultToNull), 0);
    EXPECT_EQ(monitors.GetMonitorFromXYPoint(-20, 10, clsMonitors::defaultToNearest), 1);
    EXPECT_EQ(monitors.GetMonitorFromXYPoint(-90, 10, clsMonitors::defaultToNearest), 2);
    EXPECT_EQ(monitors.GetMonitorFromXYPoint(-90, 10, clsMonitors::defaultToPrimary), 1);
}

TEST_F(TwoScreens, aWindowLeftOnTheScreenAtNegativeXReopensThere)
{
    store(QRectF(-1000 * 15, 1500, 12000, 9000));
    frmMain &window = load();
    const QRect inside = window.geometry();
    EXPECT_EQ(window.screen()->name(), QStringLiteral("side"));
    // The offscreen platform shifts a window left of x = 2 by its frame's width.
    EXPECT_NEAR(inside.x(), -1000, 2);
    EXPECT_EQ(inside.y(), 100);
    EXPECT_EQ(inside.size(), QSize(800, 600));

    close();
    EXPECT_EQ(storedValue("MainLeft"), QString::number(inside.x() * 15));
    EXPECT_EQ(storedValue("MainTop"), QStringLiteral("1500"));
}

TEST_F(TwoScreens, aCornerInTheGapGivesTheDefaultPlacement)
{
    store(QRectF(-80 * 15, 1500, 12000, 9000));
    EXPECT_EQ(ProgramSettings::readWindowPlacement(QSizeF(14400, 9600)).bounds.left(), 4800);
}

TEST_F(TwoScreens, aWindowIsCentredOnTheMonitorOfItsReference)
{
    QWidget reference;
    reference.setGeometry(-1200, 100, 300, 200);
    reference.show();
    QWidget window;
    window.resize(400, 300);
    clsMonitors::CenterFormOnMonitor(window, &reference);
    EXPECT_EQ(window.pos(), QPoint(-1380 + (1280 - 400) / 2, (1024 - 300) / 2));
    clsMonitors::CenterFormOnMonitor(window);
    EXPECT_EQ(window.pos(), QPoint((1920 - 400) / 2, (1080 - 300) / 2));
}

// --- One screen of 2560 x 1440 at 144 dots per inch (10 twips a pixel) ----------------------

using HighDpi = Placement;

TEST_F(HighDpi, placementAndLayoutUseTheScreensTwipsPerPixel)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInchX(), 144);
    frmMain &window = load();
    EXPECT_EQ(window.geometry(), QRect(427, 240, 1708, 960));
    EXPECT_EQ(twipsToPixels(100, window), 10);
    // The lists stand 100 twips from the left, the communication windows 150 right of the split.
    EXPECT_EQ(window.findChild<QWidget *>(QStringLiteral("SendSeqList1"))->x(), 10);
    const QWidget *ascii = window.findChild<QWidget *>(QStringLiteral("rtfWin_0"));
    EXPECT_EQ(ascii->mapTo(window.centralWidget(), QPoint()).x(),
        twipsToPixels(window.layoutForm().VimgSplitter.left + 150, window));

    close();
    EXPECT_EQ(storedValue("MainLeft"), QStringLiteral("4270"));
    EXPECT_EQ(storedValue("MainWidth"), QStringLiteral("17080"));
}

// Below 13 twips a pixel the toolbar takes its larger set, scaled from 20 to 20 x 15 / 10 pixels;
// at 96 dots per inch (OneScreen) it keeps the smaller set at its own 16.
TEST_F(HighDpi, theToolbarTakesTheLargerIconSetScaledToTheScreen)
{
    frmMain &window = load();
    EXPECT_EQ(window.toolbarIconSet(), 1);
    EXPECT_EQ(window.tbToolBar()->iconSize(), QSize(30, 30));
    close();
}

TEST_F(OneScreen, theToolbarKeepsTheSmallerIconSetAtItsSize)
{
    frmMain &window = load();
    EXPECT_EQ(window.toolbarIconSet(), 0);
    EXPECT_EQ(window.tbToolBar()->iconSize(), QSize(16, 16));
    close();
}

// --- One small screen of 1024 x 768 ---------------------------------------------------------

using SmallScreen = Placement;

// A place stored on a larger screen: the window comes onto this one with its whole frame, placed
// again once it shows and the desktop has told the frame (here the offscreen platform's 2 pixels,
// which it tells only once the window is made).
TEST_F(SmallScreen, aPlaceFromALargerScreenShowsTheWholeFrame)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768));
    const struct
    {
        const char *what;
        QRect stored;
        QRect frame;
    } cases[] = {
        { "two thirds of a screen of 1920 x 1080", QRect(320, 180, 1281, 720), QRect(0, 44, 1024, 724) },
        { "most of a larger screen, at its corner", QRect(0, 0, 1900, 1000), QRect(0, 0, 1024, 768) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        store(QRectF(c.stored.x() * 15, c.stored.y() * 15, c.stored.width() * 15, c.stored.height() * 15));
        frmMain &window = load();
        EXPECT_NE(window.frameGeometry(), window.geometry()) << "a desktop without a frame proves nothing";
        EXPECT_EQ(window.frameGeometry(), c.frame);
        close();
    }
}

// The Monitoring sample in the window of a first start on this screen, 683 pixels wide: the
// status bar shows the state of the ports, the channels with their aliases and the rest whole.
TEST_F(SmallScreen, theStatusBarOfAFirstStartShowsTheMonitoringSampleWhole)
{
    EXPECT_EQ(cutStatusPanels(frmWelcome::samplesFolder() + QStringLiteral("MonitoringTwoPorts.ptp")),
        QList<int> {});
}

// A window left maximized on a larger screen opens maximized here; restored (as a double click
// on its title does) its whole frame, title bar included, lies on this screen.
TEST_F(SmallScreen, aWindowLeftMaximizedOnALargerScreenIsRestoredOntoThisOne)
{
    const struct
    {
        const char *what;
        QRect stored;
        QRect frame;
    } cases[] = {
        { "the normal place filled that screen", QRect(0, 0, 1920, 1040), QRect(0, 0, 1024, 768) },
        { "two thirds of that screen", QRect(320, 180, 1281, 720), QRect(0, 44, 1024, 724) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        store(QRectF(c.stored.x() * 15, c.stored.y() * 15, c.stored.width() * 15, c.stored.height() * 15));
        ProgramSettings::saveBoolSetting(QStringLiteral("Settings"), QStringLiteral("MainMaximized"), true);
        frmMain &window = load();
        EXPECT_TRUE(window.isMaximized());
        window.showNormal();
        ASSERT_TRUE(QTest::qWaitFor([&window] { return !window.isMaximized(); }));
        QApplication::processEvents();
        EXPECT_EQ(window.frameGeometry(), c.frame);
        close();
        ProgramSettings::saveBoolSetting(QStringLiteral("Settings"), QStringLiteral("MainMaximized"), false);
    }
}

// No room beside a dialog in the middle of a small screen: the help window, as narrow as a page
// still reads well, stands at the screen's edge and leaves most of the dialog to be seen; so at
// every press of F1.
TEST_F(SmallScreen, helpAskedInADialogCoversLittleOfIt)
{
    load();
    const HelpBesideDialog seen = helpFromProjectSettings(6);
    EXPECT_EQ(seen.page, QStringLiteral("Project Settings: Communication"));
    const QRect screen(0, 0, 1024, 768);
    for (const QRect &help : seen.help) {
        EXPECT_TRUE(screen.contains(help)) << "on the screen";
        EXPECT_TRUE(help.left() == screen.left() || help.right() == screen.right()) << "at its edge";
        EXPECT_GE(help.width(), 400);
        EXPECT_LT(help.intersected(seen.dialog).width(), seen.dialog.width() / 3);
    }
    close();
}

// The sample's help, opened by the welcome dialog once it has gone, stands beside the main
// window as far as the screen has room, not over it.
TEST_F(SmallScreen, theSamplesHelpFromTheWelcomeDialogLeavesMostOfTheMainWindowToBeSeen)
{
    modSequenceManagement::allocateSequenceLists();
    frmMain &window = load();
    const ProgramHelp help(main, HelpTopics::pingPongSample, "Ping Pong");
    tess::test::ModalAnswer answer(QStringLiteral("frmWelcome"), [](QDialog &dialog) {
        dialog.findChild<QRadioButton *>(QStringLiteral("optAction_%1").arg(frmWelcome::pingPongSample))
            ->click();
        dialog.findChild<QPushButton *>(QStringLiteral("cmdContinue"))->click();
    });
    window.showWelcome();
    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(ProgramSettings::projectName, QStringLiteral("PingPong"));
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text.toStdString();
    QApplication::processEvents();
    const QWidget *shown = shownHelpWindow();
    ASSERT_NE(shown, nullptr);
    const QRect screen(0, 0, 1024, 768);
    const QRect frame = shown->frameGeometry();
    const QRect owner = window.frameGeometry();
    EXPECT_TRUE(screen.contains(frame)) << "on the screen";
    EXPECT_TRUE(frame.left() == screen.left() || frame.right() == screen.right()) << "at its edge";
    EXPECT_LT(frame.intersected(owner).width(), owner.width() / 2);
    HelpViewer::current().closeAll();
    close();
    modSequenceManagement::allocateSequenceLists();
}

} // namespace
