// The main window's layout: its controls placed by code from the three splitters and the two
// area flags (the arithmetic, in twips, is MainWindowLayout), the splitters' dragging, and
// minimizing and restoring the sequence lists and the documentation area.

#include "comm/MdCommunication.h"
#include "display/CommWindows.h"
#include "platform/widgets/Twips.h"
#include "ui/ClientArea.h"
#include "ui/LayoutSplitter.h"
#include "ui/ReceiveSeqList.h"
#include "ui/SendSeqList.h"
#include "ui/SequenceListColumn.h"
#include "ui/SequenceListPanes.h"
#include "ui/StatusBarControls.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QResizeEvent>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

using MainWindowLayout::Box;
using MainWindowLayout::Splitter;
using MainWindowLayout::WindowState;

// Every change of geometry here runs the same three steps: measureControls reads the widgets'
// pixel sizes into m_layout as twips, a MainWindowLayout function works out the boxes, and
// applyLayout turns the boxes back into pixels and places the widgets. Resizes, window state
// changes and splitter drags all come down to that sequence, and m_layout is the state they share.
// The visibility setters only store an area's flag and bring captions, splitters and menu items
// into line with it. The sequence list column, the documentation tab strip and the client area
// must exist before the controls and connections are built, and the two menu items before a
// visibility setter is called.
void frmMain::buildLayoutControls(QWidget *clientArea)
{
    m_lblTitle1 = new QLabel(QStringLiteral("Communication"), clientArea);
    m_lblTitle1->setObjectName(QStringLiteral("lblTitle_1"));
    QFont bold = m_lblTitle1->font();
    bold.setBold(true);
    m_lblTitle1->setFont(bold);
    // Cut short in a narrow window, it keeps its beginning.
    m_lblTitle1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_lblClickShowHideDoc = new QToolButton(clientArea);
    m_lblClickShowHideDoc->setObjectName(QStringLiteral("lblClickShowHideDoc"));
    m_lblClickShowHideDoc->setAutoRaise(true);
    // A click on the arrow must not take the keyboard focus from the control being used.
    m_lblClickShowHideDoc->setFocusPolicy(Qt::NoFocus);
    connect(m_lblClickShowHideDoc, &QToolButton::clicked, this,
        [this] { setDocAndScriptVisibility(!m_layout.docAreaVisible); });
    connect(m_sequenceLists, &SequenceListColumn::showHideClicked, this,
        [this] { setSequenceVisibility(!m_layout.sequenceListsVisible); });
    // The communication is stopped first, and only then is the settings command left pending; the
    // Tools menu's settings item keeps the same order.
    connect(m_sequenceLists, &SequenceListColumn::changeCommModeClicked, this, [this] {
        execUserStop();
        setPendingCommand(QStringLiteral("ProjectSettings"));
    });
    // Clicking the tab of a minimized area restores it.
    connect(m_tsTabDocAndScript, &QTabBar::tabBarClicked, this, [this] {
        // The text is brought up before the area is shown. The final 0 selects no tab; it only
        // works out again what the current tab lets be seen.
        showSequenceDoc(m_docActionId, m_docEventId);
        setDocAndScriptVisibility(true);
        setDocAndScriptTabs(0);
    });
    // The parent handed in must really be a ClientArea: the connect below casts it with
    // static_cast, which checks nothing at run time.
    buildSplitters(clientArea);
    // The client area can change its size while the window keeps its own (the menu bar takes
    // its height only once the window shows, or wraps in a narrow window): lay out again then.
    connect(static_cast<ClientArea *>(clientArea), &ClientArea::resized, this, &frmMain::Form_Resize);
}

void frmMain::buildSplitters(QWidget *clientArea)
{
    m_VimgSplitter = new LayoutSplitter(
        Qt::Vertical, QStringLiteral("VimgSplitter"), QStringLiteral("VpicSplitter"), clientArea);
    m_HimgSplitter = new LayoutSplitter(
        Qt::Horizontal, QStringLiteral("HimgSplitter"), QStringLiteral("HpicSplitter"), clientArea);
    m_ScriptImgSplitter = new LayoutSplitter(
        Qt::Horizontal, QStringLiteral("ScriptImgSplitter"), QStringLiteral("ScriptPicSplitter"), clientArea);
    // Pairs each widget with the value that tells splitterDragged which axis and which box to use.
    // A wrong pairing would compile and drag the wrong area.
    const std::pair<LayoutSplitter *, Splitter> splitters[] = { { m_VimgSplitter, Splitter::vertical },
        { m_HimgSplitter, Splitter::list }, { m_ScriptImgSplitter, Splitter::documentation } };
    for (const auto &[splitter, which] : splitters) {
        // Under every other control: only what they leave free of the strip takes the pointer.
        splitter->lower();
        // The value is copied into the lambda under its own name because C++17 does not let a
        // lambda capture a structured binding directly.
        connect(splitter, &LayoutSplitter::dragMoved, this,
            [this, which = which](int offset) { splitterDragged(which, offset); });
    }
}

