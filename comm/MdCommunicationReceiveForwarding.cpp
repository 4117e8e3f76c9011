// Monitoring with forwarding: what arrives on one channel goes out on the other, so that the
// program sits in the line between two devices.
#include "comm/MdCommunication.h"

#include "comm/ClCommChannelCore.h"
#include "project/settings/ProgramSettings.h"

#include <algorithm>

void MdCommunication::forwardRxData(const RxRecordRange &record)
{
    if (!monitoringMode() || ProgramSettings::expertNoDataForwarding
        || (record.queueNumber != 1 && record.queueNumber != 2))
        return;
    // Taps only listen: nothing can be sent into them.
    const int32_t target = record.direction == 0 ? 1 : 0;
    const ChannelType targetType = target == 1 ? channel2Type() : channel1Type();
    if (targetType == ChannelType::Tap || targetType == ChannelType::Wtp)
        return;
    if (!forwardRxDataTo(target, record)) {
        keepRefusedForward(target);
        return;
    }
    if (channel1Type() == ChannelType::Com && channel2Type() == ChannelType::Com) {
        if (target == 1)
            clearChannel2Errors();
        else
            clearChannel1Errors();
    }
}

// The refused data are lost: the next record's forward, when the queue has room again, would
// clear the channel's error before the supervision saw it.
void MdCommunication::keepRefusedForward(int32_t channelIndex)
{
    QString &kept = refusedForwardError[static_cast<std::size_t>(channelIndex)];
    const CommChannel *channel = routedChannel(channelIndex);
    if (kept.isEmpty() && channel != nullptr && channel->channelStatus() == ChannelStatus::Error)
        kept = channel->channelLastError();
}

// A record holds up to twice what one transmission takes: it goes in pieces, in order, and
// nothing after a refused piece.
bool MdCommunication::forwardRxDataTo(int32_t channelIndex, const RxRecordRange &record)
{
    for (int32_t from = rxRecordHeaderWords; from <= record.last; from += ChannelCore::transmitLimit) {
        const int32_t to = std::min(record.last, from + ChannelCore::transmitLimit - 1);
        if (!transmitData(channelIndex, rxRecordBuffer, from, to))
            return false;
    }
    return true;
}
