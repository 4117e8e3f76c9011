/*
 * Checks that the main window's controls stand where its layout form says, and that the form
 * follows resizing, dragged splitters, minimized areas and Monitoring mode. The form holds its
 * boxes in twips while the widgets report pixels, so nearly every comparison goes through a
 * conversion. Cases act through mouse events, menu actions, button clicks or direct calls on the
 * window, then read the form and the widgets. The form is read by reference and changes underneath
 * a case, so a value needed for a later comparison is copied first.
 */
#include "display/CommWindows.h"
#include "platform/widgets/Twips.h"
#include "project/settings/ProgramSettings.h"
#include "tests/common/qstring_printer.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/StatusBarControls.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using MainWindowLayout::Box;

class MainWindowAreas : public uitest::LoadedMainWindow
{
protected:
    MainWindowAreas()
    {
        // A fixed starting size gives each case the same layout to work from; the restore case
        // relies on the height of 800 in its scaling.
        window->resize(1200, 800);
        QApplication::processEvents();
    }

    // Looks a child up by object name and type, so a control of another type counts as missing.
    // The failure is only recorded and null is returned; the case goes on.
    template <class T = QWidget> T *control(const char *name) const
    {
        T *found = window->findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Position and size are converted one by one, each with its own rounding, so the right edge
    // can differ from a directly converted left plus width.
    QRect pixels(const Box &box) const
    {
        return QRect(twipsToPixels(box.left, *window), twipsToPixels(box.top, *window),
            twipsToPixels(box.width, *window), twipsToPixels(box.height, *window));
    }

    QAction *action(const char *name) const { return control<QAction>(name); }

    // Presses the splitter at offset, moves the pointer by distance and releases it there.
    void drag(const char *splitterName, QPoint offset, QPoint distance, bool checkBar = true)
    {
        QWidget *splitter = control(splitterName);
        // Both points are in the splitter's own coordinates, so the pointer ends at offset plus
        // distance from where the splitter stood.
        const QPoint to = offset + distance;
        QMouseEvent press(QEvent::MouseButtonPress, offset, splitter->mapToGlobal(offset), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(splitter, &press);
        // A move names no button of its own; the left button appears only among those held down,
        // which marks it as a drag.
        QMouseEvent move(
            QEvent::MouseMove, to, splitter->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(splitter, &move);
        // The bar shown during the drag is named after its splitter: VimgSplitter gives
        // VpicSplitter, and ScriptImgSplitter gives ScriptPicSplitter. The replacement is
        // case-sensitive, hence the two spellings.
        const QString bar = QString::fromLatin1(splitterName)
                                .replace(QLatin1String("img"), QLatin1String("pic"))
                                .replace(QLatin1String("Img"), QLatin1String("Pic"));
        if (checkBar) {
            EXPECT_TRUE(window->findChild<QFrame *>(bar)->isVisible()) << bar.toStdString();
        }
        // By the time of the release the left button no longer counts as held, so the set of
        // buttons is empty.
        QMouseEvent release(QEvent::MouseButtonRelease, to, splitter->mapToGlobal(to), Qt::LeftButton,
            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(splitter, &release);
        EXPECT_FALSE(window->findChild<QFrame *>(bar)->isVisible()) << bar.toStdString();
    }

    // A reference to the window's live form, not a snapshot.
    MainWindowLayout::Form &form() const { return window->layoutForm(); }
};

TEST_F(MainWindowAreas, everyControlStandsWhereTheLayoutPutsItInPixelsOfTheScreen)
{
    const MainWindowLayout::Form &layout = form();
    EXPECT_EQ(layout.clientWidth, pixelsToTwips(window->centralWidget()->width(), *window));
    // The pairs refer to the form's boxes without copying them. geometry() is relative to the
    // parent, so this table suits controls placed directly in the client area.
    const std::pair<const char *, const Box &> controls[] = {
        { "SendSeqList1", layout.SendSeqList1 },
        { "ReceiveSeqList1", layout.ReceiveSeqList1 },
        { "lblTitle_0", layout.lblTitle[0] },
        { "lblTitle_1", layout.lblTitle[1] },
        { "lblTitle_2", layout.lblTitle[2] },
        { "lblTitle_3", layout.lblTitle[3] },
        { "tsTabDocAndScript", layout.tsTabDocAndScript },
        { "rtfDoc", layout.rtfDoc },
        { "VimgSplitter", layout.VimgSplitter },
        { "HimgSplitter", layout.HimgSplitter },
        { "ScriptImgSplitter", layout.ScriptImgSplitter },
    };
    for (const auto &[name, box] : controls)
        EXPECT_EQ(control(name)->geometry(), pixels(box)) << name;
    QWidget *client = window->centralWidget();
    QWidget *ascii = control("rtfWin_0");
    // The communication controls are mapped to the client area first, so that a parent in between
    // does not shift the comparison.
    EXPECT_EQ(QRect(ascii->mapTo(client, QPoint()), ascii->size()), pixels(layout.rtfWin));
    QWidget *tabs = control("tsTabCommunication");
    EXPECT_EQ(QRect(tabs->mapTo(client, QPoint()), tabs->size()), pixels(layout.tsTabCommunication));
    // The layout's own numbers: lists 100 twips from the left, the documentation box's height.
    EXPECT_EQ(layout.SendSeqList1.left, 100);
    // The communication window starts 150 twips right of the splitter's left edge.
    EXPECT_EQ(layout.rtfWin.left, layout.VimgSplitter.left + 150);
    EXPECT_GE(layout.rtfDoc.height, 1520);
}

TEST_F(MainWindowAreas, theWindowKeepsItsMinimumWidth)
{
    window->resize(50, 600);
    QApplication::processEvents();
    // The minimum applies to the frame, not the client area. With 1440 twips to the inch, 3000
    // twips are 200 pixels at 96 dots per inch, well above the 50 asked for.
    EXPECT_EQ(window->frameGeometry().width(), twipsToPixels(3000, *window));
    // The splitter stays 1600 twips short of the right edge: a client area of 2900 twips would put
    // it at 1300.
    EXPECT_EQ(form().VimgSplitter.left, form().clientWidth - 1600);
}

TEST_F(MainWindowAreas, theControlsFollowADraggedSplitter)
{
    const double x = form().VimgSplitter.left;
    drag("VimgSplitter", QPoint(3, 40), QPoint(60, 0));
    // The splitter's left edge goes to the pointer and does not keep the grab offset, so it moves
    // by 3 + 60 = 63 pixels. One twip is allowed for rounding.
    EXPECT_NEAR(form().VimgSplitter.left, x + pixelsToTwips(63, *window), 1);
    // The list starts at 100 twips, so a width of the splitter's left minus 150 ends it 50 twips
    // before the splitter.
    EXPECT_EQ(control("SendSeqList1")->width(), twipsToPixels(form().VimgSplitter.left - 150, *window));

    drag("HimgSplitter", QPoint(40, 2), QPoint(0, 30));
    EXPECT_EQ(control("HimgSplitter")->y(), twipsToPixels(form().HimgSplitter.top, *window));
    // The same gap of 50 twips separates the send list from the splitter below it.
    EXPECT_EQ(form().SendSeqList1.bottom(), form().HimgSplitter.top - 50);
    EXPECT_EQ(control("SendSeqList1")->geometry(), pixels(form().SendSeqList1));

    // Far below the window the documentation split stops where the box keeps its minimum
    // height inside the window.
    drag("ScriptImgSplitter", QPoint(40, 2), QPoint(0, 2000));
    // The lowest split leaves 1520 twips for the box and 445 more: in a client area of 12000 twips
    // it stops at 10035.
    EXPECT_EQ(form().ScriptImgSplitter.top, form().clientHeight - 1520 - 445);
    EXPECT_EQ(control("rtfDoc")->height(), twipsToPixels(1520, *window));
    EXPECT_LE(control("rtfDoc")->geometry().bottom(), window->centralWidget()->height());
}

TEST_F(MainWindowAreas, theDocumentationAreaMinimizesAndComesBackAtItsSplit)
{
    window->setMainLoopStarted(true);
    drag("ScriptImgSplitter", QPoint(40, 2), QPoint(0, -60));
    // Copied now, because minimizing and resizing change the form.
    const double split = form().ScriptImgSplitter.top;
    QToolButton *button = control<QToolButton>("lblClickShowHideDoc");
    EXPECT_EQ(button->text(), QStringLiteral("v"));
    EXPECT_EQ(action("mnuShowDocArea")->text(), QStringLiteral("Minimize Documentation Area"));

    action("mnuShowDocArea")->trigger();
    EXPECT_FALSE(window->docAreaVisible());
    EXPECT_FALSE(control("rtfDoc")->isVisible());
    EXPECT_FALSE(control("lblTitle_3")->isVisible());
    EXPECT_FALSE(control("ScriptImgSplitter")->isVisible());
    EXPECT_TRUE(control("tsTabDocAndScript")->isVisible());
    EXPECT_EQ(button->text(), QStringLiteral("^"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Restore Documentation Area"));
    EXPECT_EQ(action("mnuShowDocArea")->text(), QStringLiteral("Restore Documentation Area"));
    // Minimized, only the tabs remain, 345 twips above the bottom edge.
    EXPECT_EQ(form().tsTabDocAndScript.top, form().clientHeight - 445 + 100);

    // Resized while minimized, so the restored split has to be scaled to the new height.
    window->resize(1200, 760);
    QApplication::processEvents();
    button->click();
    EXPECT_TRUE(control("rtfDoc")->isVisible());
    // The split keeps its share of the window's height: 8000 twips at 800 pixels become 7600 at
    // 760. The tolerance of 20 twips covers rounding and the parts that do not scale.
    EXPECT_NEAR(form().ScriptImgSplitter.top, split * 760 / 800, 20);
    // Showing or minimizing always locks the notes.
    EXPECT_TRUE(control<QTextEdit>("rtfDoc")->isReadOnly());
}

TEST_F(MainWindowAreas, clickingTheTabOfAMinimizedDocumentationAreaRestoresIt)
{
    window->setDocAndScriptVisibility(false);
    QTabBar *tabs = control<QTabBar>("tsTabDocAndScript");
    // tabBarClicked also comes for a tab that is already current, where currentChanged would stay
    // silent.
    emit tabs->tabBarClicked(0);
    EXPECT_TRUE(window->docAreaVisible());
    EXPECT_TRUE(control("rtfDoc")->isVisible());
}

TEST_F(MainWindowAreas, theSequenceListsCollapseToAButtonAndComeBack)
{
    const double split = form().VimgSplitter.left;
    action("mnuShowSequenceArea")->trigger();
    EXPECT_FALSE(control("SendSeqList1")->isVisible());
    EXPECT_FALSE(control("ReceiveSeqList1")->isVisible());
    EXPECT_TRUE(control("imgSeqListCollapsed_0")->isVisible());
    EXPECT_TRUE(control("imgSeqListCollapsed_1")->isVisible());
    EXPECT_FALSE(control("VimgSplitter")->isVisible());
    QToolButton *button = control<QToolButton>("lblClickShowHideSequence");
    EXPECT_EQ(button->text(), QStringLiteral(">|"));
    EXPECT_EQ(button->x(), twipsToPixels(100, *window));
    EXPECT_EQ(action("mnuShowSequenceArea")->text(), QStringLiteral("Restore Sequence Lists"));
    // The button starts at 100 twips and the communication window 150 after its end, which makes
    // the button's width plus 250.
    EXPECT_EQ(form().rtfWin.left, form().lblClickShowHideSequence.width + 250);

    control<QToolButton>("imgSeqListCollapsed_1")->click();
    EXPECT_TRUE(control("SendSeqList1")->isVisible());
    EXPECT_EQ(button->text(), QStringLiteral("|<"));
    EXPECT_EQ(action("mnuShowSequenceArea")->text(), QStringLiteral("Minimize Sequence Lists"));
    // The window was not resized in between, so the split must come back exactly, without a
    // tolerance.
    EXPECT_EQ(form().VimgSplitter.left, split);
}

TEST_F(MainWindowAreas, inMonitoringModeThePanelCoversTheSendListAndTheListSplitterHolds)
{
    // Setting the type alone changes nothing on the screen; the call that follows applies it, here
    // and when the case switches back.
    ProgramSettings::commSettings.CommType = 1;
    window->setMainScreenDisplayStatus();
    QWidget *panel = control("picSendSequenceDeactivated");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->geometry(), pixels(form().picSendSequenceDeactivated));
    // In this mode the send list has a fixed height, and the splitter below it is disabled so that
    // it cannot be dragged.
    EXPECT_EQ(control("SendSeqList1")->height(), twipsToPixels(1335, *window));
    EXPECT_FALSE(control("HimgSplitter")->isEnabled());

    emit control<QLabel>("lblSendSequence")->linkActivated(QStringLiteral("changeComm"));
    // Following the link leaves a command pending on the window; the case checks the command, not
    // its execution.
    EXPECT_EQ(window->pendingCommand(), QStringLiteral("ProjectSettings"));

    ProgramSettings::commSettings.CommType = 0;
    window->setMainScreenDisplayStatus();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(control("HimgSplitter")->isEnabled());
}

} // namespace

// The first start on a small screen (two thirds of 800 x 600): what does not fit is cut short
// or scrolls inside the window instead of running past its edges or under other controls.
TEST_F(MainWindowAreas, aSmallWindowKeepsItsControlsInsideAndApart)
{
    ProgramSettings::projectName = QStringLiteral("A project with a long name");
    window->ResetSequenceDoc();
    window->resize(533, 375);
    QApplication::processEvents();
    QWidget *client = window->centralWidget();
    // Brings controls with different parents into the client area's coordinates, so that their
    // edges can be compared with its size.
    const auto inClient = [client](const QWidget *control) {
        return QRect(control->mapTo(client, QPoint()), control->size());
    };
    // QRect::bottom() and right() name the last row and column inside, so the limit is the size
    // minus one: 299 for a height of 300.
    EXPECT_LE(inClient(control("rtfDoc")).bottom(), client->height() - 1);
    EXPECT_LE(inClient(control("tsTabCommunication")).right(), client->width() - 1);
    EXPECT_LT(control("lblTitle_3")->geometry().right(), control("lblClickShowHideDoc")->x());
    EXPECT_LE(control("lblTitle_1")->geometry().right(), client->width() - 1);
    // The status bar's communication panel stays whole; the others give way where they must.
    EXPECT_EQ(control<StatusPanel>("sbStatusBar_1")->text(), "Commmunication port closed");
    for (int panel = 1; panel <= 4; ++panel) {
        // The temporary byte array lives until the end of the full expression, so the pointer
        // stays valid throughout the lookup.
        const QWidget *shown = control(QStringLiteral("sbStatusBar_%1").arg(panel).toLatin1().constData());
        EXPECT_LE(inClient(shown).right(), client->width() - 1) << panel;
    }
    // The project name is static and outlives the case, so it is emptied for the next one.
    ProgramSettings::projectName.clear();
}

using MainWindowFirstShow = uitest::LoadedMainWindow;

// Shown, the window gains its menu bar and the client area loses that height without the window
// changing its size: the layout follows the client area.
TEST_F(MainWindowFirstShow, theLayoutFitsTheClientAreaTheShownWindowHas)
{
    // This fixture does not resize, so the window still has the size it started with.
    QApplication::processEvents();
    const QWidget *client = window->centralWidget();
    const MainWindowLayout::Form &layout = window->layoutForm();
    EXPECT_EQ(layout.clientHeight, pixelsToTwips(client->height(), *window));
    // The documentation box must leave at least 50 twips free below it.
    EXPECT_LE(layout.rtfDoc.bottom(), layout.clientHeight - 50);
    EXPECT_LE(
        window->findChild<QWidget *>(QStringLiteral("rtfDoc"))->geometry().bottom(), client->height() - 1);
}