// Refreshes the inputs of the arithmetic from the live widgets. It runs before each calculation,
// since fonts, captions and the window's size may have changed since the last one.
void frmMain::measureControls()
{
    // Before the window shows, its client area learns its size only when asked.
    if (!isVisible()) {
        // Before the window shows, its layout leaves out the menu bar, which is still hidden:
        // the client area gets the place it will have, so that showing changes nothing.
        layout()->setGeometry(rect());
        // The bar's height depends on the width because it wraps. For a window of 800 by 600
        // pixels and a bar of 22, the client area becomes 800 by 578, starting at 22. With no
        // height to allow for, the geometry the layout gave is kept.
        const int menuHeight = menuBar()->heightForWidth(width());
        if (menuHeight > 0)
            m_clientArea->setGeometry(0, menuHeight, width(), height() - menuHeight);
    }
    // A twip is 1/1440 inch, so at 96 dots per inch a width of 100 pixels is 1500 twips.
    const auto twips = [this](int pixels) { return pixelsToTwips(pixels, *this); };
    // Fills in the size the control asks for, not the one it has now, so an earlier squeeze does
    // not feed back into the next layout. The box's left and top stay as they were.
    const auto measure = [&twips](Box &box, const QWidget *control) {
        const QSize hint = control->sizeHint();
        box.width = twips(hint.width());
        box.height = twips(hint.height());
    };
    m_layout.clientWidth = twips(m_clientArea->width());
    m_layout.clientHeight = twips(m_clientArea->height());
    // The outer size includes the window frame, the client size above does not.
    m_layout.outerWidth = twips(frameGeometry().width());
    m_layout.outerHeight = twips(frameGeometry().height());
    // The toolbar and the status bar under it are docked to the top edge.
    m_layout.statusBarBottom = twips(m_tbToolBar->sizeHint().height() + m_sbStatusBar->sizeHint().height());
    // isHidden tells whether the panel itself was hidden. isVisible would also be false while the
    // window has not been shown yet, and the panel's room would be left out of the first layout.
    m_layout.lampPanelShown = !m_picFlowControl->isHidden();
    m_layout.lampPanelHeight = twips(m_picFlowControl->height());
    // For the two list titles only the height is measured; their widths are left alone here.
    m_layout.lblTitle[0].height = twips(m_sequenceLists->sendTitle()->sizeHint().height());
    m_layout.lblTitle[2].height = twips(m_sequenceLists->receiveTitle()->sizeHint().height());
    measure(m_layout.lblTitle[1], m_lblTitle1);
    measure(m_layout.lblTitle[3], m_lblTitle3);
    measure(m_layout.lblClickShowHideSequence, m_sequenceLists->lblClickShowHideSequence());
    measure(m_layout.lblClickShowHideDoc, m_lblClickShowHideDoc);
    measure(m_layout.tsTabCommunication, m_commWindows->tsTabCommunication());
    // Its designed width, unless the font needs more for the tab's caption.
    measure(m_layout.tsTabDocAndScript, m_tsTabDocAndScript);
    m_layout.tsTabDocAndScript.width
        = std::max(m_layout.tsTabDocAndScript.width, MainWindowLayout::docTabStripWidth);
    for (int i = 0; i < 3; ++i)
        measure(m_layout.imgLockDoc[std::size_t(i)], m_imgLockDoc[i]);
    for (int i = 0; i < 2; ++i)
        measure(m_layout.imgSeqListCollapsed[std::size_t(i)], m_sequenceLists->imgSeqListCollapsed(i));
}

