/*
 * Computes the window's rectangles from three splits that are kept in the splitter boxes
 * themselves. Form_Resize scales the splits, then lays out the columns, the left column and the
 * right column, in that order: the right column reads the title and send-list tops that the left
 * one sets. The routines write their limited split back, so the next pass starts from it, but the
 * vertical and documentation splits are not written while their area is hidden.
 */
#include "ui/MainWindowLayout.h"

#include <algorithm>

namespace MainWindowLayout {

namespace {

constexpr double listLeft = 100;
constexpr double columnToList = 50;
constexpr double splitterToTabStrip = 100;
constexpr double tabStripToBox = 50;
constexpr double rightMargin = 200;
constexpr double bottomMargin = 50;
constexpr double gapUnderStatusBar = 150;
constexpr double lampPanelOverlap = 200;
constexpr double listToReceiveTitle = 140;
constexpr double buttonAboveTitleRow = 40;
constexpr double titleToButton = 200;
// Far enough left to take a title out of view without a visibility flag.
constexpr double offScreen = -20000;

// Like setting a control's size: a negative one cannot be set, and the old one stays.
void setWidth(Box &box, double width)
{
    if (width >= 0)
        box.width = width;
}

void setHeight(Box &box, double height)
{
    if (height >= 0)
        box.height = height;
}

// Lowered to the upper limit first, then raised to the lower one, which wins in a window too
// small for both.
double lowerThenRaise(double value, double lower, double upper)
{
    return std::max(std::min(value, upper), lower);
}

} // namespace

// The middle value applies between two widths: 12000 gives 5400 (the 0.45 share), 20000 gives
// 6750, and 30000 gives 9000 (the 0.3 share). The changes fall at 15000 and 22500.
double defaultVerticalSplit(double windowWidth)
{
    constexpr double share = 0.3;
    constexpr double readableLists = 6750;
    constexpr double largestShare = 0.45;
    return std::max(share * windowWidth, std::min(readableLists, largestShare * windowWidth));
}

// With the design lamp panel height the row starts 495 - 200 = 295 below the status bar, otherwise
// 150.
double getClientAreaTop(const Form &form)
{
    return form.statusBarBottom
        + (form.lampPanelShown ? form.lampPanelHeight - lampPanelOverlap : gapUnderStatusBar);
}

// Widths of the communication tabs and the right-hand titles are only ever reduced here, so the
// window must fill in their full widths again before each layout or they would stay short after it
// grows.
void SizeControlsLeftRight(Form &form, double x)
{
    const double clientWidth = form.clientWidth;
    if (form.sequenceListsVisible) {
        // The upper limit wins in a window narrower than both margins.
        x = std::min(std::max(x, verticalSplitMargin), clientWidth - verticalSplitMargin);
        form.VimgSplitter.left = x;
    } else {
        // The vertical splitter keeps its place for the restore.
        x = form.lblClickShowHideSequence.width + listLeft;
    }
    form.ScriptImgSplitter.left = x;
    setWidth(form.ScriptImgSplitter, clientWidth - x);

    // With x = 6000 the lists are 5850 wide and end at 5950, 50 short of the splitter.
    const double listWidth = x - listLeft - columnToList;
    for (Box *list : { &form.SendSeqList1, &form.ReceiveSeqList1 }) {
        list->left = listLeft;
        setWidth(*list, listWidth);
    }
    form.imgSeqListCollapsed[0].left = listLeft;
    form.imgSeqListCollapsed[1].left = listLeft;
    form.picSendSequenceDeactivated.left = listLeft;
    setWidth(form.picSendSequenceDeactivated, listWidth);
    form.HimgSplitter.left = listLeft;
    setWidth(form.HimgSplitter, x);

    form.tsTabCommunication.left = x + splitterToTabStrip;
    form.tsTabDocAndScript.left = x + splitterToTabStrip;
    // Tabs that do not fit in the window scroll instead of running past its edge.
    setWidth(form.tsTabCommunication,
        std::min(form.tsTabCommunication.width, clientWidth - form.tsTabCommunication.left - rightMargin));

    Box &button = form.lblClickShowHideSequence;
    for (int title : { 0, 2 }) {
        if (form.sequenceListsVisible) {
            form.lblTitle[title].left = columnToList;
            setWidth(form.lblTitle[title], listWidth - button.width);
        } else {
            form.lblTitle[title].left = offScreen;
        }
    }
    // The button's left edge equals the titles' right edge, so the title row has neither gap nor
    // overlap; its right edge is x - 100.
    button.left = form.sequenceListsVisible ? listWidth + columnToList - button.width : listLeft;

    // Titles pushed right by the tab strips are cut short where their room ends, at the
    // window's edge and before the documentation area's button, rather than run past or under.
    Box &commTitle = form.lblTitle[1];
    commTitle.left = std::max(clientWidth - commTitle.width - listLeft, form.tsTabCommunication.right());
    setWidth(commTitle, std::min(commTitle.width, clientWidth - listLeft - commTitle.left));
    // Must be set before the documentation title, which is placed and cut from it; the lock
    // symbols in turn are placed from that title.
    form.lblClickShowHideDoc.left = clientWidth - form.lblClickShowHideDoc.width - listLeft;

    Box &lock = form.imgLockDoc[0];
    Box &docTitle = form.lblTitle[3];
    // The lower limit counts in two lock widths because the lock and the back symbol stand to the
    // left of the title.
    docTitle.left = std::max(form.lblClickShowHideDoc.left - docTitle.width - titleToButton,
        form.tsTabDocAndScript.right() + 2 * lock.width + listLeft);
    setWidth(
        docTitle, std::min(docTitle.width, form.lblClickShowHideDoc.left - titleToButton - docTitle.left));
    lock.left = form.lblTitle[3].left - lock.width - columnToList;
    form.imgLockDoc[1].left = form.lblTitle[3].left - form.imgLockDoc[1].width - columnToList;
    form.imgLockDoc[2].left = lock.left - form.imgLockDoc[2].width - listLeft;

    // For a client width of 15000 and x = 6000 the boxes start at 6150 and are 8800 wide, ending
    // 50 before the edge. In a narrow window the minimum wins and they run past it.
    const double boxWidth = std::max(clientWidth - x - rightMargin, minimumCommAndDocSize);
    form.rtfWin.left = form.tsTabCommunication.left + tabStripToBox;
    form.rtfWin.width = boxWidth;
    form.rtfDoc.left = form.tsTabDocAndScript.left + tabStripToBox;
    form.rtfDoc.width = boxWidth;
}

void SizeControlsSequenceLists(Form &form, double top)
{
    // A client height of 9000 allows 2000 to 8240; at 2500 the upper limit is 1740 and the result
    // is 2000.
    top = lowerThenRaise(top, minimumSplit, form.clientHeight - listSplitBottomMargin);
    form.HimgSplitter.top = top;

    const double titleTop = getClientAreaTop(form);
    form.lblTitle[0].top = titleTop;
    form.lblClickShowHideSequence.top = titleTop - buttonAboveTitleRow;

    const double listTop = titleTop + titleToContent;
    form.SendSeqList1.top = listTop;
    form.imgSeqListCollapsed[0].top = listTop;
    form.picSendSequenceDeactivated.top = listTop;
    form.imgSeqListCollapsed[1].top = top;

    form.listSplitterEnabled = !form.receiveOnlyPanelShown;
    // The send list shrinks to the panel that covers it, so the receive list moves up below the
    // panel while the splitter keeps its split.
    if (form.receiveOnlyPanelShown)
        setHeight(form.SendSeqList1, form.picSendSequenceDeactivated.height);
    else
        setHeight(form.SendSeqList1, top - listTop - bottomMargin);

    form.lblTitle[2].top = form.SendSeqList1.bottom() + listToReceiveTitle;
    form.ReceiveSeqList1.top = form.lblTitle[2].bottom();
    setHeight(form.ReceiveSeqList1, form.clientHeight - form.ReceiveSeqList1.top - bottomMargin);
}

// Needs SizeControlsSequenceLists to have run first, for the tops of lblTitle[0] and SendSeqList1.
void SizeControlsCommAndDoc(Form &form, double y)
{
    form.lblTitle[1].top = form.lblTitle[0].top;
    form.tsTabCommunication.top = form.lblTitle[0].top;

    const double clientHeight = form.clientHeight;
    if (!form.docAreaVisible) {
        // The split keeps its value for the restore; only the row with the restore button shows.
        y = clientHeight - docRowHidden;
    } else {
        // The inverse of the box height below: at client height 9000 a box of 2000 gives y = 6555,
        // which puts the box at 6950 and its height at 2000 again.
        if (y < 0)
            y = clientHeight - form.rtfDoc.height - docRowHidden;
        // Low enough to leave the row and a box of its minimum height inside the window (only
        // the lower limit may push them past its bottom, in a window too short for both).
        y = lowerThenRaise(y, minimumSplit, clientHeight - minimumCommAndDocSize - docRowHidden);
        form.ScriptImgSplitter.top = y;
    }

    form.lblClickShowHideDoc.top = y + 50;
    form.tsTabDocAndScript.top = y + 100;
    form.lblTitle[3].top = form.tsTabDocAndScript.top;
    for (Box &lock : form.imgLockDoc)
        lock.top = form.tsTabDocAndScript.top;
    form.rtfDoc.top = form.tsTabDocAndScript.top + titleToContent;
    // While the area is hidden this gives the minimum height, so the former height is lost and a
    // restore has to use the kept split.
    form.rtfDoc.height = std::max(clientHeight - form.rtfDoc.top - bottomMargin, minimumCommAndDocSize);

    form.rtfWin.top = form.SendSeqList1.top;
    setHeight(form.rtfWin, y - form.rtfWin.top - bottomMargin);
}

void Form_Resize(Form &form, ResizeMemory &memory, WindowState state, bool mainLoopStarted)
{
    // Minimizing leaves the remembered sizes alone, so the next layout scales from the last real
    // size and not from the minimized one.
    if (state != WindowState::minimized) {
        form.VimgSplitter.top = getClientAreaTop(form);
        setHeight(form.VimgSplitter, form.clientHeight - form.VimgSplitter.top - bottomMargin);

        // No scaling on the first layout, when nothing is remembered. A split of 6000 in a width
        // of 15000 becomes 7200 at 18000.
        if (form.clientWidth != memory.clientWidth && memory.clientWidth > 0)
            form.VimgSplitter.left = form.VimgSplitter.left * form.clientWidth / memory.clientWidth;
        SizeControlsLeftRight(form, form.VimgSplitter.left);

        if (form.clientHeight != memory.clientHeight && memory.clientHeight > 0) {
            const double scale = form.clientHeight / memory.clientHeight;
            form.HimgSplitter.top *= scale;
            form.ScriptImgSplitter.top *= scale;
        }
        SizeControlsSequenceLists(form, form.HimgSplitter.top);

        // A change of state, such as maximizing, uses the scaled split instead, as do layouts
        // before the main loop starts.
        if (state == memory.state && mainLoopStarted && !form.docSplitToRestore)
            SizeControlsCommAndDoc(form, -1);
        else
            SizeControlsCommAndDoc(form, form.ScriptImgSplitter.top);
        // Kept while the area is hidden, so a resize in between does not use up the request.
        if (form.docAreaVisible)
            form.docSplitToRestore = false;

        memory.clientWidth = form.clientWidth;
        memory.clientHeight = form.clientHeight;
    }
    memory.state = state;
}

// The upper limit wins here, unlike in lowerThenRaise: an outer width of 3000 gives 1400 for the
// vertical splitter.
double dragPosition(const Form &form, Splitter splitter, double position)
{
    switch (splitter) {
    case Splitter::vertical:
        return std::min(std::max(position, verticalSplitMargin), form.outerWidth - verticalSplitMargin);
    case Splitter::list:
        return std::min(std::max(position, minimumSplit), form.outerHeight - minimumSplit);
    case Splitter::documentation:
        return std::min(std::max(position, minimumSplit), form.outerHeight - minimumCommAndDocSize);
    }
    return position;
}

} // namespace MainWindowLayout
