/*
 * Holds the tab bar and the stack of pages: one view per representation, plus three overlays shown
 * in a view's place when its mode is off, logging leaves the windows unfilled or a snapshot waits
 * for its trigger. The renderer has one buffer per representation; copyCommWindowBuffers moves
 * their text into the views and reacts to a display that is too slow. Tab, view, buffer and
 * ProgramSettings::commTabIndex share one index from 0 to 3. A tab change runs setCommTabs, which
 * picks the page.
 */
#include "display/CommWindows.h"

#include "display/BgrColor.h"
#include "display/CommWindowsHost.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/MainWindowServices.h"

#include <QLabel>
#include <QMenu>
#include <QRegion>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Link targets of the overlays: makeOverlay writes them as href, and overlayLinkActivated compares
// them on a click.
const char *const linkModes = "modes";
const char *const linkStopLogging = "stopLogging";
const char *const linkStopSnapshot = "stopSnapshot";

} // namespace

CommWindows::CommWindows(CommDataRenderer &renderer, CommWindowsHost &host, QWidget *parent)
    : QWidget(parent)
    , m_renderer(renderer)
    , m_host(host)
    , m_tabs(new QTabBar(this))
    , m_pages(new QStackedWidget(this))
{
    m_tabs->setObjectName(QStringLiteral("tsTabCommunication"));
    m_tabs->setExpanding(false);
    // The order sets the representation: 0 ASCII, 1 HEX, 2 Decimal, 3 Binary.
    for (const char *caption : { " ASCII", "  HEX", "Decimal", "Binary" })
        m_tabs->addTab(QString::fromLatin1(caption));
    for (int i = 0; i < 4; ++i) {
        m_views[i] = new CommWindowView(i, m_pages);
        m_views[i]->installEventFilter(this);
        // A scroll area receives keys itself but mouse events on its viewport, so the filter goes
        // on both.
        m_views[i]->viewport()->installEventFilter(this);
        connect(m_views[i], &QWidget::customContextMenuRequested, this, [this, i](const QPoint &at) {
            updateCommPopupMenu(i);
            m_popup->popup(m_views[i]->mapToGlobal(at));
        });
        m_pages->addWidget(m_views[i]);
    }
    m_snapshotMode = makeOverlay(QStringLiteral("picSnapshotMode"),
        QStringLiteral("Snapshot Mode: Waiting for a trigger receive sequence. Click here to enable the "
                       "communication window and"),
        QStringLiteral("lblClickStopSnapshot"), QStringLiteral("Stop Snapshot Mode"));
    m_highspeedLogging = makeOverlay(QStringLiteral("picHighspeedLogging"),
        QStringLiteral("Communication window disabled while logging. Click here to enable the communication "
                       "window and  "),
        QStringLiteral("lblClickStopLogging"), QStringLiteral("Stop Logging"));
    m_modeDisabled = makeOverlay(QStringLiteral("PicCommModeDisabled"),
        QStringLiteral("This mode has been disabled. Click here to enable/disable"),
        QStringLiteral("labClickCommModeEnable"), QStringLiteral("Communication Window Modes"));
    makePopupMenu();

    // Connected after the tabs are added, because the first tab added becomes current and would
    // run setCommTabs before the views exist.
    connect(m_tabs, &QTabBar::currentChanged, this, &CommWindows::setCommTabs);
    m_renderer.setWindowControls(this);
}

CommWindows::~CommWindows()
{
    // Takes back the pointer given in the constructor, so that the renderer is not left with one
    // to a destroyed widget.
    m_renderer.setWindowControls(nullptr);
}

void CommWindows::placeControls(const QRect &tabStrip, const QRect &windows)
{
    const QRect both = tabStrip.united(windows);
    setGeometry(both);
    // Children are placed relative to this widget: with the strip at (10, 5) and the windows at
    // (10, 40), the strip goes to (0, 0) and the pages to (0, 35).
    const QRect tabs = tabStrip.translated(-both.topLeft());
    const QRect pages = windows.translated(-both.topLeft());
    m_tabs->setGeometry(tabs);
    m_pages->setGeometry(pages);
    // What lies between the two belongs to the controls underneath.
    setMask(QRegion(tabs).united(pages));
}