// Carries the boxes over to the widgets and calculates none of them, so it must follow a
// MainWindowLayout call; straight after measureControls it would mix new sizes with old positions.
void frmMain::applyLayout()
{
    const auto pixels = [this](const Box &box) {
        return QRect(twipsToPixels(box.left, *this), twipsToPixels(box.top, *this),
            twipsToPixels(box.width, *this), twipsToPixels(box.height, *this));
    };
    // The boxes are held by reference, so the table reads m_layout itself and copies nothing. A
    // new control needs a row here as well as a box in m_layout, otherwise it keeps its old place.
    const std::pair<QWidget *, const Box &> controls[] = {
        { m_VimgSplitter, m_layout.VimgSplitter },
        { m_HimgSplitter, m_layout.HimgSplitter },
        { m_ScriptImgSplitter, m_layout.ScriptImgSplitter },
        { &m_sequenceLists->sendList(), m_layout.SendSeqList1 },
        { &m_sequenceLists->receiveList(), m_layout.ReceiveSeqList1 },
        { m_sequenceLists->imgSeqListCollapsed(0), m_layout.imgSeqListCollapsed[0] },
        { m_sequenceLists->imgSeqListCollapsed(1), m_layout.imgSeqListCollapsed[1] },
        { m_sequenceLists->picSendSequenceDeactivated(), m_layout.picSendSequenceDeactivated },
        { m_sequenceLists->sendTitle(), m_layout.lblTitle[0] },
        { m_lblTitle1, m_layout.lblTitle[1] },
        { m_sequenceLists->receiveTitle(), m_layout.lblTitle[2] },
        { m_lblTitle3, m_layout.lblTitle[3] },
        { m_sequenceLists->lblClickShowHideSequence(), m_layout.lblClickShowHideSequence },
        { m_lblClickShowHideDoc, m_layout.lblClickShowHideDoc },
        { m_tsTabDocAndScript, m_layout.tsTabDocAndScript },
        { m_rtfDoc, m_layout.rtfDoc },
        { m_imgLockDoc[0], m_layout.imgLockDoc[0] },
        { m_imgLockDoc[1], m_layout.imgLockDoc[1] },
        { m_imgLockDoc[2], m_layout.imgLockDoc[2] },
    };
    for (const auto &[control, box] : controls)
        control->setGeometry(pixels(box));
    m_commWindows->placeControls(pixels(m_layout.tsTabCommunication), pixels(m_layout.rtfWin));
    // Only the list splitter takes its enabled state from the layout; the other two are switched
    // by the visibility setters.
    m_HimgSplitter->setEnabled(m_layout.listSplitterEnabled);
    const int toolbarHeight = m_tbToolBar->sizeHint().height();
    // These two bars are stacked in pixels, without boxes of their own. With a toolbar of 40 and a
    // status bar of 24, the status bar covers 40 to 64, and 64 is the bottom edge that
    // measureControls reported in twips.
    m_tbToolBar->setGeometry(0, 0, m_clientArea->width(), toolbarHeight);
    m_sbStatusBar->setGeometry(0, toolbarHeight, m_clientArea->width(), m_sbStatusBar->sizeHint().height());
    positionFlowControlPanel();
    setAdditionalClickLabels();
}

// The common end of the client area's resized signal, the window's resize event and the delayed
// call after a state change. Unlike the splitter methods it also passes on the window state and
// m_resizeMemory.
void frmMain::Form_Resize()
{
    const Qt::WindowStates states = windowState();
    // Minimized is tested first because Qt can report both flags at once, for a maximized window
    // that was then minimized.
    const WindowState state = states.testFlag(Qt::WindowMinimized) ? WindowState::minimized
        : states.testFlag(Qt::WindowMaximized)                     ? WindowState::maximized
                                                                   : WindowState::normal;
    measureControls();
    MainWindowLayout::Form_Resize(m_layout, m_resizeMemory, state, m_mainLoopStarted);
    // A minimized window still goes through the calculation above, but its widgets stay where they
    // are.
    if (state != WindowState::minimized)
        applyLayout();
    // A relayout makes slow cycles that are no sign of an overloaded display.
    MdCommunication::current().slowCycleCount = -4;
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Qt's minimum width leaves out the frame, while the layout's minimum includes it. With an
    // outer minimum of 600 pixels and a frame of 16, the window is given 584.
    const int frame = frameGeometry().width() - width();
    const int minimum = twipsToPixels(MainWindowLayout::minimumOuterWidth, *this) - frame;
    // Set only when it differs, since a new minimum can itself resize the window and lead back
    // here.
    if (minimumWidth() != minimum)
        setMinimumWidth(minimum);
    Form_Resize();
}

void frmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Minimizing and restoring need not change the size: lay out once the change is through
    // (after the resize it may bring).
    if (event->type() == QEvent::WindowStateChange)
        QTimer::singleShot(0, this, &frmMain::Form_Resize);
}

// The position is in twips and is passed on unchanged; a drag has already put it through
// dragPosition. The two methods below work the same way for their own splitters.
void frmMain::SizeControlsLeftRight(double x)
{
    measureControls();
    MainWindowLayout::SizeControlsLeftRight(m_layout, x);
    applyLayout();
}

void frmMain::SizeControlsSequenceLists(double top)
{
    measureControls();
    MainWindowLayout::SizeControlsSequenceLists(m_layout, top);
    applyLayout();
}

void frmMain::SizeControlsCommAndDoc(double y)
{
    measureControls();
    MainWindowLayout::SizeControlsCommAndDoc(m_layout, y);
    applyLayout();
}

