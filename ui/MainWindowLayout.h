#pragma once

#include <array>

// The main window's arrangement, worked out in twips (1440 per inch) from three splitter
// positions and two area flags, as plain arithmetic on the rectangles of its controls. Each
// routine sets only the positions and sizes it is about; the others keep what they had, as the
// controls of the window do. The window copies the rectangles onto its widgets afterwards.
// A width or height that would come out negative is not set (the rectangle keeps the old one).
namespace MainWindowLayout {

enum class WindowState { normal, minimized, maximized };

struct Box
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    double right() const { return left + width; }
    double bottom() const { return top + height; }
};

// Layout constants.
constexpr double minimumOuterWidth = 3000;
constexpr double verticalSplitMargin = 1600;
constexpr double minimumSplit = 2000;
constexpr double listSplitBottomMargin = 760;
constexpr double minimumCommAndDocSize = 1520;
constexpr double titleToContent = 295;
constexpr double docRowHidden = 295 + 150;
constexpr double splitterThickness = 300;
constexpr double dragBarThickness = 40;
constexpr double docTabStripWidth = 1600;
constexpr double receiveOnlyPanelHeight = 1335;
constexpr double designLampPanelHeight = 495;

// The window and its controls. The window fills in the sizes it measures (client and outer
// size, the widths and heights of titles, buttons, tab strips and symbols) before a layout;
// the routines fill in the rest.
struct Form
{
    double clientWidth = 0;
    double clientHeight = 0;
    // The window with its frame, title bar and menu bar.
    double outerWidth = 0;
    double outerHeight = 0;
    // Bottom edge of the status bar, which sits above the title row with the toolbar; 0
    // without either.
    double statusBarBottom = 0;
    bool lampPanelShown = false;
    double lampPanelHeight = designLampPanelHeight;

    bool sequenceListsVisible = true;
    bool docAreaVisible = true;
    // Covers the send list in Monitoring mode while the lists are shown.
    bool receiveOnlyPanelShown = false;
    // Set by the sequence-list layout: the list splitter can be dragged.
    bool listSplitterEnabled = true;
    // Set when the documentation area is shown again after being minimized: the next resize
    // lays it out from the kept split instead of the minimized box's height.
    bool docSplitToRestore = false;

    Box VimgSplitter { 0, 0, splitterThickness, 0 };
    Box HimgSplitter { 0, 0, 0, splitterThickness };
    Box ScriptImgSplitter { 0, 0, 0, splitterThickness };
    Box SendSeqList1;
    Box ReceiveSeqList1;
    std::array<Box, 2> imgSeqListCollapsed;
    Box picSendSequenceDeactivated { 0, 0, 0, receiveOnlyPanelHeight };
    // 0 " Send Sequences", 1 "Communication", 2 " Receive Sequences", 3 the documentation title.
    std::array<Box, 4> lblTitle;
    Box lblClickShowHideSequence;
    Box lblClickShowHideDoc;
    Box tsTabCommunication;
    Box tsTabDocAndScript { 0, 0, docTabStripWidth, 0 };
    // The four communication windows and the three panels that can cover them share one place.
    Box rtfWin;
    Box rtfDoc;
    // 0 and 1 the two states of the lock, 2 back to the project documentation.
    std::array<Box, 3> imgLockDoc;
};

// What a resize remembers of the one before.
struct ResizeMemory
{
    WindowState state = WindowState::normal;
    double clientWidth = 0;
    double clientHeight = 0;
};

// Where the vertical splitter stands in a window of this outer width when none is stored: the
// lists wide enough to show their sequences on a common screen (about 450 pixels), without
// taking more than a good part of a small window from the communication windows.
double defaultVerticalSplit(double windowWidth);

// Top of the title row: under the status bar, lower while the lamp panel shows.
double getClientAreaTop(const Form &form);

// Horizontal layout from the vertical split x (left edge of VimgSplitter).
void SizeControlsLeftRight(Form &form, double x);
// Vertical layout of the left column from the list split (top of HimgSplitter).
void SizeControlsSequenceLists(Form &form, double top);
// Vertical layout of the right column from the documentation split (top of
// ScriptImgSplitter); a negative y keeps the height of the documentation box.
void SizeControlsCommAndDoc(Form &form, double y);

// The whole layout after the window changed its size or state: the splits follow the new size
// in proportion, and once the main loop runs a plain resize keeps the documentation box's
// height. A minimized window is only remembered.
void Form_Resize(Form &form, ResizeMemory &memory, WindowState state, bool mainLoopStarted);

enum class Splitter { vertical, list, documentation };

// Where a splitter being dragged goes for a pointer at position (twips, in the client area,
// along the splitter's axis): held inside the window's outer size. The layout routine that
// follows applies its own limits as well.
double dragPosition(const Form &form, Splitter splitter, double position);

} // namespace MainWindowLayout
