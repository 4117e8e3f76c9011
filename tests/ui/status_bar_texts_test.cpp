/*
 * Checks the functions that turn program state into what the status bar shows: panel texts, lamps,
 * captions of the clickable labels and where those labels stand. Each call gets its state as
 * arguments or in a small struct, and no widget is created. Most tests walk a table of states and
 * expected wordings; some change one state object step by step, so the order of their lines
 * matters. The communication status is also checked for which part of its text may be shortened,
 * the split that the fitting of the panels relies on.
 */
#include "project/settings/CommSettingsRecord.h"
#include "tests/common/qstring_printer.h"
#include "ui/StatusBarTexts.h"

#include <gtest/gtest.h>

namespace {

using namespace StatusBarTexts;

// Both port names are passed in either mode, but Send/Receive names only the first and reads the
// aliases as its two directions. One alias alone is therefore paired with [TX] or [RX] for the
// other direction, while Monitoring puts an alias behind its own channel and adds nothing for a
// missing one.
TEST(StatusBarTexts, ChannelsPanelByModeAndAliases)
{
    struct Case
    {
        bool monitoring;
        const char *aliasA;
        const char *aliasB;
        const char *expected;
    };
    const Case cases[] = {
        { false, "", "", "  COM1  " },
        { false, "Host", "", "  COM1 [Host]/[RX]  " },
        { false, "", "Dev", "  COM1 [TX]/[Dev]  " },
        { false, "Host", "Dev", "  COM1 [Host]/[Dev]  " },
        { true, "", "", "  COM1 / COM2  " },
        { true, "", "Dev", "  COM1 / COM2 [Dev]  " },
        { true, "Host", "Dev", "  COM1 [Host] / COM2 [Dev]  " },
    };
    for (const Case &c : cases) {
        // The aliases are streamed too, as a failing row has no name of its own to be found by.
        EXPECT_EQ(channelsText(c.monitoring, "COM1", "COM2", c.aliasA, c.aliasB), QString(c.expected))
            << c.monitoring << c.aliasA << c.aliasB;
    }
}

// The first two arguments are equal in these calls, so the channel brings no line parameters that
// differ from the settings'. The next test covers the cases where they differ.
TEST(StatusBarTexts, SerialParametersOrNoneText)
{
    CommSettingsRecord settings;
    settings.CommSpeed = 19200;
    settings.CommParity = 3;
    settings.CommDataBits = 3;
    settings.CommStopBits = 2;
    EXPECT_EQ(serialParametersText("19200,ODD,7,2", "19200,ODD,7,2", false, settings), "19200, Odd, 7, 2");
    // "none" in the place of the speed is enough, whatever follows it, and its case does not
    // matter: the next test has it in capitals with the same result. Only with the third argument
    // true does it read as scan mode.
    EXPECT_EQ(serialParametersText("none,NONE,8,1", "none,NONE,8,1", false, settings), "No Serial Settings");
    EXPECT_EQ(serialParametersText("NONE", "NONE", true, settings), "Scan Mode");
    EXPECT_EQ(displayModeText(0), "Colors&Fonts Mode");
    EXPECT_EQ(displayModeText(1), "Plain Text Mode");
}

// A channel text with line parameters of its own after the colon is opened with those, not with
// the settings': the panel shows them as the port reads them, or that they are illegal.
TEST(StatusBarTexts, LineParametersOfTheChannelTextItself)
{
    CommSettingsRecord settings; // 9600, None, 8, 1
    const QString ofSettings = "9600,NONE,8,1,OFF,63";
    // A row differs from the settings' 9600 wherever it can, so that a text taken from the wrong
    // source shows up. Fields that cannot be used are replaced one by one, 4 data bits by 5 and X
    // and Y by 8 and 1, but a negative speed or a speed standing alone makes the whole text
    // illegal. An empty text falls back to the settings.
    const struct
    {
        const char *channelParameters;
        bool tapMonitoring;
        const char *expected;
    } cases[] = {
        { "19200,EVEN,7,2", false, "19200, Even, 7, 2" },
        // The port knows parity by its whole word: "E" leaves it without.
        { "19200,E,7,2", false, "19200, None, 7, 2" },
        { "300,SPACE,5,1.5,RTSCTS", false, "300, Space, 5, 1.5" },
        { "1200,MARK,4,1", false, "1200, Mark, 5, 1" },
        { "115200,ODD,X,Y", false, "115200, Odd, 8, 1" },
        { "", false, "9600, None, 8, 1" },
        { "NONE,EVEN,7,1", false, "No Serial Settings" },
        { "NONE", true, "Scan Mode" },
        { "-9600,N,8,1", false, "Illegal line parameters \"-9600,N,8,1\"" },
        { "19200", false, "Illegal line parameters \"19200\"" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(serialParametersText(ofSettings, c.channelParameters, c.tapMonitoring, settings),
            QString(c.expected))
            << c.channelParameters;
    }
    // About a million digits: the message must quote only their beginning, so its length is
    // bounded as well as its start.
    const QString huge(1 << 20, QLatin1Char('9'));
    const QString illegal = serialParametersText(ofSettings, huge + ",N", false, settings);
    EXPECT_TRUE(illegal.startsWith(QStringLiteral("Illegal line parameters \"999"))) << illegal.toStdString();
    EXPECT_LT(illegal.size(), 300);
}

// Names and aliases come from project files: a huge one is quoted by its beginning.
TEST(StatusBarTexts, HugeNamesAndAliasesAreQuotedInPart)
{
    const QString huge = QStringLiteral("COM1:") + QString(1 << 20, QLatin1Char('X'));
    // The two modes put the panel together differently, so each has to shorten what it quotes. All
    // four arguments are huge, hence the wider bound of 1000 for up to four quoted parts.
    for (const bool monitoring : { false, true }) {
        const QString panel = channelsText(monitoring, huge, huge, huge, huge);
        EXPECT_TRUE(panel.startsWith(QStringLiteral("  COM1:XXX"))) << monitoring;
        EXPECT_LT(panel.size(), 1000) << monitoring;
    }
    ClickLabelState state;
    state.monitoring = true;
    // Filter 2 in Monitoring names channel B, so only that name has to be set. The closing "]
    // only" must survive the shortening, which is why the end is checked too.
    state.contentFilter = 2;
    state.channelB = huge;
    const QString caption = clickLabels(state).filterCaption;
    EXPECT_TRUE(caption.startsWith(QStringLiteral("[COM1:XXX")));
    EXPECT_TRUE(caption.endsWith(QStringLiteral("...] only")));
    EXPECT_LT(caption.size(), 300);
}

// The first call has both flags set and shows panel and lamps even with a third argument of 0.
// With both flags false that argument decides: 2 shows the panel without lamps, 1 shows both, and
// 0 hides both.
TEST(StatusBarTexts, FlowControlPanelAndLamps)
{
    const FlowControlDisplay tap = flowControlDisplay(true, true, 0);
    EXPECT_TRUE(tap.panelShown && tap.lampsShown);
    EXPECT_EQ(tap.text, "Tap Kestro mode");
    EXPECT_EQ(tap.rtsToolTip, "Request To Send (DTE side / Channel 2)");

    const FlowControlDisplay rtsCts = flowControlDisplay(false, false, 2);
    EXPECT_TRUE(rtsCts.panelShown);
    EXPECT_FALSE(rtsCts.lampsShown);
    EXPECT_EQ(rtsCts.text, "RTS/CTS Handshaking");

    const FlowControlDisplay manual = flowControlDisplay(false, false, 1);
    EXPECT_TRUE(manual.panelShown && manual.lampsShown);
    EXPECT_EQ(manual.dtrToolTip, "Data Terminal Ready - Double click to change");

    // Each differs from the manual call above in one argument: the second flag set, or 0 in place
    // of 1. The braced list lives as long as the loop, so the reference to its elements stays
    // valid.
    for (const FlowControlDisplay &hidden :
        { flowControlDisplay(false, true, 1), flowControlDisplay(false, false, 0) })
        EXPECT_FALSE(hidden.panelShown || hidden.lampsShown);
}

// Leaves the lost flag at its default; a test that needs a lost channel sets it on a copy.
ChannelView channel(ChannelStatus status, ChannelType type, bool ready, const char *name)
{
    return { status, type, ready, name };
}

TEST(StatusBarTexts, CommunicationStatusTable)
{
    const ChannelView comOpen = channel(ChannelStatus::Open, ChannelType::Com, true, "COM1");
    const ChannelView comWaiting = channel(ChannelStatus::Open, ChannelType::Com, false, "COM2");
    const ChannelView tcpIdle = channel(ChannelStatus::Open, ChannelType::TcpClient, false, "TCP");
    // A default ChannelView counts as closed, as the "closed" row expects.
    const ChannelView closed;
    const ChannelView broken = channel(ChannelStatus::Overflow, ChannelType::Com, false, "COM1");
    ChannelView lost = comOpen;
    lost.lost = true;
    ChannelView lostToo = comWaiting;
    lostToo.lost = true;
    // Closed and lost at once: the closed state must win, or the bar would go on reporting a loss
    // after the port was closed.
    ChannelView closedSinceLost = closed;
    closedSinceLost.lost = true;
    struct Case
    {
        const char *what;
        CommStatusState state;
        const char *expected;
        // What gives way when the panel has not even the room for its whole text.
        const char *detail;
    };
    // Monitoring and running keep their defaults here, while the other helper sets both along with
    // the second channel.
    const auto sendReceive = [](ChannelView one) {
        CommStatusState state;
        state.channel1 = one;
        return state;
    };
    const auto monitoring = [](ChannelView one, ChannelView two) {
        CommStatusState state;
        state.monitoring = true;
        state.running = true;
        state.channel1 = one;
        state.channel2 = two;
        return state;
    };
    // Built on a broken channel on purpose: the snapshot texts must take the place of the error.
    // Triggered and armed means that it is being taken, triggered and no longer armed that it is
    // complete.
    CommStatusState snapshot = sendReceive(broken);
    snapshot.snapshotTriggered = true;
    snapshot.snapshotArmed = true;
    CommStatusState snapshotDone = snapshot;
    snapshotDone.snapshotArmed = false;
    CommStatusState scan = sendReceive(comOpen);
    // Only the second result is set, so the text keeps an empty place before the slash, and the
    // detail begins with " / ".
    scan.scanResult2 = "9600,N";
    CommStatusState proxy
        = monitoring(channel(ChannelStatus::Open, ChannelType::TcpServer, true, "PROXY"), tcpIdle);
    proxy.proxyOnChannel1 = true;
    // Same channels, but the flag moves from the connected first one to the second, which has no
    // connection. The detail follows the flagged channel's readiness, and the other channel's
    // missing connection is not told.
    CommStatusState proxyWaiting = proxy;
    proxyWaiting.proxyOnChannel1 = false;
    proxyWaiting.proxyOnChannel2 = true;
    // The rows also fix which message wins: an error on either channel hides the other's state,
    // even a loss. In Monitoring a detail names its channel, and two details are joined by a
    // slash.
    const Case cases[] = {
        { "closed", sendReceive(closed), "Commmunication port closed", "" },
        { "open", sendReceive(comOpen), "Commmunication port open", "" },
        { "error", sendReceive(broken), "Error while accessing the communication port(s)", "" },
        { "tcp", sendReceive(tcpIdle), "Commmunication port open (no connection) ", "no connection" },
        { "handshake", sendReceive(comWaiting), "Commmunication port open (waiting for handshake) ",
            "waiting for handshake" },
        { "snapshot", snapshot, "Taking snapshot ...", "" },
        { "snapshot done", snapshotDone, "Snapshot complete", "" },
        { "scan", scan, "Tap Kestro scan results:  / 9600,N", " / 9600,N" },
        { "both closed", monitoring(closed, closed), "Commmunication ports closed", "" },
        { "second waiting", monitoring(comOpen, comWaiting),
            "Commmunication ports open (COM2: waiting for handshake) ", "COM2: waiting for handshake" },
        { "both details", monitoring(comWaiting, tcpIdle),
            "Commmunication ports open (COM2: waiting for handshake / TCP: no connection) ",
            "COM2: waiting for handshake / TCP: no connection" },
        { "first error wins", monitoring(broken, comOpen), "Error while accessing the communication port(s)",
            "" },
        { "second error", monitoring(comOpen, broken), "Error while accessing the communication port(s)",
            "" },
        { "proxy connected", proxy, "Commmunication ports open (Server connected) ", "Server connected" },
        { "proxy waiting", proxyWaiting, "Commmunication ports open (Server waiting for connect) ",
            "Server waiting for connect" },
        { "lost", sendReceive(lost), "Communication port lost", "" },
        { "closed since it was lost", sendReceive(closedSinceLost), "Commmunication port closed", "" },
        { "second lost", monitoring(comOpen, lostToo), "Communication port lost (COM2) ", "COM2" },
        { "both lost", monitoring(lost, lostToo), "Communication ports lost (COM1 / COM2) ", "COM1 / COM2" },
        { "an error beside the loss", monitoring(lost, broken),
            "Error while accessing the communication port(s)", "" },
    };
    for (const Case &c : cases) {
        const StatusBarFit::PanelText shown = commStatusText(c.state);
        EXPECT_EQ(shown.text, QString(c.expected)) << c.what;
        // Cuts out what lies between the kept beginning and end. The "tcp" text has 41 characters,
        // 26 kept before and 2 after, which leaves the 13 of "no connection"; a text without a
        // detail must leave nothing.
        EXPECT_EQ(shown.text.mid(shown.lead, shown.text.size() - shown.lead - shown.end), QString(c.detail))
            << c.what;
    }
}

TEST(StatusBarTexts, LampsFromLineStatusWord)
{
    using Lamps = std::array<bool, lampCount>;
    // Outside tap-accessory monitoring the outputs are what channel 1 set.
    EXPECT_EQ(lampStates(0x0200 | 0x1000 | 0x6000, false, false, true),
        (Lamps { false, true, true, false, false, true }));
    // Eleven bits are set in the word, yet only two lamps light besides the one from the third
    // argument: the low nine bits must not reach any lamp.
    EXPECT_EQ(lampStates(0x0400 | 0x0800 | 0x01FF, false, true, false),
        (Lamps { true, false, false, true, true, false }));
    // With the accessory they are the monitored line's, from the word.
    EXPECT_EQ(lampStates(0x2000, true, false, true), (Lamps { true, false, false, false, false, false }));
    // The top bit is set, so the word is negative as int16_t and must still be read bit by bit.
    // The third argument is true but its lamp stays dark, as the word alone counts here.
    EXPECT_EQ(
        lampStates(int16_t(0xC000), true, true, false), (Lamps { false, true, false, false, false, false }));
}

// One state object is changed from step to step, so each check depends on what the lines before it
// left set. The command is found from the caption alone: the firmware notice and the expert
// options lead to different ones.
TEST(StatusBarTexts, ExpertAndFirmwareLabel)
{
    ClickLabelState state;
    state.monitoring = true;
    state.kestroTapMonitoring = true;
    state.kestroFirmwareVersion = "25";
    ClickLabels labels = clickLabels(state);
    EXPECT_TRUE(labels.expertShown);
    EXPECT_FALSE(labels.expertOption);
    EXPECT_EQ(labels.expertCaption, "Expert option: current Tap Kestro firmware V25 - update available");
    EXPECT_EQ(expertLabelCommand(labels.expertCaption), "ExpOptions2");

    // Neither a newer version nor an unknown, empty one brings the notice; a version that is no
    // number, tried next, does.
    for (const char *version : { "26", "" }) {
        state.kestroFirmwareVersion = version;
        EXPECT_FALSE(clickLabels(state).expertShown) << version;
    }
    state.kestroFirmwareVersion = "beta";
    EXPECT_TRUE(clickLabels(state).expertShown);

    // The version is emptied first, so that the caption holds the two options and no firmware
    // notice.
    state.kestroFirmwareVersion.clear();
    state.expertExternalProcessMode = true;
    state.expertNoDataForwarding = true;
    labels = clickLabels(state);
    EXPECT_EQ(labels.expertCaption, "Expert option: high priority mode / no data forwarding");
    EXPECT_EQ(expertLabelCommand(labels.expertCaption), "ExpOptions");
    // No data forwarding is no option in Send/Receive mode.
    state.monitoring = false;
    // The other reasons to show the label are switched off as well, leaving only the data
    // forwarding option, which must not show it by itself.
    state.kestroTapMonitoring = false;
    state.expertExternalProcessMode = false;
    EXPECT_FALSE(clickLabels(state).expertShown);
}

TEST(StatusBarTexts, ContentFilterAndConsoleLabels)
{
    struct Case
    {
        bool monitoring;
        int32_t filter;
        const char *aliasB;
        const char *expected;
    };
    // Filters 1 and 2 name a direction in Send/Receive and a channel in Monitoring, 3 stands for
    // comments and 0 adds nothing. An alias adds its own words, after a comma if a filter is named
    // too. The second channel's name must come out whole, colons included.
    const Case cases[] = {
        { false, 0, "", "" },
        { false, 1, "", "[TX] only" },
        { false, 2, "", "[RX] only" },
        { true, 1, "", "[COM3] only" },
        { true, 2, "", "[TCP:host:23] only" },
        { true, 3, "Dev", "comments only, Channel Alias" },
        { false, 0, "Dev", "Channel Alias" },
    };
    for (const Case &c : cases) {
        ClickLabelState state;
        state.monitoring = c.monitoring;
        state.contentFilter = c.filter;
        state.channelA = "COM3";
        state.channelB = "TCP:host:23";
        state.aliasB = c.aliasB;
        EXPECT_EQ(clickLabels(state).filterCaption, QString(c.expected)) << c.monitoring << c.filter;
    }
    // The keyboard console being on is not enough: its label shows only while the program is
    // running.
    ClickLabelState console;
    console.keyboardConsoleOn = true;
    EXPECT_FALSE(clickLabels(console).consoleShown);
    console.running = true;
    EXPECT_TRUE(clickLabels(console).consoleShown);
}

// Labels that are shown follow one another with a gap of 250: 3000 + 1000 + 250 = 4250 for the
// expert label, then 4250 + 2000 + 250 = 6500 for the console. A width whose flag is false takes
// no room, though it is still passed.
TEST(StatusBarTexts, ClickLabelPositionsAfterTabStrip)
{
    const ClickLabelPositions all = clickLabelPositions(3000, true, 1000, true, 2000);
    EXPECT_EQ(all.filterLeft, 3000);
    EXPECT_EQ(all.expertLeft, 4250);
    EXPECT_EQ(all.consoleLeft, 6500);
    // Only the firmware notice: the console label takes its place.
    const ClickLabelPositions notice = clickLabelPositions(3000, false, 1000, false, 2000);
    EXPECT_EQ(notice.expertLeft, 3000);
    EXPECT_EQ(notice.consoleLeft, 3000);
}

} // namespace
