/*
 * Turns the communication state and settings into the texts, lamp states and label positions of
 * the main window's state display, without touching a widget. The status text is built in stages:
 * channel 1 reports first, in Monitoring mode channel 2 or the proxy server is worked in, and a
 * lost device may then replace the result. It leaves as a PanelText whose lead and end mark what
 * StatusBarFit keeps when room is short. The other functions each derive their result from their
 * arguments alone, so they can be called in any order.
 */
#include "ui/StatusBarTexts.h"

#include "comm/ChannelLineParameters.h"
#include "comm/ChannelSettingsParsers.h"
#include "comm/MdCommunication.h"
#include "platform/QuotedExcerpt.h"
#include "project/settings/CommSettingsRecord.h"

#include <QStringList>
#include <optional>

namespace StatusBarTexts {

namespace {

// These texts also serve as states: commStatusText compares a report's text with portOpen and
// portsOpen to learn whether a loss may replace it. A branch that reports open ports has to use
// these constants and not a wording of its own.
const QString portClosed = QStringLiteral("Commmunication port closed");
const QString portOpen = QStringLiteral("Commmunication port open");
const QString portsClosed = QStringLiteral("Commmunication ports closed");
const QString portsOpen = QStringLiteral("Commmunication ports open");
const QString accessError = QStringLiteral("Error while accessing the communication port(s)");
const QString portLost = QStringLiteral("Communication port lost");
const QString portsLost = QStringLiteral("Communication ports lost");

bool isTcp(ChannelType type)
{
    return type == ChannelType::TcpClient || type == ChannelType::TcpServer;
}

QString connectionText(bool ready)
{
    return ready ? QStringLiteral("connected") : QStringLiteral("no connection");
}

// What channel 1 alone says: the text, its detail, and whether it is in error.
struct ChannelReport
{
    QString text;
    QString detail;
    // Keeps addMonitoringReport from covering an access error of channel 1 with the state of
    // channel 2.
    bool error = false;
};

ChannelReport channel1Report(const ChannelView &channel)
{
    if (channel.status == ChannelStatus::Closed)
        return { portClosed, {}, false };
    // Closed was handled above, so every status left other than Open counts as an access error.
    if (channel.status != ChannelStatus::Open)
        return { accessError, {}, true };
    if (isTcp(channel.type))
        return { portOpen, connectionText(channel.ready), false };
    // The detail carries no channel name yet; addMonitoringReport puts it in front when two
    // channels have to be told apart.
    if (channel.type == ChannelType::Com && !channel.ready)
        return { portOpen, QStringLiteral("waiting for handshake"), false };
    return { portOpen, {}, false };
}

// Builds a list such as "A: waiting for handshake / B: connected" for channels with the short
// names A and B; the separator is left out for the first entry.
void appendDetail(QString &detail, const ChannelView &channel, const QString &text)
{
    if (!detail.isEmpty())
        detail += QStringLiteral(" / ");
    detail += channel.shortName + QStringLiteral(": ") + text;
}

// Expects the report of channel 1 and extends or replaces it.
void addMonitoringReport(ChannelReport &report, const CommStatusState &state)
{
    // Checked before the error flag: while a proxy runs, its connection is what gets reported,
    // whatever channel 1 said. A channel's ready flag counts only if the proxy is on that same
    // channel.
    if (state.running && (state.proxyOnChannel1 || state.proxyOnChannel2)) {
        const bool connected = (state.channel1.ready && state.proxyOnChannel1)
            || (state.channel2.ready && state.proxyOnChannel2);
        report.text = portsOpen;
        report.detail
            = connected ? QStringLiteral("Server connected") : QStringLiteral("Server waiting for connect");
        return;
    }
    if (report.error)
        return;
    const ChannelView &channel2 = state.channel2;
    if (channel2.status == ChannelStatus::Closed) {
        report.text = portsClosed;
        return;
    }
    if (channel2.status != ChannelStatus::Open) {
        report.text = accessError;
        return;
    }
    report.text = portsOpen;
    // The name goes in front only when channel 1 left a detail, otherwise the text would show a
    // bare name. This must happen before appendDetail adds channel 2.
    if (!report.detail.isEmpty())
        report.detail = state.channel1.shortName + QStringLiteral(": ") + report.detail;
    if (isTcp(channel2.type))
        appendDetail(report.detail, channel2, connectionText(channel2.ready));
    else if (channel2.type == ChannelType::Com && !channel2.ready)
        appendDetail(report.detail, channel2, QStringLiteral("waiting for handshake"));
}

bool isLost(const ChannelView &channel)
{
    // A loss flag on a channel that is not open has no effect.
    return channel.status == ChannelStatus::Open && channel.lost;
}

// Open channels whose devices are gone; in Monitoring mode the detail names them.
std::optional<ChannelReport> lossReport(const CommStatusState &state)
{
    QStringList lost;
    if (isLost(state.channel1))
        lost << state.channel1.shortName;
    // Outside Monitoring mode channel 2 is not looked at, even if its flag is set.
    if (state.monitoring && isLost(state.channel2))
        lost << state.channel2.shortName;
    if (lost.isEmpty())
        return std::nullopt;
    if (!state.monitoring)
        return ChannelReport { portLost, {}, false };
    // One lost channel gives the singular text with its name, two give the plural with both names,
    // joined by " / ".
    return ChannelReport { lost.size() == 1 ? portLost : portsLost, lost.join(QStringLiteral(" / ")), false };
}

bool startsWithNone(const QString &lineParameters)
{
    // Compares the first four characters in any case, so "none" and "NONE,8" both match; a shorter
    // text cannot.
    return lineParameters.left(4).compare(QStringLiteral("NONE"), Qt::CaseInsensitive) == 0;
}

QString noBaudRateText(bool kestroTapMonitoring)
{
    return kestroTapMonitoring ? QStringLiteral("Scan Mode") : QStringLiteral("No Serial Settings");
}

// By the indexes of the settings record.
QString parametersText(int32_t baudRate, int32_t parityIndex, int32_t dataBitsIndex, int32_t stopBitsIndex)
{
    return QStringList { MdCommunication::longToText(baudRate), MdCommunication::parityName(parityIndex),
        MdCommunication::dataBitsName(dataBitsIndex), MdCommunication::stopBitsName(stopBitsIndex) }
        .join(QStringLiteral(", "));
}

// Line parameters a channel text carries itself, as the port reads them.
QString ownParametersText(const QString &channelParameters, bool kestroTapMonitoring)
{
    // An unusable text is shown to the user in the message instead of being replaced by default
    // values.
    const std::optional<QString> params = ChannelSettingsString::checkLineParameters(channelParameters);
    if (!params)
        return QStringLiteral("Illegal line parameters \"%1\"").arg(QuotedExcerpt::of(channelParameters));
    // From here on the checked text is used, not the raw one. NONE is sorted out first, since
    // there are then no line values to read.
    if (startsWithNone(*params))
        return noBaudRateText(kestroTapMonitoring);
    const ChannelLineParameters line = ChannelSettingsString::readLineParameters(*params);
    // The port's parity numbers (none, odd, even, mark, space) as the record's indexes.
    constexpr int32_t parityIndexes[] = { 2, 3, 0, 1, 4 };
    // The record counts data bits from 4 upwards, so 8 data bits become index 4.
    constexpr int32_t fewestDataBits = 4;
    // For example, parity number 2 (even) gives index 0 and 0 (none) gives index 2. The parity is
    // used as an array index and so has to lie between 0 and 4; the stop bits need no conversion.
    return parametersText(
        line.baudRate, parityIndexes[line.parity], line.dataBits - fewestDataBits, line.stopBits);
}

QString contentFilterText(const ClickLabelState &state)
{
    // Filters 1 and 2 name a direction, or in Monitoring mode the channel. An unknown value gives
    // an empty text, which clickLabels takes as no filter.
    switch (state.contentFilter) {
    case 1:
        return state.monitoring
            ? QLatin1Char('[') + QuotedExcerpt::of(state.channelA) + QStringLiteral("] only")
            : QStringLiteral("[TX] only");
    case 2:
        return state.monitoring
            ? QLatin1Char('[') + QuotedExcerpt::of(state.channelB) + QStringLiteral("] only")
            : QStringLiteral("[RX] only");
    case 3:
        return QStringLiteral("comments only");
    default:
        return {};
    }
}

} // namespace

QString displayModeText(int16_t plainText)
{
    // Any value other than 0 means plain text.
    return plainText == 0 ? QStringLiteral("Colors&Fonts Mode") : QStringLiteral("Plain Text Mode");
}

QString channelsText(
    bool monitoring, const QString &name1, const QString &name2, const QString &aliasA, const QString &aliasB)
{
    // One alias is enough to show both places outside Monitoring mode, the missing one filled with
    // TX or RX. With the name COM1 and only alias A set to PLC the parts are COM1 [PLC]/[RX]; in
    // Monitoring mode with COM2 they are COM1 [PLC] / COM2. Names and aliases appear as
    // QuotedExcerpt returns them.
    const bool aliases = !aliasA.isEmpty() || !aliasB.isEmpty();
    const auto quoted = [](const QString &text) { return QuotedExcerpt::of(text); };
    QString text = quoted(name1);
    if (!monitoring) {
        if (aliases) {
            text += QStringLiteral(" [") + (aliasA.isEmpty() ? QStringLiteral("TX") : quoted(aliasA))
                + QStringLiteral("]/[") + (aliasB.isEmpty() ? QStringLiteral("RX") : quoted(aliasB))
                + QLatin1Char(']');
        }
    } else {
        if (!aliasA.isEmpty())
            text += QStringLiteral(" [") + quoted(aliasA) + QLatin1Char(']');
        text += QStringLiteral(" / ") + quoted(name2);
        if (!aliasB.isEmpty())
            text += QStringLiteral(" [") + quoted(aliasB) + QLatin1Char(']');
    }
    return QStringLiteral("  ") + text + QStringLiteral("  ");
}

QString serialParametersText(const QString &serialParameterString, const QString &channelParameters,
    bool kestroTapMonitoring, const CommSettingsRecord &settings)
{
    // A channel text that differs from the common serial parameters carries its own line settings
    // and is read by itself. Only when the two are equal does the settings record apply.
    if (channelParameters != serialParameterString)
        return ownParametersText(channelParameters, kestroTapMonitoring);
    if (startsWithNone(serialParameterString))
        return noBaudRateText(kestroTapMonitoring);
    return parametersText(
        settings.CommSpeed, settings.CommParity, settings.CommDataBits, settings.CommStopBits);
}

FlowControlDisplay flowControlDisplay(bool kestroTapMonitoring, bool monitoring, int32_t flowControl)
{
    // Tap mode is tested first, so it shows its panel even while monitoring is set, and
    // flowControl is then not read.
    if (kestroTapMonitoring) {
        return { true, QStringLiteral("Tap Kestro mode"), true,
            QStringLiteral("Request To Send (DTE side / Channel 2)"),
            QStringLiteral("Data Terminal Ready (DTE side / Channel 2)") };
    }
    // Monitoring, or a flow control of 0, yields a default FlowControlDisplay.
    if (monitoring || flowControl == 0)
        return {};
    return { true, MdCommunication::flowControlName(flowControl), flowControl == 1,
        QStringLiteral("Request To Send - Double click to change"),
        QStringLiteral("Data Terminal Ready - Double click to change") };
}

// The first matching state wins: snapshot, then scan results, then the channels.
StatusBarFit::PanelText commStatusText(const CommStatusState &state)
{
    // The whole text counts as lead, which leaves no middle to cut; StatusBarFit then shortens
    // such a text at its end.
    const auto words = [](const QString &text) { return StatusBarFit::PanelText { text, text.size(), 0 }; };
    if (state.snapshotTriggered)
        return words(state.snapshotArmed ? QStringLiteral("Taking snapshot ...")
                                         : QStringLiteral("Snapshot complete"));
    if (!state.scanResult1.isEmpty() || !state.scanResult2.isEmpty()) {
        const QString lead = QStringLiteral("Tap Kestro scan results: ");
        // The introduction is the lead, so a lack of room shortens the results first. One result
        // is enough to get here; the other side then stays empty.
        return { lead + state.scanResult1 + QStringLiteral(" / ") + state.scanResult2, lead.size(), 0 };
    }
    ChannelReport report = channel1Report(state.channel1);
    if (state.monitoring)
        addMonitoringReport(report, state);
    // A loss replaces an open state only; closed ports and access errors stay as reported.
    if (report.text == portOpen || report.text == portsOpen) {
        if (const std::optional<ChannelReport> loss = lossReport(state))
            report = *loss;
    }
    if (report.detail.isEmpty())
        return words(report.text);
    const QString lead = report.text + QStringLiteral(" (");
    const QString end = QStringLiteral(") ");
    // Only the detail lies between lead and end. For portOpen with "connected" the lead has 24 + 2
    // characters and the end 2, so the 9 characters of the detail are cut before the state or the
    // closing bracket.
    return { lead + report.detail + end, lead.size(), end.size() };
}

std::array<bool, lampCount> lampStates(int16_t lineStatusWord, bool kestroTapMonitoring, bool rts, bool dtr)
{
    // Keeps bits 9 to 14. The mask also drops the sign bits that widening a negative int16_t to
    // int brings in.
    const int lines = lineStatusWord & 0x7E00;
    // In tap mode RTS and DTR are read from the line itself, so the values passed in are
    // overwritten; otherwise bits 13 and 14 are ignored.
    if (kestroTapMonitoring) {
        rts = (lines & 0x2000) != 0;
        dtr = (lines & 0x4000) != 0;
    }
    // The order is that of FlowControlPanel's captions, RTS to RI. A word of 0x0600 lights the
    // lamps 2 and 3, CTS and DSR.
    return { rts, dtr, (lines & 0x0200) != 0, (lines & 0x0400) != 0, (lines & 0x0800) != 0,
        (lines & 0x1000) != 0 };
}

ClickLabels clickLabels(const ClickLabelState &state)
{
    ClickLabels labels;
    // The forwarding option has an effect on the label only in Monitoring mode.
    const bool noForwarding = state.monitoring && state.expertNoDataForwarding;
    labels.expertOption = noForwarding || state.expertExternalProcessMode;
    // An empty version stops the test before the comparison for updates is called.
    const bool firmwareNotice = state.kestroTapMonitoring && !state.kestroFirmwareVersion.isEmpty()
        && MdCommunication::kestroFirmwareUpdateAvailable(state.kestroFirmwareVersion);
    labels.expertShown = labels.expertOption || firmwareNotice;
    labels.expertCaption = QStringLiteral("Expert option: ");
    // The firmware notice takes the place of the option names, although expertOption still tells
    // that an option is on. With both options and no notice the caption ends in "high priority
    // mode / no data forwarding".
    if (firmwareNotice) {
        labels.expertCaption += QStringLiteral("current Tap Kestro firmware V") + state.kestroFirmwareVersion
            + QStringLiteral(" - update available");
    } else {
        if (state.expertExternalProcessMode)
            labels.expertCaption += QStringLiteral("high priority mode");
        if (state.expertExternalProcessMode && noForwarding)
            labels.expertCaption += QStringLiteral(" / ");
        if (noForwarding)
            labels.expertCaption += QStringLiteral("no data forwarding");
    }
    labels.filterCaption = contentFilterText(state);
    // A single alias adds the words, after a comma if a filter stands before them: "[TX] only,
    // Channel Alias". With neither filter nor alias the caption stays empty.
    if (!state.aliasA.isEmpty() || !state.aliasB.isEmpty()) {
        if (!labels.filterCaption.isEmpty())
            labels.filterCaption += QStringLiteral(", ");
        labels.filterCaption += QStringLiteral("Channel Alias");
    }
    labels.consoleShown = state.running && state.keyboardConsoleOn;
    return labels;
}

QString expertLabelCommand(const QString &caption)
{
    // Tells the two captions of clickLabels apart by the word "update", which only the firmware
    // notice contains. Rewording either caption has to keep that true, or a click runs the other
    // command.
    return caption.contains(QStringLiteral("update")) ? QStringLiteral("ExpOptions2")
                                                      : QStringLiteral("ExpOptions");
}

// The labels follow each other from the tab strip to the right, and an absent one takes neither
// width nor gap. With the strip ending at 1000, a filter of 800 and an expert label of 1200, the
// lefts are 1000, 2050 and 3500; without the filter the expert label moves to 1000 and the console
// label to 2450.
ClickLabelPositions clickLabelPositions(
    double tabStripRight, bool filterShown, double filterWidth, bool expertOption, double expertWidth)
{
    constexpr double gap = 250;
    ClickLabelPositions positions;
    positions.filterLeft = tabStripRight;
    positions.expertLeft = tabStripRight + (filterShown ? filterWidth + gap : 0);
    positions.consoleLeft = expertOption ? positions.expertLeft + expertWidth + gap : positions.expertLeft;
    return positions;
}

} // namespace StatusBarTexts
