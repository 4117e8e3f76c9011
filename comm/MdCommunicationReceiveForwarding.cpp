// Monitoring with forwarding: what arrives on one channel goes out on the other, so that the
// program sits in the line between two devices. Where both channels are served by library workers
// (COM ports, pipes, HID devices), the worker that receives forwards at once, before the receive
// queue, which may drop what the windows cannot keep up with; other channels' data are forwarded
// here, as the receive loop reads them.
#include "comm/MdCommunication.h"

#include "comm/ClCommChannelCore.h"
#include "comm/ClCommChannelKind.h"
#include "project/settings/ProgramSettings.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int32_t endRoute = -1;

} // namespace

// Taps only listen: nothing can be sent into them.
bool MdCommunication::forwardsInto(int32_t channelIndex) const
{
    const ChannelType type = channelIndex == 1 ? channel2Type() : channel1Type();
    return monitoringMode() && !ProgramSettings::expertNoDataForwarding && type != ChannelType::Tap
        && type != ChannelType::Wtp;
}

void MdCommunication::startLibraryForwarding()
{
    forwardedByLibrary = {};
    if (externalDriverAttached)
        return;
    const std::array<const ClCommChannel *, 2> channels { m_channel1.get(), m_channel2.get() };
    for (const int32_t source : { 0, 1 }) {
        const int32_t target = 1 - source;
        const int32_t port = channels[target]->libraryWorkerPort();
        if (!forwardsInto(target) || port == ChannelKind::noLibraryWorker
            || channels[source]->libraryWorkerPort() == ChannelKind::noLibraryWorker)
            continue;
        forwardedByLibrary[source]
            = rxQueueForward(channels[source]->queueID(), channels[target]->queueID(), port);
    }
}

void MdCommunication::endLibraryForwarding()
{
    const std::array<const ClCommChannel *, 2> channels { m_channel1.get(), m_channel2.get() };
    for (const int32_t source : { 0, 1 }) {
        if (std::exchange(forwardedByLibrary[source], false))
            rxQueueForward(channels[source]->queueID(), endRoute, endRoute);
    }
}

void MdCommunication::forwardRxData(const RxRecordRange &record)
{
    if ((record.queueNumber != 1 && record.queueNumber != 2) || forwardedByLibrary[record.direction])
        return;
    const int32_t target = record.direction == 0 ? 1 : 0;
    if (!forwardsInto(target))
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
