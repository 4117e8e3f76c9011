// The main window's state display: the status bar, the modem-line lamps and the click labels of
// the communication title row, refreshed from the program state (the texts are StatusBarTexts).
// The refresh routines let no failure escape: a missing channel counts as closed.

#include "comm/ChannelSettingsString.h"
#include "comm/MdCommunication.h"
#include "comm/TimeBase.h"
#include "display/BgrColor.h"
#include "display/CommStatusAnimation.h"
#include "display/CommWindows.h"
#include "platform/widgets/Twips.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/Common_Function.h"
#include "ui/StatusBarControls.h"
#include "ui/StatusBarTexts.h"
#include "ui/frmMain.h"

#include <QLabel>
#include <QTabBar>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

// Shows the program state on the status bar, the lamp panel and the click labels.
// buildStatusControls must run first, since the other methods use its controls untested.
// setStatusBar fills the panels and forces the lamps, updateAdditionalIndicators repeats the lamps
// and, while communication runs, the status text at short intervals, and a timer moves the
// pictures on. The picture number on a panel and the tag on a lamp record what is drawn, so that
// unchanged ones need no repaint. Clicks come back as pending commands or as direct calls.
constexpr double indicatorInterval = 0.1; // seconds between two refreshes from the idle pass
constexpr double lampPanelBelowStatusBar = 50;
constexpr int animationIntervalMs = 603;

// A status panel's pictures stand before its text, no taller than the text.
QPixmap fittedToText(QPixmap picture, const StatusPanel &panel)
{
    const int side = panel.fontMetrics().height();
    // Pictures are shrunk but never enlarged: beside text 16 pixels high, a 32 by 32 picture
    // becomes 16 by 16 and one 12 high stays as it is. An empty picture has height 0 and passes
    // through unchanged.
    if (picture.height() > side)
        picture = picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}

StatusBarTexts::ChannelView channelView(int number)
{
    StatusBarTexts::ChannelView view;
    const MdCommunication &communication = MdCommunication::current();
    CommChannel *channel = communication.channelByNumber(number);
    // Without a channel the view keeps its default values, so callers need no test of their own.
    if (!channel)
        return view;
    view.lost = communication.channelLost(number);
    view.status = channel->channelStatus();
    view.type = channel->channelType();
    view.ready = channel->readyForTransmission();
    view.shortName = ChannelSettingsString::channelNameShort(channel->channelSettings(), view.type);
    return view;
}

// A channel that refused the project's settings text still holds its previous one: the name
// shown is the project's.
QString channelName(int number)
{
    const CommChannel *channel = MdCommunication::current().channelByNumber(number);
    if (!channel)
        return QString();
    // Channels are numbered from 1 but configured names from 0: channel 2 asks for index 1.
    if (channel->channelStatus() == ChannelStatus::IllegalSettings)
        return MdCommunication::configuredChannelName(number - 1);
    return channel->channelName();
}

// The line parameters channel 1's settings text gives its port: the settings', or those the
// project's channel text carries after a colon. A channel of another kind has none; the panel
// shows the settings' then.
QString channel1Parameters()
{
    const QString text = ChannelSettingsString::prepare(MdCommunication::channelSettingsString(0));
    const ChannelType kind = ChannelSettingsString::kindOf(text);
    if (!ChannelSettingsString::isDevicePort(kind))
        return MdCommunication::serialParameterString();
    return Common_Function::getColonField(text, 1, false);
}

} // namespace

void frmMain::buildStatusControls(QWidget *clientArea)
{
    m_sbStatusBar = new StatusBar(clientArea);
    connect(m_sbStatusBar, &StatusBar::panelDoubleClicked, this, &frmMain::statusPanelDoubleClicked);
    m_picFlowControl = new FlowControlPanel(clientArea);
    // The panel stays hidden until setStatusBar finds that the lamps are wanted; until then the
    // lamp refresh returns at once.
    m_picFlowControl->hide();
    connect(m_picFlowControl, &FlowControlPanel::captionDoubleClicked, this, &frmMain::toggleStatusLine);
    m_lblClickContentsFilter = makeClickLabel(QStringLiteral("lblClickContentsFilter"), clientArea);
    connect(m_lblClickContentsFilter, &QLabel::linkActivated, this,
        [this] { setPendingCommand(QStringLiteral("ProjectSettings3")); });
    m_lblClickExpertSettings = makeClickLabel(QStringLiteral("lblClickExpertSettings"), clientArea);
    // The command is derived from the caption at the moment of the click, so the text last set by
    // setAdditionalClickLabels decides what is run.
    connect(m_lblClickExpertSettings, &QLabel::linkActivated, this, [this] {
        setPendingCommand(StatusBarTexts::expertLabelCommand(clickLabelCaption(m_lblClickExpertSettings)));
    });
    m_lblClickKeyboardConsole = makeClickLabel(QStringLiteral("lblClickKeyboardConsole"), clientArea);
    setClickLabelCaption(
        m_lblClickKeyboardConsole, QStringLiteral("Keyboard Console on - click to turn off"));
    connect(m_lblClickKeyboardConsole, &QLabel::linkActivated, this, &frmMain::mnuToolsConsoleOff_Click);
    // The clock gives seconds of the day, the same unit as indicatorInterval.
    m_indicatorClock = &TimeBase::systemSecondsOfDay;

    StatusPanel *activity = m_sbStatusBar->panel(1);
    // The number is stored along with the picture because the timer computes the next picture from
    // it; the animation thus starts from the stopped state.
    activity->setPicture(
        activityPicture(CommStatusAnimation::stoppedPicture, activity->fontMetrics().height()),
        CommStatusAnimation::stoppedPicture);
    // The window is the timer's parent and deletes it.
    auto *animation = new QTimer(this);
    animation->setObjectName(QStringLiteral("TimerAnimation"));
    animation->setInterval(animationIntervalMs);
    connect(animation, &QTimer::timeout, this, &frmMain::TimerAnimation_Timer);
    animation->start();
}

