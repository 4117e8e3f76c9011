/*
 * Checks the arithmetic that places the main window's controls, without opening a window. Apart
 * from the one on the default list width, the tests fill a plain Form, call the free layout
 * functions on it and read the positions back from the same object. The functions change the form
 * in place, so a second call starts from what the first one left there, and several tests depend
 * on that. Form_Resize also takes a ResizeMemory, which carries the last client size and window
 * state from one resize to the next.
 */
#include "ui/MainWindowLayout.h"

#include <gtest/gtest.h>

namespace {

using namespace MainWindowLayout;

// A window as it measures itself: no status bar, small titles and buttons.
Form formOf(double clientWidth, double clientHeight)
{
    // The expected numbers in the tests are built from these sizes, such as 300 for the sequence
    // button and 1500 by 240 for a title, so changing one here shifts the results below.
    Form form;
    form.clientWidth = clientWidth;
    form.clientHeight = clientHeight;
    form.outerWidth = clientWidth + 120;
    form.outerHeight = clientHeight + 600;
    form.lblClickShowHideSequence.width = 300;
    form.lblClickShowHideDoc.width = 250;
    form.tsTabCommunication.width = 3000;
    for (Box &title : form.lblTitle) {
        title.width = 1500;
        title.height = 240;
    }
    for (Box &lock : form.imgLockDoc)
        lock.width = 300;
    return form;
}

TEST(MainWindowLayout, theTitleRowStartsUnderTheStatusBarLowerWhileTheLampsShow)
{
    // The row stands 150 below the status bar: 150 without one, 600 + 150 = 750 with its bottom at
    // 600. The lamp panel adds another 145, which makes 895.
    Form form = formOf(12000, 8000);
    EXPECT_EQ(getClientAreaTop(form), 150);
    form.statusBarBottom = 600;
    EXPECT_EQ(getClientAreaTop(form), 750);
    form.lampPanelShown = true;
    EXPECT_EQ(getClientAreaTop(form), 895);
}

TEST(MainWindowLayout, theVerticalSplitStaysInsideTheWindowAndTheUpperLimitWins)
{
    // The split is held between 1600 and client width - 1600. The text boxes get what is left
    // after 150 on their left and 50 on their right: 10000 - 3150 - 50 = 6800 for x = 3000. For x
    // = 9000 the split stops at 8400, which would leave 1400, so the minimum of 1520 applies.
    const struct
    {
        double clientWidth;
        double x;
        double split;
        double windowWidth;
    } cases[] = {
        { 10000, 3000, 3000, 6800 },
        { 10000, 100, 1600, 8200 },
        { 10000, 9000, 8400, 1520 },
        // Narrower than both margins: client width - 1600 wins over 1600.
        { 3000, 500, 1400, 1520 },
    };
    for (const auto &c : cases) {
        Form form = formOf(c.clientWidth, 8000);
        SizeControlsLeftRight(form, c.x);
        SCOPED_TRACE(c.x);
        EXPECT_EQ(form.VimgSplitter.left, c.split);
        EXPECT_EQ(form.SendSeqList1.left, 100);
        EXPECT_EQ(form.SendSeqList1.width, c.split - 150);
        EXPECT_EQ(form.ReceiveSeqList1.width, c.split - 150);
        EXPECT_EQ(form.HimgSplitter.width, c.split);
        EXPECT_EQ(form.tsTabCommunication.left, c.split + 100);
        EXPECT_EQ(form.tsTabDocAndScript.left, c.split + 100);
        EXPECT_EQ(form.rtfWin.left, c.split + 150);
        EXPECT_EQ(form.rtfDoc.left, c.split + 150);
        // At least 1520 wide, even past the window's right edge.
        EXPECT_EQ(form.rtfWin.width, c.windowWidth);
        EXPECT_EQ(form.rtfDoc.width, c.windowWidth);
        EXPECT_EQ(form.ScriptImgSplitter.left, c.split);
        EXPECT_EQ(form.ScriptImgSplitter.width, c.clientWidth - c.split);
    }
}

// Without a stored split the lists get about 450 pixels (6750 twips), a third of a wide window,
// and never more than 45 % of a narrow one.
TEST(MainWindowLayout, theDefaultListWidthShowsTheSequencesOnACommonScreen)
{
    // The width is the larger of 6750 and 30 % of the window, cut to 45 % of it. For 1281 * 15 =
    // 19215 the 30 % is 5764.5, so 6750 wins; for 683 * 15 = 10245 the 45 % is 4610.25 and cuts
    // the 6750 down.
    const struct
    {
        double windowWidth;
        double split;
    } cases[] = {
        { 1281 * 15, 6750 }, // two thirds of 1920 pixels
        { 683 * 15, 683 * 15 * 0.45 }, // two thirds of 1024 pixels
        { 2560 * 15, 2560 * 15 * 0.3 },
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(defaultVerticalSplit(c.windowWidth), c.split) << c.windowWidth;
}

TEST(MainWindowLayout, titlesButtonsAndLockSymbolsLineUpFromTheEdges)
{
    Form form = formOf(12000, 8000);
    SizeControlsLeftRight(form, 4000);
    // The list titles end at the button, whose right edge stands 100 left of the split.
    EXPECT_EQ(form.lblTitle[0].left, 50);
    // The title starts at 50 and is 3550 wide, so it ends at 3600, exactly where the button
    // begins.
    EXPECT_EQ(form.lblTitle[0].width, 3850 - 300);
    EXPECT_EQ(form.lblClickShowHideSequence.left, 3600);
    EXPECT_EQ(form.lblTitle[1].left, 12000 - 1500 - 100);
    EXPECT_EQ(form.lblClickShowHideDoc.left, 12000 - 250 - 100);
    // This row is placed from right to left: the button at 11650, the title at 11650 - 200 - 1500
    // = 9950, the first two symbols sharing one place at 9600 and the third one beside them at
    // 9200.
    EXPECT_EQ(form.lblTitle[3].left, 11650 - 1500 - 200);
    EXPECT_EQ(form.imgLockDoc[0].left, 9950 - 300 - 50);
    EXPECT_EQ(form.imgLockDoc[1].left, 9950 - 300 - 50);
    EXPECT_EQ(form.imgLockDoc[2].left, 9600 - 300 - 100);

    // In a narrow window the titles stop at the tab strips and the symbols' room, and are cut
    // short at the window's edge and before the button; the tabs end 200 inside the window.
    SizeControlsLeftRight(form, 9000);
    // The tabs start at 9100 and shrink from 3000 to 2700, ending at 11800. That leaves the
    // communication title only the 100 between 11800 and 11900.
    EXPECT_EQ(form.tsTabCommunication.width, 12000 - 9100 - 200);
    EXPECT_EQ(form.lblTitle[1].left, form.tsTabCommunication.right());
    EXPECT_EQ(form.lblTitle[1].right(), 12000 - 100);
    EXPECT_EQ(form.lblTitle[3].left, form.tsTabDocAndScript.right() + 2 * 300 + 100);
    EXPECT_EQ(form.lblTitle[3].right(), form.lblClickShowHideDoc.left - 200);
    // Room for nothing: the widths stay as they were.
    form.lblTitle[3].width = 1500;
    // 10400 is the largest split this window allows, 12000 - 1600. The width is put back to 1500
    // first because the call before had cut it.
    SizeControlsLeftRight(form, 10400);
    EXPECT_EQ(form.lblTitle[3].width, 1500);
}

TEST(MainWindowLayout, theListSplitStaysBetweenItsLimitsAndTheLowerOneWins)
{
    // The split is held between 2000 and client height - 760. At a height of 2500 the upper limit
    // is only 1740, below the lower one, and 2000 is used.
    const struct
    {
        double clientHeight;
        double top;
        double split;
    } cases[] = {
        { 8000, 5000, 5000 },
        { 8000, 100, 2000 },
        { 8000, 7500, 8000 - 760 },
        { 2500, 3000, 2000 },
    };
    for (const auto &c : cases) {
        Form form = formOf(12000, c.clientHeight);
        SizeControlsSequenceLists(form, c.top);
        SCOPED_TRACE(c.top);
        EXPECT_EQ(form.HimgSplitter.top, c.split);
        EXPECT_EQ(form.SendSeqList1.top, 150 + 295);
        // The send list starts at 445 and ends 50 above the split; the receive list's title
        // follows 90 below the split and the list itself 240 further down.
        EXPECT_EQ(form.SendSeqList1.height, c.split - 445 - 50);
        EXPECT_EQ(form.lblTitle[2].top, c.split - 50 + 140);
        EXPECT_EQ(form.ReceiveSeqList1.top, c.split + 90 + 240);
        EXPECT_EQ(form.ReceiveSeqList1.bottom(), c.clientHeight - 50);
        EXPECT_EQ(form.imgSeqListCollapsed[1].top, c.split);
        EXPECT_TRUE(form.listSplitterEnabled);
    }
}

TEST(MainWindowLayout, theReceiveOnlyPanelFixesTheSendListAndHoldsTheListSplitter)
{
    Form form = formOf(12000, 8000);
    form.receiveOnlyPanelShown = true;
    SizeControlsSequenceLists(form, 5000);
    // The requested 5000 would give the send list 5000 - 445 - 50 = 4505. With the panel shown the
    // height is 1335 whatever is asked for, and the receive title follows 140 below that list's
    // end.
    EXPECT_EQ(form.SendSeqList1.height, 1335);
    EXPECT_EQ(form.picSendSequenceDeactivated.top, 445);
    EXPECT_EQ(form.lblTitle[2].top, 445 + 1335 + 140);
    EXPECT_FALSE(form.listSplitterEnabled);
}

TEST(MainWindowLayout, theDocumentationSplitStaysBetweenItsLimits)
{
    // The highest split is 8000 - 1520 - 445 = 6035, where the box has exactly its minimum height
    // of 1520. The case of 6035 tests the limit itself, and 7900 is pulled back to it.
    const struct
    {
        double y;
        double split;
    } cases[] = { { 5000, 5000 }, { 100, 2000 }, { 6035, 6035 }, { 7900, 8000 - 1520 - 445 } };
    for (const auto &c : cases) {
        Form form = formOf(12000, 8000);
        SizeControlsSequenceLists(form, 4000);
        SizeControlsCommAndDoc(form, c.y);
        SCOPED_TRACE(c.y);
        EXPECT_EQ(form.ScriptImgSplitter.top, c.split);
        EXPECT_EQ(form.lblClickShowHideDoc.top, c.split + 50);
        EXPECT_EQ(form.tsTabDocAndScript.top, c.split + 100);
        EXPECT_EQ(form.lblTitle[3].top, c.split + 100);
        EXPECT_EQ(form.rtfDoc.top, c.split + 395);
        EXPECT_EQ(form.rtfDoc.height, std::max(8000 - c.split - 445, 1520.0));
        // The box, at least 1520 high, ends inside the window.
        EXPECT_LE(form.rtfDoc.bottom(), 8000 - 50);
        EXPECT_EQ(form.rtfWin.top, 445);
        EXPECT_EQ(form.rtfWin.height, c.split - 445 - 50);
        EXPECT_EQ(form.lblTitle[1].top, 150);
    }
}

TEST(MainWindowLayout, aNegativeSplitKeepsTheDocumentationBoxHeight)
{
    Form form = formOf(12000, 8000);
    SizeControlsCommAndDoc(form, 5000);
    form.clientHeight = 9000;
    // The first call gave the box 8000 - 5395 - 50 = 2555. With -1 the split is worked out
    // backwards from that height: 9000 - 445 - 2555 = 6000.
    SizeControlsCommAndDoc(form, -1);
    EXPECT_EQ(form.ScriptImgSplitter.top, 6000);
    EXPECT_EQ(form.rtfDoc.height, 8000 - 5395 - 50);
}

TEST(MainWindowLayout, aMinimizedDocumentationAreaLeavesItsRowAtTheBottomAndKeepsTheSplit)
{
    Form form = formOf(12000, 8000);
    SizeControlsSequenceLists(form, 4000);
    SizeControlsCommAndDoc(form, 5000);
    form.docAreaVisible = false;
    SizeControlsCommAndDoc(form, 5000);
    // The splitter keeps 5000 as the place to come back to, while the visible row is laid out as
    // if the split were at 8000 - 445 = 7555.
    EXPECT_EQ(form.ScriptImgSplitter.top, 5000);
    EXPECT_EQ(form.lblClickShowHideDoc.top, 8000 - 445 + 50);
    EXPECT_EQ(form.tsTabDocAndScript.top, 8000 - 445 + 100);
    EXPECT_EQ(form.rtfWin.bottom(), 8000 - 445 - 50);
    EXPECT_EQ(form.rtfDoc.height, 1520);
}

TEST(MainWindowLayout, collapsedListsLeaveTheButtonAndKeepTheVerticalSplit)
{
    Form form = formOf(12000, 8000);
    SizeControlsLeftRight(form, 4000);
    form.sequenceListsVisible = false;
    SizeControlsLeftRight(form, 4000);
    // The splitter keeps its position for when the lists return. The right side is laid out as if
    // the split stood at 400, the button's width plus 100, and the list titles are moved far out
    // of view instead of being hidden.
    EXPECT_EQ(form.VimgSplitter.left, 4000);
    EXPECT_EQ(form.lblClickShowHideSequence.left, 100);
    EXPECT_EQ(form.lblTitle[0].left, -20000);
    EXPECT_EQ(form.lblTitle[2].left, -20000);
    EXPECT_EQ(form.tsTabCommunication.left, 300 + 100 + 100);
    EXPECT_EQ(form.rtfWin.left, 300 + 100 + 150);
    EXPECT_EQ(form.imgSeqListCollapsed[0].left, 100);
}

TEST(MainWindowLayout, aNegativeSizeIsNotSetAndTheOldOneStays)
{
    Form form = formOf(12000, 8000);
    SizeControlsSequenceLists(form, 4000);
    // The upper limit, 400 - 760, is negative, so the split falls back to 2000. The send list
    // still fits with 1505, but the receive list would get 400 - 2330 - 50 = -1980.
    form.clientHeight = 400;
    SizeControlsSequenceLists(form, 4000);
    EXPECT_EQ(form.HimgSplitter.top, 2000);
    EXPECT_EQ(form.SendSeqList1.height, 2000 - 445 - 50);
    // The receive list would reach above the window's bottom: it keeps its height.
    EXPECT_EQ(form.ReceiveSeqList1.height, 8000 - (4000 + 90 + 240) - 50);
}

// A form as the window's first resize, before the main loop runs, lays it out.
Form laidOut(double clientWidth, double clientHeight, ResizeMemory &memory)
{
    Form form = formOf(clientWidth, clientHeight);
    form.VimgSplitter.left = 3000;
    form.HimgSplitter.top = 4000;
    form.ScriptImgSplitter.top = 5000;
    // The memory is fresh here, so there is no earlier size to scale from and the three splits
    // stay as set. The call records the client size that later resizes are measured against.
    Form_Resize(form, memory, WindowState::normal, false);
    return form;
}

TEST(MainWindowLayout, theSplitsFollowTheWindowInProportion)
{
    ResizeMemory memory;
    Form form = laidOut(10000, 8000, memory);
    EXPECT_EQ(form.VimgSplitter.top, 150);
    EXPECT_EQ(form.VimgSplitter.height, 8000 - 150 - 50);

    form.clientWidth = 12000;
    form.clientHeight = 10000;
    Form_Resize(form, memory, WindowState::normal, false);
    // The width grows by 12000 / 10000 and the height by 10000 / 8000, so 3000 becomes 3600, 4000
    // becomes 5000 and 5000 becomes 6250.
    EXPECT_EQ(form.VimgSplitter.left, 3600);
    EXPECT_EQ(form.HimgSplitter.top, 5000);
    EXPECT_EQ(form.ScriptImgSplitter.top, 6250);
    EXPECT_EQ(memory.clientWidth, 12000);
    EXPECT_EQ(memory.clientHeight, 10000);
}

TEST(MainWindowLayout, onceTheLoopRunsAPlainResizeKeepsTheDocumentationBoxAndMaximizingScales)
{
    ResizeMemory memory;
    Form form = laidOut(10000, 8000, memory);
    const double boxHeight = form.rtfDoc.height;

    form.clientHeight = 9000;
    Form_Resize(form, memory, WindowState::normal, true);
    // The box keeps its 2555, so the split moves down by the full 1000 that the window gained.
    // Scaling would have given 5625 instead.
    EXPECT_EQ(form.ScriptImgSplitter.top, 6000);
    EXPECT_EQ(form.rtfDoc.height, boxHeight);

    form.clientHeight = 18000;
    Form_Resize(form, memory, WindowState::maximized, true);
    // Maximizing doubles the height from 9000 to 18000, and the split doubles with it.
    EXPECT_EQ(form.ScriptImgSplitter.top, 12000);
}

TEST(MainWindowLayout, aMinimizedWindowIsOnlyRememberedAndItsRestoreUsesTheStoredSplit)
{
    ResizeMemory memory;
    Form form = laidOut(10000, 8000, memory);
    const Form before = form;
    Form_Resize(form, memory, WindowState::minimized, true);
    EXPECT_EQ(memory.state, WindowState::minimized);
    EXPECT_EQ(form.rtfWin.height, before.rtfWin.height);

    // The changed height tells the two rules apart: keeping a box of 3000 would put the split at
    // 8000 - 445 - 3000 = 4555, while the stored split gives 5000.
    form.rtfDoc.height = 3000;
    Form_Resize(form, memory, WindowState::normal, true);
    EXPECT_EQ(form.ScriptImgSplitter.top, 5000);
}

TEST(MainWindowLayout, theDocumentationAreaComesBackAtTheSplitItHadWhenMinimized)
{
    ResizeMemory memory;
    Form form = laidOut(10000, 8000, memory);
    form.docAreaVisible = false;
    Form_Resize(form, memory, WindowState::normal, true);
    form.clientHeight = 10000;
    Form_Resize(form, memory, WindowState::normal, true);
    EXPECT_EQ(form.rtfDoc.height, 1520);

    form.docAreaVisible = true;
    // The hidden box has shrunk to 1520, and keeping that height would put the split at 8035. The
    // flag makes this one resize use the splitter's position instead, 5000 grown with the window
    // from 8000 to 10000, and is cleared by it.
    form.docSplitToRestore = true;
    Form_Resize(form, memory, WindowState::normal, true);
    EXPECT_EQ(form.ScriptImgSplitter.top, 6250);
    EXPECT_FALSE(form.docSplitToRestore);
    // Afterwards a plain resize keeps the box again.
    form.clientHeight = 11000;
    Form_Resize(form, memory, WindowState::normal, true);
    // At 6250 the box was 10000 - 6250 - 445 = 3305 high, so 11000 - 445 - 3305 = 7250.
    EXPECT_EQ(form.ScriptImgSplitter.top, 7250);
}

TEST(MainWindowLayout, aDraggedSplitterStaysInsideTheOuterWindow)
{
    // The outer size is set apart from the client size because the drag limits come from the outer
    // one: the vertical bar stops at 10200 - 1600 = 8600, not at 8400.
    Form form = formOf(10000, 8000);
    form.outerWidth = 10200;
    form.outerHeight = 8600;
    const struct
    {
        Splitter splitter;
        double position;
        double expected;
    } cases[] = {
        { Splitter::vertical, 500, 1600 },
        { Splitter::vertical, 9900, 10200 - 1600 },
        { Splitter::vertical, 4000, 4000 },
        { Splitter::list, 500, 2000 },
        { Splitter::list, 8000, 8600 - 2000 },
        { Splitter::documentation, 500, 2000 },
        { Splitter::documentation, 8500, 8600 - 1520 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(dragPosition(form, c.splitter, c.position), c.expected) << c.position;

    // The bar may stand lower than the layout lets the split go.
    SizeControlsCommAndDoc(form, dragPosition(form, Splitter::documentation, 8500));
    // The drag allows 8600 - 1520 = 7080, and the layout then pulls the split back to 6035, its
    // own limit from the client height.
    EXPECT_EQ(form.ScriptImgSplitter.top, 8000 - 1520 - 445);
}

} // namespace