QWidget *CommWindows::makeOverlay(
    const QString &name, const QString &text, const QString &linkName, const QString &link)
{
    auto *overlay = new QWidget(m_pages);
    overlay->setObjectName(name);
    // The caption picks the target, so these strings must match the captions the constructor
    // passes; any other caption leads to linkModes.
    const char *target = link == QLatin1String("Stop Logging") ? linkStopLogging
        : link == QLatin1String("Stop Snapshot Mode")          ? linkStopSnapshot
                                                               : linkModes;
    // The link reads on from the text, as one sentence that wraps with the window.
    auto *label = new QLabel(overlay);
    label->setObjectName(linkName);
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    // The label reads rich text, so text and caption are escaped to show their characters as they
    // are.
    label->setText(QStringLiteral("%1 <a href=\"%2\">%3</a>")
                       .arg(text.toHtmlEscaped(), QLatin1String(target), link.toHtmlEscaped()));
    connect(label, &QLabel::linkActivated, this, &CommWindows::overlayLinkActivated);
    auto *layout = new QVBoxLayout(overlay);
    layout->addWidget(label);
    layout->addStretch(1);
    m_pages->addWidget(overlay);
    return overlay;
}

void CommWindows::overlayLinkActivated(const QString &link)
{
    MainWindowServices &mainWindow = MainWindowServices::current();
    if (link == QLatin1String(linkStopLogging)) {
        mainWindow.mnuToolsStopLogging_Click();
    } else if (link == QLatin1String(linkStopSnapshot)) {
        mainWindow.mnuToolsStopSnapshotMode_Click();
    } else {
        m_host.stopCommunication();
        mainWindow.setPendingCommand(QStringLiteral("Options2"));
    }
}

void CommWindows::makePopupMenu()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("mnuRTFPopup"));
    // The action is returned so that the entries kept in members can be reached again; Select All
    // needs no member.
    auto item = [this](const char *name, const char *caption, void (CommWindows::*action)()) {
        QAction *added = m_popup->addAction(QString::fromLatin1(caption));
        added->setObjectName(QString::fromLatin1(name));
        connect(added, &QAction::triggered, this, action);
        return added;
    };
    // The shortcuts are shown only: the window's own keys do the work outside the menu.
    m_popCut = item("mnuRTFPopCut", "Cut\tCtrl+X", &CommWindows::commWindowCut);
    m_popCopy = item("mnuRTFPopCopy", "Copy\tCtrl+C", &CommWindows::commWindowCopy);
    m_popPaste = item("mnuRTFPopPaste", "Paste\tCtrl+V", &CommWindows::commWindowPaste);
    m_popDelete = item("mnuRTFPopDelete", "Delete\tDel", &CommWindows::commWindowDelete);
    m_popup->addSeparator();
    item("mnuRTFPopSelectAll", "Select All\tCtrl+A", &CommWindows::commWindowSelectAll);
    m_popup->addSeparator();
    QAction *find = m_popup->addAction(QStringLiteral("Find Sequence ...\tCtrl+F"));
    find->setObjectName(QStringLiteral("mnuRTFPopFind"));
    connect(find, &QAction::triggered, this,
        [] { MainWindowServices::current().setPendingCommand(QStringLiteral("Find")); });
    QAction *clear = m_popup->addAction(QStringLiteral("Clear All Communication Windows\tCtrl+W"));
    clear->setObjectName(QStringLiteral("mnuRTFPopClearComm"));
    connect(clear, &QAction::triggered, this,
        [] { MainWindowServices::current().setPendingCommand(QStringLiteral("Clean")); });
}

int CommWindows::selectedWindow() const
{
    // Keeps a stored index usable for the four views: 7 becomes 3 and -1 becomes 0.
    return std::clamp(ProgramSettings::commTabIndex, 0, 3);
}

void CommWindows::emptyWindowControls()
{
    for (CommWindowView *view : m_views)
        view->clear();
}

// Besides emptying views and buffers this resets the load monitor, which ClearCommWindows leaves
// alone.
void CommWindows::InitCommWindows()
{
    emptyWindowControls();
    for (int i = 0; i < 4; ++i)
        m_renderer.windowBuffer(i).clear();
    m_findStartPosition = 0;
    m_host.resetLoadMonitor();
}

void CommWindows::ClearCommWindows()
{
    emptyWindowControls();
    m_findStartPosition = 0;
    for (int i = 0; i < 4; ++i)
        m_renderer.windowBuffer(i).clear();
    m_renderer.updateActiveRepresentations();
}

void CommWindows::applyFormats(const DisplaySettings &settings)
{
    for (int i = 0; i < 3; ++i) {
        QTextCharFormat &format = m_formats.colour[i];
        // Starts from an empty format so that nothing of the earlier settings stays. No font
        // family or size is set here: those come from the view's font below.
        format = QTextCharFormat();
        format.setForeground(colorFromBgr(settings.textColor[i]));
        format.setFontWeight(settings.textBold[i] ? QFont::Bold : QFont::Normal);
        format.setFontItalic(settings.textItalics[i]);
        format.setFontUnderline(settings.textUnderline[i]);
    }
    m_formats.plain = QTextCharFormat();
    m_formats.plain.setForeground(Qt::black);
    m_formats.plain.setFontWeight(QFont::Normal);
    m_formats.plain.setFontItalic(false);
    m_formats.plain.setFontUnderline(false);
    m_formats.plainText = settings.plainText;

    QFont font(commWindowFontName(settings), settings.fontSize);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // Font and background change for the text already shown too, while the formats above reach
    // only text inserted later.
    for (CommWindowView *view : m_views) {
        QPalette palette = view->palette();
        palette.setColor(QPalette::Base, colorFromBgr(settings.backColor));
        view->setPalette(palette);
        view->setFont(font);
    }
}

