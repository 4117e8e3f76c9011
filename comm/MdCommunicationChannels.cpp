// Opening and closing one channel for a run, with its queue number, modem-line watching and the
// initial RTS and DTR of a COM port.
#include "comm/MdCommunication.h"
#include "platform/HelpTopics.h"

#include "comm/TimeBase.h"
#include "platform/MessageBoxService.h"
#include "platform/QuotedExcerpt.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/InternalError.h"

namespace {

constexpr int32_t flowRtsCts = 2;
constexpr int32_t flowManual = 1;
// The handshake lines settle this long after RTS and DTR are applied, before they are read.
constexpr double manualLinesSettleMs = 100.0;
// The socket layer's "address already in use", which the box explains in a help topic.
constexpr int32_t addressInUseError = 10048;
constexpr int32_t addressInUseHelpTopic = HelpTopics::networkAddressInUse;

void checkChannelIndex(int32_t channelIndex, const char *routine)
{
    if (channelIndex != 0 && channelIndex != 1) {
        Common_Function::raiseInternalError(Common_Function::illegalValueError,
            QLatin1String(routine) + QStringLiteral(": Illegal channel no."),
            QStringLiteral("MdCommunication"));
    }
}

// Sets the status word's bits of the handshake lines that are on, so the lamps show them before
// any data arrive.
int16_t withHandshakeLines(int16_t statusWord, CommChannel &channel)
{
    bool cts = false;
    bool dsr = false;
    bool dcd = false;
    bool ri = false;
    channel.rs232_readHandshakeLines(cts, dsr, dcd, ri);
    int32_t word = statusWord;
    word |= (cts ? 0x200 : 0) | (dsr ? 0x400 : 0) | (dcd ? 0x800 : 0) | (ri ? 0x1000 : 0);
    return static_cast<int16_t>(word);
}

} // namespace

QString MdCommunication::configuredChannelName(int32_t channelIndex)
{
    const QString prepared = ChannelSettingsString::prepare(channelSettingsString(channelIndex));
    return ChannelSettingsString::channelName(prepared, ChannelSettingsString::kindOf(prepared));
}

bool MdCommunication::CommunicationPortInit(int32_t channelIndex, bool waitForProxy)
{
    checkChannelIndex(channelIndex, "CommunicationPortInit");
    const CommSettingsRecord &settings = ProgramSettings::commSettings;
    const bool monitoring = settings.CommType == 1;
    CommChannel *routed = routedChannel(channelIndex);
    if (routed == nullptr)
        return false;
    CommChannel &channel = *routed;

    channel.setQueueID(static_cast<int16_t>(monitoring ? channelIndex + 1 : 2));
    channel.setRs232_watchModemSignals(settings.CommFlowControl == flowManual && !monitoring);
    channel.setChannelSettings(channelSettingsString(channelIndex));
    const bool legal = channel.channelStatus() != ChannelStatus::IllegalSettings;
    bool ok = legal;
    if (ok && !waitForProxy) {
        channel.openChannel();
        ok = channel.channelStatus() == ChannelStatus::Open;
    }
    if (ok && channel.channelType() == ChannelType::Com) {
        if (settings.CommFlowControl == flowManual) {
            // The user's last manual choice holds across runs.
            bool rts = false;
            bool dtr = false;
            channel.rs232_getRTSDTR(rts, dtr);
            channel.rs232_setRTSDTR(rts, dtr);
            TimeBase::current().preciseWait(manualLinesSettleMs);
            statusWord = withHandshakeLines(statusWord, channel);
        } else if (settings.CommFlowControl != flowRtsCts) {
            channel.rs232_setRTSDTR(true, true);
        }
    }
    if (!ok) {
        // A refused settings text leaves the channel with its previous one: name the port that
        // the project asks for, not the one the channel held before.
        const QString name = legal ? channel.channelName() : configuredChannelName(channelIndex);
        startErrorText = QStringLiteral("The communication port ") + QuotedExcerpt::of(name)
            + QStringLiteral(" could not be opened. ") + channel.channelLastError();
        MessageBoxRequest box;
        box.text = startErrorText;
        box.icon = MsgBoxIcon::critical;
        if (channel.channelLastErrNum() == addressInUseError)
            box.helpTopic = addressInUseHelpTopic;
        MessageBoxService::current().show(box);
    }
    return ok;
}

void MdCommunication::CommunicationPortClose(int32_t channelIndex)
{
    checkChannelIndex(channelIndex, "CommunicationPortClose");
    // Channels report their own failures in their status; a close never fails the caller.
    if (CommChannel *channel = routedChannel(channelIndex))
        channel->closeChannel();
}