// The offset is in pixels, counted from the splitter's present left or top edge. With the splitter
// at 4500 twips and 15 twips to the pixel, a drag of 20 pixels asks for 4800, and dragPosition
// returns the position that is used.
void frmMain::splitterDragged(Splitter splitter, int offset)
{
    const double pointer = pixelsToTwips(offset, *this);
    // Measured before the switch because dragPosition works from m_layout. The SizeControls method
    // called at the end measures once more for its own calculation.
    measureControls();
    switch (splitter) {
    case Splitter::vertical: {
        const double x
            = MainWindowLayout::dragPosition(m_layout, splitter, m_layout.VimgSplitter.left + pointer);
        // The bar follows the returned position, not the raw pointer, and keeps its other
        // coordinate.
        QFrame *bar = m_VimgSplitter->dragBar();
        bar->move(twipsToPixels(x, *this), bar->y());
        SizeControlsLeftRight(x);
        break;
    }
    // This splitter lies horizontally and so moves up and down: top takes the place of left, here
    // and in the next case.
    case Splitter::list: {
        const double top
            = MainWindowLayout::dragPosition(m_layout, splitter, m_layout.HimgSplitter.top + pointer);
        QFrame *bar = m_HimgSplitter->dragBar();
        bar->move(bar->x(), twipsToPixels(top, *this));
        SizeControlsSequenceLists(top);
        break;
    }
    case Splitter::documentation: {
        const double y
            = MainWindowLayout::dragPosition(m_layout, splitter, m_layout.ScriptImgSplitter.top + pointer);
        QFrame *bar = m_ScriptImgSplitter->dragBar();
        bar->move(bar->x(), twipsToPixels(y, *this));
        SizeControlsCommAndDoc(y);
        break;
    }
    }
}

// Captions name what the next click will do: with the lists shown, the arrow reads |< and the menu
// item says Minimize.
void frmMain::setSequenceVisibility(bool visible)
{
    m_layout.sequenceListsVisible = visible;
    m_sequenceLists->panes().setListsVisible(visible);
    // Hidden and disabled together, so the split cannot be dragged while the lists are minimized.
    m_VimgSplitter->setEnabled(visible);
    m_VimgSplitter->setVisible(visible);
    m_sequenceLists->lblClickShowHideSequence()->setText(
        visible ? QStringLiteral("|<") : QStringLiteral(">|"));
    m_mnuShowSequenceArea->setText((visible ? QStringLiteral("Minimize") : QStringLiteral("Restore"))
        + QStringLiteral(" Sequence Lists"));
    setMainScreenDisplayStatus();
}

void frmMain::setDocAndScriptVisibility(bool visible)
{
    // The tip is made from the tab captions: tabs named A and B give "Minimize A/B Area", a single
    // tab A gives "Minimize A Area".
    QString area = m_tsTabDocAndScript->tabText(0);
    if (m_tsTabDocAndScript->count() >= 2)
        area += QLatin1Char('/') + m_tsTabDocAndScript->tabText(1);
    // Shown again, the area comes back at the split it had.
    if (visible && !m_layout.docAreaVisible)
        m_layout.docSplitToRestore = true;
    // Stored only after the test above, which needs the old value to tell a restore from a
    // repeated call with true.
    m_layout.docAreaVisible = visible;
    m_ScriptImgSplitter->setEnabled(visible);
    m_ScriptImgSplitter->setVisible(visible);
    m_lblClickShowHideDoc->setText(visible ? QStringLiteral("v") : QStringLiteral("^"));
    const QString tip = (visible ? QStringLiteral("Minimize ") : QStringLiteral("Restore ")) + area
        + QStringLiteral(" Area");
    m_lblClickShowHideDoc->setToolTip(tip);
    m_mnuShowDocArea->setText(tip);
    setMainScreenDisplayStatus();
    // Must follow the new flag, from which it decides whether the title and the text box are
    // shown. The 0 leaves the chosen tab as it is.
    setDocAndScriptTabs(0);
    setDocumentationLock(true);
}

// Tabs count from 1 here, so 2 selects index 1. With 0, or a number above the tab count, the
// selection stays and only the visibility is refreshed.
void frmMain::setDocAndScriptTabs(int tab)
{
    if (tab > 0 && tab <= m_tsTabDocAndScript->count())
        m_tsTabDocAndScript->setCurrentIndex(tab - 1);
    // The documentation tab is the only one.
    const bool shown = m_layout.docAreaVisible && m_tsTabDocAndScript->currentIndex() == 0;
    m_lblTitle3->setVisible(shown);
    m_rtfDoc->setVisible(shown);
    updateLockSymbols();
}