void CommWindows::updateAfterOptionsChanged()
{
    auto &enabled = ProgramSettings::commWindowModeEnabled;
    // A settings file may switch every window off; one must stay to select.
    if (std::none_of(enabled.begin(), enabled.end(), [](bool on) { return on; }))
        enabled[0] = true;
    const DisplaySettings settings = currentDisplaySettings();
    m_renderer.setSettings(settings);
    applyFormats(settings);
    // Drops output still pending under the old settings; text already in the views stays.
    for (int i = 0; i < 4; ++i)
        m_renderer.windowBuffer(i).clear();
    // Emits currentChanged, and so runs setCommTabs, only when the index really changes.
    m_tabs->setCurrentIndex(selectedWindow());
    MainWindowServices::current().setMainScreenDisplayStatus();
}

void CommWindows::copyCommWindowBuffers()
{
    m_host.markCycleStart();
    const bool stopped = m_host.commStopped();
    const bool holdBack = m_renderer.snapshotWaiting();
    // While communication runs only the selected window is filled; text for the others waits in
    // their buffers until they are selected or communication stops.
    for (int i = 0; i < 4; ++i)
        if (stopped || i == selectedWindow())
            m_views[i]->flushPending(
                m_renderer.windowBuffer(i), m_formats, holdBack, m_renderer.snapshotArmed());
    m_host.updateLoadMonitor();

    MainWindowServices &mainWindow = MainWindowServices::current();
    // The shown flag lets a message through once per slow phase; it is reset below when the
    // display keeps up again.
    if (m_host.displayTooSlow() && !mainWindow.displayTooSlowShown()) {
        mainWindow.setDisplayTooSlowShown(true);
        if (m_formats.plainText) {
            m_host.setDisplayModePanel(
                QStringLiteral("Display output too slow. Try High Speed Logging!"), true);
        } else {
            // Formatted output is given up first; if the display becomes too slow again in plain
            // text, the branch above suggests logging instead.
            ProgramSettings::commWindowPlainText = 1;
            updateAfterOptionsChanged();
            m_host.setDisplayModePanel(QStringLiteral("Switched to 'Plain Text' for Performance!"), true);
        }
    } else if (!m_host.displayTooSlow() && mainWindow.displayTooSlowShown()) {
        mainWindow.setDisplayTooSlowShown(false);
        m_host.setDisplayModePanel(QStringLiteral("Communication Window Display Mode"), false);
    }
}

void CommWindows::setCommTabs()
{
    // While the main window is not visible, tab changes must not overwrite the stored index.
    if (!window()->isVisible())
        return;
    ProgramSettings::commTabIndex = std::max(m_tabs->currentIndex(), 0);
    const int selected = selectedWindow();
    QWidget *shown = m_views[selected];
    // The order gives precedence: a disabled mode hides the logging overlay, and logging hides the
    // snapshot one. The buffer of a disabled mode is emptied, so no old output waits there.
    if (!m_renderer.settings().commWindowModeEnabled[selected]) {
        shown = m_modeDisabled;
        m_renderer.windowBuffer(selected).clear();
    } else if (!m_renderer.windowsFilled()) {
        shown = m_highspeedLogging;
    } else if (m_renderer.snapshotWaiting()) {
        shown = m_snapshotMode;
    }
    m_pages->setCurrentWidget(shown);
    if (selected != ProgramSettings::sequenceDisplayMode) {
        int16_t representation = static_cast<int16_t>(selected);
        MainWindowServices::current().setSequencesDisplayMode(representation);
    }
}

void CommWindows::selectNextCommTab()
{
    if (!window()->isVisible())
        return;
    const auto &enabled = m_renderer.settings().commWindowModeEnabled;
    int next = selectedWindow();
    // Four steps at most, so the loop ends on the start tab when no other is enabled. With 0 and 2
    // enabled, 2 goes over 3 to 0.
    for (int step = 0; step < 4; ++step) {
        next = (next + 1) % 4;
        if (enabled[next])
            break;
    }
    // A change of tab runs setCommTabs through currentChanged, which stores the index and picks
    // the page.
    m_tabs->setCurrentIndex(next);
    m_tabs->setFocus();
}