void frmMain::setStatusNotice(const QString &text)
{
    m_sbStatusBar->setNotice(text);
}

void frmMain::TimerAnimation_Timer()
{
    MdCommunication &communication = MdCommunication::current();
    StatusPanel *activity = m_sbStatusBar->panel(1);
    const int picture = CommStatusAnimation::nextActivityPicture(activity->pictureNumber(),
        !communication.communicationStopped(), MdCommunication::monitoringMode(),
        communication.channelActivity);
    // The picture is built and set only when its number changes, not on every tick.
    if (picture != activity->pictureNumber())
        activity->setPicture(activityPicture(picture, activity->fontMetrics().height()), picture);

    StatusPanel *displayMode = m_sbStatusBar->panel(2);
    const int warning = CommStatusAnimation::nextOverloadPicture(
        communication.displayTooSlow, displayMode->pictureNumber());
    // Zero means "no change" here, while showOverloadPicture takes zero as "remove the picture",
    // so it must not be passed on.
    if (warning != 0)
        showOverloadPicture(warning);
}

void frmMain::showOverloadPicture(int number)
{
    StatusPanel *panel = m_sbStatusBar->panel(2);
    if (number == panel->pictureNumber())
        return;
    // Zero gives an empty picture. Other numbers become an index counted from the first overload
    // picture, so overloadPictures[0] asks for picture 0.
    const QPixmap picture
        = number == 0 ? QPixmap() : overloadPicture(number - CommStatusAnimation::overloadPictures[0]);
    panel->setPicture(fittedToText(picture, *panel), number);
}

void frmMain::statusPanelDoubleClicked(int panel)
{
    MdCommunication &communication = MdCommunication::current();
    // Panel 1 starts or stops communication at once; the other panels only leave a pending
    // command.
    if (panel == 1) {
        if (communication.communicationStopped())
            communication.startCommunication();
        else
            execUserStop();
        return;
    }
    setPendingCommand(
        CommStatusAnimation::panelDoubleClickCommand(panel, communication.isKestroTapMonitoring()));
}

void frmMain::setStatusBar()
{
    MdCommunication &communication = MdCommunication::current();
    const CommSettingsRecord &settings = ProgramSettings::commSettings;
    const bool monitoring = settings.CommType == 1;
    const bool tapMonitoring = communication.isKestroTapMonitoring();
    m_sbStatusBar->setPanelText(2, { StatusBarTexts::displayModeText(ProgramSettings::commWindowPlainText) });
    m_sbStatusBar->setPanelText(3,
        { StatusBarTexts::channelsText(
            monitoring, channelName(1), channelName(2), settings.ChannelAliasA, settings.ChannelAliasB) });
    m_sbStatusBar->setPanelText(4,
        { StatusBarTexts::serialParametersText(
            MdCommunication::serialParameterString(), channel1Parameters(), tapMonitoring, settings) });
    const StatusBarTexts::FlowControlDisplay flow
        = StatusBarTexts::flowControlDisplay(tapMonitoring, monitoring, settings.CommFlowControl);
    // A panel about to be hidden keeps its old text, which is not seen and is set anew before the
    // panel shows again.
    if (flow.panelShown)
        m_sbStatusBar->setPanelText(5, { flow.text });
    m_sbStatusBar->setPanelShown(5, flow.panelShown);
    m_picFlowControl->setVisible(flow.lampsShown);
    // An empty RTS tip leaves the tips of both outputs as they were. Otherwise lamp 0 and its
    // caption get the RTS tip, lamp 1 and its caption the DTR tip.
    if (!flow.rtsToolTip.isEmpty()) {
        const QString tips[] = { flow.rtsToolTip, flow.dtrToolTip };
        for (int i = 0; i < 2; ++i) {
            m_picFlowControl->caption(i)->setToolTip(tips[i]);
            m_picFlowControl->lamp(i)->setToolTip(tips[i]);
        }
    }
    // This must follow the change of visibility above, since a hidden panel is not positioned. Its
    // own lamp refresh paints only lamps that changed state; the forced one after it also brings
    // new text colours to lamps that stay on.
    positionFlowControlPanel();
    updateStatusLinesIndicators(true);
    updateCommStatusPanel();
}

