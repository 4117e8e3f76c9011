// Starting and stopping communication: the per-run state, the choice of the driver, the channels
// opened in their order and settled, and the way back.
#include "comm/MdCommunication.h"
#include "platform/HelpTopics.h"

#include "binding/modDLLSupport.h"
#include "comm/CommDisplay.h"
#include "comm/MdMain.h"
#include "comm/ProcessPriority.h"
#include "comm/TimeBase.h"
#include "platform/BusyPointer.h"
#include "platform/MessageBoxService.h"
#include "platform/ProgramInfo.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/Common_Function.h"
#include "sequence/MainWindowServices.h"

namespace {

const QString driverBoxTitle = QStringLiteral("Expert Options: High Priority Mode");
constexpr int32_t driverHelpTopic = HelpTopics::expertOptions;
constexpr int32_t driverPriorityRunning = 3;
constexpr int32_t driverPriorityStopped = 0;
// Names longer than this are cut to two less and "..".
constexpr qsizetype maxDisplayNameLength = 40;
// What the channels need after opening before their first data count.
constexpr double tapSettleMs = 100.0;
constexpr double comSettleMs = 25.0;
constexpr double accessorySettleMs = 50.0;
// The transmitter's drain at a stop: its bound and the interval of the look.
constexpr double transmitterDrainSeconds = 0.1;
constexpr double transmitterPollMs = 2.0;

QString displayName(const QString &alias, const QString &channelName, const char *sendReceiveName)
{
    QString name = alias;
    if (name.isEmpty())
        name = MdCommunication::monitoringMode() ? channelName : QLatin1String(sendReceiveName);
    if (name.size() > maxDisplayNameLength)
        name = name.left(maxDisplayNameLength - 2) + QLatin1String("..");
    return name;
}

QString headerOf(const QString &name, qsizetype width)
{
    return QString(width - name.size(), QLatin1Char(' ')) + QLatin1Char('[') + name + QLatin1String("] - ");
}

// Monitoring with a PROXY on one side: the other side waits for the PROXY's peer, unless it is a
// server itself.
bool proxyPairedWith(const ClCommChannel &proxySide, const ClCommChannel &otherSide)
{
    return proxySide.channelName().startsWith(QLatin1String("PROXY"))
        && otherSide.channelType() != ChannelType::TcpServer;
}

} // namespace

void MdCommunication::startCommunication()
{
    if (commStopped != 0) {
        BusyPointer busy;
        MainWindowServices::current().closeFindDialog();
        CommDisplay::current().resetLineBuffers();
        prepareSendSequences();
        prepareReceiveSequences();
        resetRunState();
        // From the text the project asks for: the channel object may still hold an older one.
        bitTime = bitTimeOf(channelSettingsString(0));
        computeDisplayNames();
        const bool monitoring = monitoringMode();
        packetModeChannel1 = m_channel1->channelDataMode() == 1;
        packetModeChannel2 = (monitoring ? m_channel2 : m_channel1)->channelDataMode() == 1;
        chooseProxyRoles();

        bool ok = chooseDriver() && openConfiguredChannels();
        if (externalDriverAttached) {
            if (ok) {
                externalDriver->setPriorityLevel(driverPriorityRunning);
                ProcessPriority::raise();
            } else {
                detachExternalDriver();
            }
        }
        if (ok) {
            settleChannels();
            // What the settling dropped is no overflow.
            rxQueueDropped();
            startLibraryForwarding();
            commStopped = 0;
            if (!monitoring && userControlMode == 1)
                keyboardConsoleOn = keyboardConsoleSaved;
        }
    }
    MdMain::current().refreshStatusDisplay();
}

void MdCommunication::resetRunState()
{
    statusWord = 0;
    pendingCommentText.clear();
    snapshotTriggered = false;
    forceHeader = false;
    snapshotPending = false;
    proxyPairConnected = false;
    // The first element counts as a change of direction.
    lastMatchDirection = -1;
    kestroFirmwareVersion.clear();
    kestroScanResult1.clear();
    kestroScanResult2.clear();
    sendQueue.reset();
    pendingDelayStart = noPendingDelay;
    parityRestorePending = false;
    refusedForwardError = {};
    lostByDirection = {};
    rxOverflow = {};
}

int64_t MdCommunication::bitTimeOf(const QString &settingsText)
{
    const QString settings = ChannelSettingsString::prepare(settingsText);
    if (ChannelSettingsString::kindOf(settings) != ChannelType::Com)
        return 0;
    const QString baudField
        = Common_Function::getColonField(settings, 1, false).section(QLatin1Char(','), 0, 0);
    bool isNumber = false;
    const int32_t baud = baudField.trimmed().toInt(&isNumber);
    if (!isNumber || baud <= 0)
        return 0;
    return static_cast<int64_t>(ProgramSettings::roundHalfEven(10000000.0 / baud));
}

void MdCommunication::computeDisplayNames()
{
    const CommSettingsRecord &settings = ProgramSettings::commSettings;
    channelDisplayName1 = displayName(settings.ChannelAliasA, m_channel1->channelName(), "TX");
    channelDisplayName2 = displayName(settings.ChannelAliasB, m_channel2->channelName(), "RX");
    const qsizetype width = std::max(channelDisplayName1.size(), channelDisplayName2.size());
    channelHeader1 = headerOf(channelDisplayName1, width);
    channelHeader2 = headerOf(channelDisplayName2, width);
    CommDisplay::current().startHeaders(channelHeader1, channelHeader2);
}

