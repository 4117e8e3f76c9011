/*
 * Holds the state behind the project settings dialog: load fills the controls from the program's
 * settings, the handlers check and tidy single fields, and ok checks everything again before it
 * stores anything in the program's settings. Edits live in the controls and in a working copy of
 * the settings, so leaving without a successful ok changes nothing there. Two scratch channels
 * interpret the port texts, and updateControlStates derives the enabling flags from them, the mode
 * and the speed text. It therefore has to run after a change to any of these.
 */
#include "project/ProjectSettingsModel.h"

#include "comm/MdCommunication.h"
#include "comm/modFTDISupport.h"
#include "platform/BusyPointer.h"
#include "platform/MessageBoxService.h"
#include "project/CommSettings.h"
#include "project/ProjectSettingsChecks.h"
#include "sequence/Common_Function.h"
#include "sequence/MainWindowServices.h"

using namespace ProjectSettingsChecks;

namespace {

const QString dialogTitle = QStringLiteral("Project Settings");
const QString customRate = QStringLiteral("Custom Rate");
// Has to stay the text that checkBaudRate gives for no rate, because updateControlStates compares
// the speed field with it to set baudIsNone.
const QString noRate = QStringLiteral("None");

// Both ends are included. With first = 0 a row number equals the setting's value, which load and
// storeIntoWorkingSettings rely on for parity, stop bits and signal level.
QStringList names(QString (*name)(int32_t), int32_t first, int32_t last)
{
    QStringList entries;
    for (int32_t index = first; index <= last; ++index)
        entries.append(name(index));
    return entries;
}

bool isAccessory(const ClCommChannel &channel)
{
    return channel.channelType() == ChannelType::Wtp;
}

bool isTapOrAccessory(const ClCommChannel &channel)
{
    return channel.channelType() == ChannelType::Tap || isAccessory(channel);
}

} // namespace

const QStringList &ProjectSettingsModel::parityEntries()
{
    static const QStringList entries = names(&MdCommunication::parityName, 0, 4);
    return entries;
}

const QStringList &ProjectSettingsModel::dataBitsEntries()
{
    // Begins at index 1, so row 0 stands for value 1; load subtracts this one and
    // storeIntoWorkingSettings adds it again.
    static const QStringList entries = names(&MdCommunication::dataBitsName, 1, 4);
    return entries;
}

const QStringList &ProjectSettingsModel::stopBitsEntries()
{
    static const QStringList entries = names(&MdCommunication::stopBitsName, 0, 2);
    return entries;
}

const QStringList &ProjectSettingsModel::signalLevelEntries()
{
    static const QStringList entries = names(&MdCommunication::signalLevelName, 0, 2);
    return entries;
}

const QStringList &ProjectSettingsModel::baudRateEntries()
{
    // The speed is handled by its text and not by its row, so the two extra entries after the
    // rates need no value of their own.
    static const QStringList entries
        = names(&MdCommunication::baudRateName, 0, 14) + QStringList { customRate, noRate };
    return entries;
}

const QStringList &ProjectSettingsModel::parityErrorCharEntries()
{
    // Only suggestions, in the form the check itself produces: "(ignore)", "35 ('#')", "42 ('*')",
    // "63 ('?')" and "248". Other codes can be typed.
    static const QStringList entries = { parityErrorCharText(0), parityErrorCharText(35),
        parityErrorCharText(42), parityErrorCharText(63), parityErrorCharText(248) };
    return entries;
}

ProjectSettingsModel::ProjectSettingsModel(ProjectSettingsPortLists::Sources sources)
    : m_sources(std::move(sources))
{
}

ProjectSettingsModel::~ProjectSettingsModel() = default;