void frmMain::updateCommStatusPanel()
{
    const MdCommunication &communication = MdCommunication::current();
    StatusBarTexts::CommStatusState state;
    state.snapshotTriggered = communication.snapshotTriggered;
    state.snapshotArmed = communication.snapshotArmed;
    state.scanResult1 = communication.kestroScanResult1;
    state.scanResult2 = communication.kestroScanResult2;
    state.monitoring = MdCommunication::monitoringMode();
    state.running = !communication.communicationStopped();
    state.proxyOnChannel1 = communication.proxyOnChannel1;
    state.proxyOnChannel2 = communication.proxyOnChannel2;
    state.channel1 = channelView(1);
    state.channel2 = channelView(2);
    m_sbStatusBar->setPanelText(1, StatusBarTexts::commStatusText(state));
}

void frmMain::updateAdditionalIndicators()
{
    // With an interval of 0.1, a refresh at 10.00 makes a call at 10.05 return and one at 10.20
    // refresh. Past midnight, 0.02 against 86399.98 differs by far more than the interval.
    const double now = m_indicatorClock();
    // The absolute difference: the clock's wrap at midnight starts a refresh too.
    if (std::abs(now - m_lastIndicatorRefresh) <= indicatorInterval)
        return;
    updateStatusLinesIndicators(false);
    // The time is stored only after a refresh; if skipped calls stored it too, calls in quick
    // succession would put the next refresh off for good.
    m_lastIndicatorRefresh = now;
    // While communication is stopped only the lamps are kept up to date here; setStatusBar writes
    // the status text in either state.
    if (!MdCommunication::current().communicationStopped())
        updateCommStatusPanel();
}

void frmMain::updateStatusLinesIndicators(bool forceUpdate)
{
    // isHidden tells whether the panel itself was hidden, not whether it is on the screen, so its
    // lamps are kept right even while the window is not visible.
    if (m_picFlowControl->isHidden())
        return;
    MdCommunication &communication = MdCommunication::current();
    // Both outputs count as off when channel 1 does not exist.
    bool rts = false;
    bool dtr = false;
    if (const CommChannel *channel = communication.channelByNumber(1))
        channel->rs232_getRTSDTR(rts, dtr);
    const auto lamps = StatusBarTexts::lampStates(
        communication.lineStatusWord(), communication.isKestroTapMonitoring(), rts, dtr);
    for (int i = 0; i < StatusBarTexts::lampCount; ++i)
        setStatusLineLamp(i, lamps[std::size_t(i)], forceUpdate);
}

void frmMain::setStatusLineLamp(int index, bool isOn, bool forceUpdate)
{
    StatusLamp *lamp = m_picFlowControl->lamp(index);
    const QString on = QStringLiteral("ON");
    // The tag is "ON" for a lit lamp and empty for a dark one. Without forceUpdate a lamp is
    // painted only when its state flips; with it, also when just the colour may have changed.
    if (isOn && (forceUpdate || lamp->tag() != on)) {
        // The outputs take the colour of channel 1 (sent) data, the inputs that of channel 2.
        lamp->paintLamp(colorFromBgr(ProgramSettings::commTextColor[index < 2 ? 1 : 2]));
        lamp->setTag(on);
    } else if (!isOn && (forceUpdate || !lamp->tag().isEmpty())) {
        // A default QColor is invalid and so differs from every real text colour; it marks the
        // lamp as off.
        lamp->paintLamp(QColor());
        lamp->setTag(QString());
    }
}

void frmMain::toggleStatusLine(int index)
{
    // Only lamps 0 and 1, RTS and DTR, are outputs that can be switched; the inputs just show the
    // line.
    if (index > 1)
        return;
    StatusLamp *lamp = m_picFlowControl->lamp(index);
    // The tag is flipped first because both wanted levels are then read from the tags. With RTS
    // lit and DTR dark, a double click on DTR sends true for both, and RTS keeps the level it
    // showed.
    lamp->setTag(lamp->tag().isEmpty() ? QStringLiteral("ON") : QString());
    MdCommunication::current().setRtsDtrManual(
        !m_picFlowControl->lamp(0)->tag().isEmpty(), !m_picFlowControl->lamp(1)->tag().isEmpty());
    // Repainted from the lines' real state: where the switch does not act, nothing changes.
    updateStatusLinesIndicators(true);
}