void MdCommunication::chooseProxyRoles()
{
    const bool monitoring = monitoringMode();
    proxyOnChannel1 = monitoring && proxyPairedWith(*m_channel1, *m_channel2);
    proxyOnChannel2 = monitoring && proxyPairedWith(*m_channel2, *m_channel1);
}

bool MdCommunication::chooseDriver()
{
    bool &externalMode = ProgramSettings::expertExternalProcessMode;
    if (externalMode && isKestroTapMonitoring()) {
        MessageBoxRequest question;
        question.text
            = QStringLiteral("You cannot use external process / high priority mode for Tap Kestro / "
                             "Wendel-Tap devices. Switch Communication Driver Mode back to 'internal' "
                             "and continue? ");
        question.buttons = MsgBoxButtons::okCancel;
        question.icon = MsgBoxIcon::exclamation;
        question.defaultButton = 1;
        question.title = driverBoxTitle;
        question.helpTopic = driverHelpTopic;
        if (MessageBoxService::current().show(question) != MsgBoxResult::ok)
            return false;
        externalMode = false;
    }
    if (!externalMode) {
        try {
            modDLLSupport::libInitHiresTime(0);
        } catch (const modDLLSupport::CoreLibraryError &) {
            // The start-up check has made sure the library is there; without it the stamps
            // keep the system's time.
        }
        return true;
    }
    if (attachExternalDriver()) {
        externalChannel1->setChannelSettings(m_channel1->channelSettings());
        externalChannel2->setChannelSettings(m_channel2->channelSettings());
        return true;
    }
    startErrorText
        = QStringLiteral("Could not start external high priority process. Please contact our support (")
        + QString::fromUtf8(ProgramInfo::supportMailAddress)
        + QStringLiteral("), or change Communication Driver Mode back to 'internal'");
    MessageBoxRequest box;
    box.text = startErrorText;
    box.icon = MsgBoxIcon::critical;
    box.title = driverBoxTitle;
    box.helpTopic = driverHelpTopic;
    MessageBoxService::current().show(box);
    return false;
}

// Channel 1 first; in Monitoring mode channel 2 after it, and channel 1 closed again when channel
// 2 fails. The side that waits for its PROXY's peer gets its settings but stays closed.
bool MdCommunication::openConfiguredChannels()
{
    if (!monitoringMode())
        return CommunicationPortInit(0, false);
    if (!CommunicationPortInit(0, proxyOnChannel2))
        return false;
    if (CommunicationPortInit(1, proxyOnChannel1))
        return true;
    CommunicationPortClose(0);
    return false;
}

// Taps and COM ports deliver what the line held before the open: it is dropped once they
// settled. The types are those of the program's own two objects, the closed one included.
void MdCommunication::settleChannels()
{
    const ChannelType type1 = m_channel1->channelType();
    const ChannelType type2 = m_channel2->channelType();
    TimeBase &clock = TimeBase::current();
    if (type1 == ChannelType::Tap || type2 == ChannelType::Tap) {
        clock.preciseWait(tapSettleMs);
        rxQueueErase();
    } else if (type1 == ChannelType::Com || type2 == ChannelType::Com) {
        clock.preciseWait(comSettleMs);
        rxQueueErase();
    } else if (isKestroTapMonitoring()) {
        clock.preciseWait(accessorySettleMs);
    }
}

void MdCommunication::stopCommunication()
{
    if (commStopped != 0)
        return;
    BusyPointer busy;
    // What was sent last may still wait in the line buffers for the next receive pass.
    CommDisplay::current().flushLineBuffers(true);
    const bool quitting = MdMain::current().quitRequested;
    if (externalDriverAttached) {
        externalDriver->setPriorityLevel(driverPriorityStopped);
        ProcessPriority::restore();
    }
    endRxOverflow();
    if (monitoringMode()) {
        endLibraryForwarding();
        CommunicationPortClose(0);
        CommunicationPortClose(1);
    } else {
        if (!quitting)
            waitForTransmitter();
        CommunicationPortClose(0);
    }
    commStopped = 1;
    rxQueueErase();
    detachExternalDriver();
    snapshotArmed = false;
    keyboardConsoleSaved = keyboardConsoleOn;
    keyboardConsoleOn = false;
    if (!quitting) {
        MainWindowServices::current().resetRepeatSend();
        MainWindowServices::current().setMainScreenDisplayStatus();
    }
}

void MdCommunication::stopWhenSnapshotFull()
{
    if (CommDisplay::current().snapshotFull())
        stopCommunication();
}

// Lets channel 1's transmitter drain for a bounded time; it handles no events meanwhile.
void MdCommunication::waitForTransmitter()
{
    TimeBase &clock = TimeBase::current();
    double start = clock.secondsOfDay();
    while (!transmitBufferEmpty()) {
        const double now = clock.secondsOfDay();
        if (now < start - 1.0)
            start -= 86400.0; // midnight passed
        if (now - start >= transmitterDrainSeconds)
            return;
        clock.preciseWait(transmitterPollMs);
    }
}