void ProjectSettingsModel::load()
{
    BusyPointer busy;
    m_working = ProgramSettings::commSettings;
    selectMode(m_working.CommType != 0 ? 1 : 0);
    // selectMode has just built the lists from the remembered port signature; this looks at the
    // ports anew and rebuilds only if something changed.
    refreshPortLists();
    controls.channel1 = m_working.CommChannelA;
    controls.channel2 = m_working.CommChannelB;
    // Set directly and not through checkChannelField, so a stored port that is not valid brings no
    // message at this point and its text stays visible as stored.
    m_scratch1.setChannelSettings(controls.channel1);
    m_scratch2.setChannelSettings(controls.channel2);
    controls.commSpeed = m_working.CommSpeed == 0 ? noRate : MdCommunication::longToText(m_working.CommSpeed);
    controls.parity = m_working.CommParity;
    controls.parityErrorChar = parityErrorCharText(m_working.CommParErrChar);
    controls.dataBits = m_working.CommDataBits - 1;
    controls.stopBits = m_working.CommStopBits;
    controls.signalLevel = m_working.WendelTapSignalingLevel;
    controls.alias1 = m_working.ChannelAliasA;
    controls.alias2 = m_working.ChannelAliasB;
    const int32_t flow = m_working.CommFlowControl;
    // Values outside 0 to 3 and 6 have no choice in the dialog and become -1, no selection. A
    // stored 5 thus survives an ok, unless updateControlStates sets the flow control to 0.
    controls.flowControl = (flow >= 0 && flow <= 3) || flow == 6 ? flow : -1;
    controls.contentFilter = ProgramSettings::commDisplayMode;
    // Comes last because it runs updateControlStates, which needs the channels and the speed in
    // place and may reset the flow control loaded above.
    selectTab(communicationTab);
}

void ProjectSettingsModel::selectMode(int32_t mode)
{
    controls.commType = mode;
    rebuildPortLists();
    checkChannelField(1);
    // The second field is hidden in Send/Receive mode: no message about it then.
    if (monitoring())
        checkChannelField(2);
    // A refused channel field returns without updating the flags, so they are brought up to date
    // here for the new mode in any case.
    updateControlStates();
}

void ProjectSettingsModel::selectTab(int32_t tab)
{
    // A tab number out of range keeps the present tab.
    if (tab >= 0 && tab < tabCount)
        controls.tab = tab;
    updateControlStates();
}

void ProjectSettingsModel::selectNextTab(bool backwards)
{
    // Going back adds tabCount - 1 instead of subtracting 1, so the remainder is never taken of a
    // negative number: with three tabs, tab 0 leads to (0 + 2) % 3 = 2.
    selectTab((controls.tab + (backwards ? tabCount - 1 : 1)) % tabCount);
}

bool ProjectSettingsModel::checkChannelField(int channel)
{
    ClCommChannel &scratch = channel == 1 ? m_scratch1 : m_scratch2;
    QString &text = channel == 1 ? controls.channel1 : controls.channel2;
    scratch.setChannelSettings(stripPortDescription(text));
    // A text the channel class refused leaves the channel as it was: that must not pass as the
    // previous port, so its error counts even when the previous port was a device port.
    const QString error = scratch.channelLastError();
    if (error.isEmpty() && scratch.isDevicePort()) {
        // On success the field takes the channel's own form of the port, without the list
        // description. A refused text is left as typed for the user to correct.
        text = Common_Function::getColonField(scratch.channelSettings(), 0, true);
        updateControlStates();
        return true;
    }
    return failMessage(error.isEmpty()
            ? QStringLiteral("Illegal communication port. Valid ports are COM1 to COM256.")
            : error);
}

bool ProjectSettingsModel::checkCommSpeed()
{
    const BaudRateCheck check = checkBaudRate(controls.commSpeed);
    // The replacement goes into the field even on refusal: "0.5" shows the message and leaves "1",
    // which passes the next check.
    controls.commSpeed = check.text;
    updateControlStates();
    return check.accepted || failMessage(illegalValueMessage);
}

bool ProjectSettingsModel::checkParityErrorChar()
{
    const ParityErrorCharCheck check
        = ProjectSettingsChecks::checkParityErrorChar(controls.parityErrorChar, m_working.CommParErrChar);
    controls.parityErrorChar = check.text;
    // The working copy is written at once, which is why storeIntoWorkingSettings leaves this value
    // out. It also serves as the fallback for the next text that is no number.
    m_working.CommParErrChar = check.value;
    return check.accepted || failMessage(illegalValueMessage);
}

void ProjectSettingsModel::aliasLeft(int channel)
{
    QString &alias = channel == 1 ? controls.alias1 : controls.alias2;
    alias = Common_Function::trimBlanks(alias);
    updateControlStates();
}

void ProjectSettingsModel::channelPicked(int channel)
{
    QString &picked = channel == 1 ? controls.channel1 : controls.channel2;
    QString &other = channel == 1 ? controls.channel2 : controls.channel1;
    // The lists are passed as own and other, seen from the picked field. The result may replace
    // the text of either field, so both are checked afterwards, the second only when monitoring.
    const ProjectSettingsPortLists::Pick pick
        = ProjectSettingsPortLists::pick(picked, channel == 1 ? controls.channel1List : controls.channel2List,
            channel == 1 ? controls.channel2List : controls.channel1List);
    if (pick.pickedText)
        picked = *pick.pickedText;
    if (pick.otherText)
        other = *pick.otherText;
    checkChannelField(1);
    if (monitoring())
        checkChannelField(2);
}

