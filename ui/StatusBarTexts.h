#pragma once

#include "comm/ChannelStatus.h"
#include "comm/ChannelType.h"
#include "ui/StatusBarFit.h"

#include <QString>
#include <array>
#include <cstdint>

struct CommSettingsRecord;

// What the main window's status bar, modem-line lamps and click labels show, worked out from
// the program's state as plain values; the window only copies the results onto its controls.
namespace StatusBarTexts {

// Panel 2: "Colors&Fonts Mode" or "Plain Text Mode".
QString displayModeText(int16_t plainText);

// Panel 3: the channel names with the aliases, framed by two blanks on each side. Names and
// aliases come from project files: each is quoted by a bounded excerpt.
QString channelsText(bool monitoring, const QString &name1, const QString &name2, const QString &aliasA,
    const QString &aliasB);

// Panel 4: the line parameters channel 1 takes, "Scan Mode" or "No Serial Settings" when they
// start with "NONE" (no baud rate). They are the settings' (serialParameterString), unless the
// channel text carries parameters of its own after a colon (channelParameters, the second field
// of channel 1's settings text): the port takes those instead, so they are shown as it reads
// them, or quoted as illegal.
QString serialParametersText(const QString &serialParameterString, const QString &channelParameters,
    bool kestroTapMonitoring, const CommSettingsRecord &settings);

// Panel 5 and the lamp panel with the tool tips of the two output lamps.
struct FlowControlDisplay
{
    bool panelShown = false;
    QString text;
    bool lampsShown = false;
    QString rtsToolTip;
    QString dtrToolTip;
};
FlowControlDisplay flowControlDisplay(bool kestroTapMonitoring, bool monitoring, int32_t flowControl);

// One channel as panel 1 reads it; a channel that cannot be read counts as closed.
struct ChannelView
{
    ChannelStatus status = ChannelStatus::Closed;
    ChannelType type = ChannelType::Com;
    bool ready = false;
    QString shortName;
    // Open, but its device is gone and is being opened again.
    bool lost = false;
};

struct CommStatusState
{
    bool snapshotTriggered = false;
    bool snapshotArmed = false;
    QString scanResult1;
    QString scanResult2;
    bool monitoring = false;
    bool running = false;
    bool proxyOnChannel1 = false;
    bool proxyOnChannel2 = false;
    ChannelView channel1;
    ChannelView channel2;
};

// Panel 1: the snapshot, the scan results of the tap accessory, or the state of the channels
// with a detail in parentheses; a channel whose device is lost says so while it is. The words
// that name the state are the text's lead, the closing parenthesis its end.
StatusBarFit::PanelText commStatusText(const CommStatusState &state);

// The six lamps RTS, DTR, CTS, DSR, DCD and RI. The outputs are the tap accessory's view of the
// monitored line in tap-accessory monitoring, else what channel 1 last set.
inline constexpr int lampCount = 6;
std::array<bool, lampCount> lampStates(int16_t lineStatusWord, bool kestroTapMonitoring, bool rts, bool dtr);

struct ClickLabelState
{
    bool monitoring = false;
    bool kestroTapMonitoring = false;
    bool expertNoDataForwarding = false;
    bool expertExternalProcessMode = false;
    QString kestroFirmwareVersion;
    int32_t contentFilter = 0;
    QString channelA;
    QString channelB;
    QString aliasA;
    QString aliasB;
    bool running = false;
    bool keyboardConsoleOn = false;
};

struct ClickLabels
{
    // An expert option is in force (the console label then stands after the expert label).
    bool expertOption = false;
    bool expertShown = false;
    QString expertCaption; // meaningful while shown
    QString filterCaption; // shown exactly when not empty
    bool consoleShown = false;
};
ClickLabels clickLabels(const ClickLabelState &state);

// The pending command of a click on the expert label with that caption.
QString expertLabelCommand(const QString &caption);

// Left edges (twips) of the three labels after the communication tab strip.
struct ClickLabelPositions
{
    double filterLeft = 0;
    double expertLeft = 0;
    double consoleLeft = 0;
};
ClickLabelPositions clickLabelPositions(
    double tabStripRight, bool filterShown, double filterWidth, bool expertOption, double expertWidth);

} // namespace StatusBarTexts