void frmMain::positionFlowControlPanel()
{
    if (!m_picFlowControl->isHidden()) {
        // Both edges every time: the status bar's height may change while the width stays.
        const int left = m_clientArea->width() - m_picFlowControl->width();
        // QRect's bottom is the last row inside the rectangle, hence the 1: a bar at 0 with height
        // 20 has bottom 19, and the panel starts at 20 plus the gap.
        const int top
            = m_sbStatusBar->geometry().bottom() + 1 + twipsToPixels(lampPanelBelowStatusBar, *this);
        if (m_picFlowControl->pos() != QPoint(left, top))
            m_picFlowControl->move(left, top);
        m_picFlowControl->raise();
    }
    updateStatusLinesIndicators(false);
}

void frmMain::setAdditionalClickLabels()
{
    const MdCommunication &communication = MdCommunication::current();
    const CommSettingsRecord &settings = ProgramSettings::commSettings;
    StatusBarTexts::ClickLabelState state;
    state.monitoring = settings.CommType == 1;
    state.kestroTapMonitoring = communication.isKestroTapMonitoring();
    state.expertNoDataForwarding = ProgramSettings::expertNoDataForwarding;
    state.expertExternalProcessMode = ProgramSettings::expertExternalProcessMode;
    state.kestroFirmwareVersion = communication.kestroFirmwareVersion;
    state.contentFilter = ProgramSettings::commDisplayMode;
    state.channelA = settings.CommChannelA;
    state.channelB = settings.CommChannelB;
    state.aliasA = settings.ChannelAliasA;
    state.aliasB = settings.ChannelAliasB;
    state.running = !communication.communicationStopped();
    state.keyboardConsoleOn = communication.keyboardConsoleOn;
    const StatusBarTexts::ClickLabels labels = StatusBarTexts::clickLabels(state);
    // A hidden label keeps its last caption; only a label that shows gets a new one.
    if (labels.expertShown)
        setClickLabelCaption(m_lblClickExpertSettings, labels.expertCaption);
    m_lblClickExpertSettings->setVisible(labels.expertShown);
    setClickLabelCaption(m_lblClickContentsFilter, labels.filterCaption);
    m_lblClickContentsFilter->setVisible(!labels.filterCaption.isEmpty());
    m_lblClickKeyboardConsole->setVisible(labels.consoleShown);

    const auto twips = [this](int pixels) { return pixelsToTwips(pixels, *this); };
    // The labels' widths enter the positions, so the captions must be set before this. The
    // calculation runs in twips, and its results go back to pixels for the moves.
    const StatusBarTexts::ClickLabelPositions positions
        = StatusBarTexts::clickLabelPositions(m_layout.tsTabCommunication.right(),
            !labels.filterCaption.isEmpty(), twips(m_lblClickContentsFilter->width()), labels.expertOption,
            twips(m_lblClickExpertSettings->width()));
    const int top = twipsToPixels(m_layout.lblTitle[1].top, *this);
    m_lblClickContentsFilter->move(twipsToPixels(positions.filterLeft, *this), top);
    m_lblClickExpertSettings->move(twipsToPixels(positions.expertLeft, *this), top);
    m_lblClickKeyboardConsole->move(twipsToPixels(positions.consoleLeft, *this), top);
    // This comes last because it compares the final places and visibility of the labels with the
    // title.
    giveWayToClickLabels();
}

// In a narrow window the labels after the tab strip run into the area's title. They act, the
// title only names the area: it gives way while one reaches it.
void frmMain::giveWayToClickLabels()
{
    // The start value -1 stands for "no label shown" and leaves a title at 0 or further right
    // visible.
    int labelsRight = -1;
    for (const QLabel *label :
        { m_lblClickContentsFilter, m_lblClickExpertSettings, m_lblClickKeyboardConsole }) {
        if (!label->isHidden())
            labelsRight = std::max(labelsRight, label->geometry().right());
    }
    // The right edge is the last column of a label: one at 100 with width 50 ends at 149, so a
    // title at 149 is hidden and one at 150 stays.
    m_lblTitle1->setHidden(labelsRight >= m_lblTitle1->x());
}

// The tooltip is set on each call, the picture only when its number differs. Without a warning the
// number is 0, which removes whichever overload picture is showing.
void frmMain::setDisplayModePanel(const QString &toolTip, bool warning)
{
    m_sbStatusBar->panel(2)->setOwnToolTip(toolTip);
    // The warning shows at once; the animation timer blinks it from there.
    showOverloadPicture(warning ? CommStatusAnimation::overloadPictures[0] : 0);
}