void ProjectSettingsModel::commSpeedPicked()
{
    // This entry is an invitation to type, not a rate: the field is emptied and stays unchecked
    // until checkCommSpeed runs.
    if (controls.commSpeed == customRate)
        controls.commSpeed.clear();
    updateControlStates();
}

bool ProjectSettingsModel::refreshPortLists()
{
    m_sources.scanTaps();
    const QString signature = m_sources.listAllPorts();
    // The tap counts are compared beside the signature, so a change in any of the three rebuilds
    // the lists. They are read after the scan above.
    if (signature == m_portSignature && modFTDISupport::tapCount == m_tapCount
        && modFTDISupport::wtpPortCount == m_wtpPortCount)
        return false;
    m_portSignature = signature;
    m_tapCount = modFTDISupport::tapCount;
    m_wtpPortCount = modFTDISupport::wtpPortCount;
    rebuildPortLists();
    return true;
}

void ProjectSettingsModel::rebuildPortLists()
{
    // Works from the remembered signature, so a mode switch gets its lists without another look at
    // the ports.
    const ProjectSettingsPortLists::Lists lists = ProjectSettingsPortLists::build(
        m_portSignature, monitoring(), ProjectSettingsPortLists::Taps::scanned());
    controls.channel1List = lists.channel1;
    controls.channel2List = lists.channel2;
}

void ProjectSettingsModel::updateControlStates()
{
    const bool bothChannels = monitoring();
    Flags &f = m_flags;
    f.wtpInvolved = isAccessory(m_scratch1) || (bothChannels && isAccessory(m_scratch2));
    // WTP takes precedence: with one WTP and one TAP channel only wtpInvolved is set. The second
    // channel counts only while monitoring.
    f.tapInvolved = !f.wtpInvolved
        && (m_scratch1.channelType() == ChannelType::Tap
            || (bothChannels && m_scratch2.channelType() == ChannelType::Tap));
    f.comPortSettingsApplicable = m_scratch1.isDevicePort() || (bothChannels && m_scratch2.isDevicePort());
    f.baudIsNone = controls.commSpeed == noRate;
    f.linePropertiesEnabled = f.comPortSettingsApplicable && !f.baudIsNone;
    // This overwrites the selection and does not bring it back: picking "None" and then 9600 again
    // leaves the flow control at 0.
    if (!f.linePropertiesEnabled)
        controls.flowControl = 0;
    f.flowControlEnabled = !bothChannels && f.linePropertiesEnabled;
}

bool ProjectSettingsModel::failMessage(const QString &text) const
{
    // The hook is optional and runs before the box appears. The result is always false, so callers
    // can return the message call directly as their own failure.
    if (beforeMessage)
        beforeMessage();
    MessageBoxService::current().show(
        { text, MsgBoxButtons::okOnly, MsgBoxIcon::exclamation, 0, dialogTitle });
    return false;
}

bool ProjectSettingsModel::confirmed(const QString &question) const
{
    if (beforeMessage)
        beforeMessage();
    // Any answer other than OK counts as a refusal.
    return MessageBoxService::current().show(
               { question, MsgBoxButtons::okCancel, MsgBoxIcon::exclamation, 1, dialogTitle })
        == MsgBoxResult::ok;
}

ProjectSettingsModel::OkResult ProjectSettingsModel::ok()
{
    OkResult result;
    // Records where the user has to go and switches the model to that tab; it does not end ok by
    // itself.
    const auto fail = [&](int32_t tab, Focus focus) {
        result.tab = tab;
        result.focus = focus;
        selectTab(tab);
    };
    // Every field as leaving it would check it, so that a text never left (or refused while the
    // focus could not stay, as after a mode switch) is not stored unchecked.
    if (!checkChannelField(1)) {
        fail(communicationTab, Focus::channel1);
        return result;
    }
    if (monitoring() && !checkChannelField(2)) {
        fail(communicationTab, Focus::channel2);
        return result;
    }
    if (!checkCommSpeed()) {
        fail(communicationTab, Focus::commSpeed);
        return result;
    }
    if (!checkParityErrorChar()) {
        fail(communicationTab, Focus::parityErrorChar);
        return result;
    }
    aliasLeft(1);
    aliasLeft(2);

    // From here on the checks compare fields with each other. A failure is remembered in this
    // variable and the function returns further below.
    bool ok = true;
    if (monitoring()) {
        if (isAccessory(m_scratch1) != isAccessory(m_scratch2)) {
            ok = failMessage(QStringLiteral("You need to use a WTP (Tap Kestro / Wendel-Tap) port for BOTH "
                                            "monitoring directions. Please correct."));
            // The focus goes to the channel that is not WTP, as that is the one to change.
            fail(communicationTab, isAccessory(m_scratch1) ? Focus::channel2 : Focus::channel1);
        } else if (controls.channel1.trimmed().toUpper() == controls.channel2.trimmed().toUpper()) {
            ok = failMessage(QStringLiteral(
                "You cannot use the same communication port for channel 1 and channel 2. Please correct."));
            fail(communicationTab, Focus::channel2);
        }
    } else if (isTapOrAccessory(m_scratch1)) {
        ok = failMessage(
            QStringLiteral("The TAP ports are for Monitoring Mode only. For Send/Receive, use a COM port."));
        fail(communicationTab, Focus::channel1);
    }
    // Tested even after a failure above: a TAP port in Send/Receive mode with the rate "None"
    // brings both messages, and the focus ends on the speed.
    if (m_flags.baudIsNone && m_flags.tapInvolved) {
        ok = failMessage(QStringLiteral("For a TAP port you always need to specify serial communication "
                                        "parameters (baud rate, ...). Please correct."));
        fail(communicationTab, Focus::commSpeed);
    }
    // The conversion cannot fail, since checkCommSpeed has left either "None" or a whole number of
    // at most eight digits.
    const int32_t rate = m_flags.baudIsNone ? 0 : controls.commSpeed.toInt();
    // Questions are asked only once no error stands, and a rate is questioned only if it will be
    // used. Declining this one also skips the next.
    if (ok && m_flags.linePropertiesEnabled && !isStandardBaudRate(rate)
        && !confirmed(unusualRateQuestion(rate))) {
        ok = false;
        fail(communicationTab, Focus::commSpeed);
    }
    if (ok && m_flags.flowControlEnabled && controls.flowControl == 6
        && !confirmed(QStringLiteral("You are using Flow Control: RS485 Transceiver Control. ")
            + QStringLiteral(
                "This option can cause problems with many USB-to-Serial or Virtual COM devices. ")
            + QStringLiteral("Are you sure you want to apply the new settings?"))) {
        ok = false;
        fail(flowControlTab, Focus::flowControlRs485);
    }
    if (!ok)
        return result;

    // Nothing in the program's settings has changed up to here. Validation has to follow the
    // assignment to commSettings, and saving has to follow validation, so that the values saved
    // are the validated ones.
    storeIntoWorkingSettings(rate);
    if (controls.contentFilter >= 0)
        ProgramSettings::commDisplayMode = controls.contentFilter;
    ProgramSettings::commSettings = m_working;
    ProgramSettings::validateCommSettings();
    MainWindowServices::current().EnableSave();
    ProgramSettings::saveCommSettings();
    result.applied = true;
    return result;
}

// A list without a selection leaves its field as it was; the data bits follow their list, so
// that a project's 4 data bits, which the list does not offer, become 5 as validation makes them.
void ProjectSettingsModel::storeIntoWorkingSettings(int32_t rate)
{
    CommSettingsRecord &w = m_working;
    w.CommType = monitoring() ? 1 : 0;
    w.CommChannelA = controls.channel1;
    w.CommChannelB = controls.channel2;
    // A rate of 0 stands for "None", and load turns it back into that text.
    w.CommSpeed = rate;
    if (controls.parity >= 0)
        w.CommParity = controls.parity;
    w.CommDataBits = controls.dataBits + 1;
    if (controls.stopBits >= 0)
        w.CommStopBits = controls.stopBits;
    // Zero is stored as well, so a flow control reset by updateControlStates replaces the earlier
    // one; only -1 keeps it.
    if (controls.flowControl >= 0)
        w.CommFlowControl = controls.flowControl;
    if (controls.signalLevel >= 0)
        w.WendelTapSignalingLevel = controls.signalLevel;
    w.ChannelAliasA = controls.alias1;
    w.ChannelAliasB = controls.alias2;
}
