// The supervision of a running communication: channel errors reported into the communication
// windows once each, and a PROXY paired with the channel on its other side.
#include "comm/MdCommunication.h"

#include "comm/CommDisplay.h"

#include <utility>

namespace {

const QString lineBreak = QStringLiteral("\r\n");

} // namespace

void MdCommunication::printReport(const QString &text)
{
    CommDisplay &display = CommDisplay::current();
    display.printMessage(lineBreak + lineBreak + display.formatTimeStamp(QDateTime(), -1)
            + QStringLiteral(" TESSALINE reports: ") + text,
        true);
    display.requireHeader();
}

void MdCommunication::superviseChannels()
{
    // Channel 2 stays closed in Send/Receive mode and has nothing to report there.
    for (const int32_t number : { 1, 2 }) {
        CommChannel *channel = channelByNumber(number);
        QString refused = std::exchange(refusedForwardError[static_cast<std::size_t>(number - 1)], QString());
        if (channel == nullptr)
            continue;
        const auto report = [&](const QString &error) {
            printReport(QStringLiteral("Error on channel ") + channel->channelName() + QLatin1Char(':')
                + lineBreak + error);
        };
        if (!refused.isEmpty())
            report(refused);
        if (channel->channelStatus() != ChannelStatus::Error)
            continue;
        // A refusal still standing is the one just reported.
        if (channel->channelLastError() != refused)
            report(channel->channelLastError());
        channel->clearChannelErrors();
    }
    if (proxyOnChannel1 || proxyOnChannel2)
        superviseProxy();
}

// The PROXY's peer opens the client side and closing either side ends the pair; a lost client
// drops the peer too, so that the next peer starts afresh.
void MdCommunication::superviseProxy()
{
    CommChannel *proxy = channelByNumber(proxyOnChannel2 ? 2 : 1);
    CommChannel *client = channelByNumber(proxyOnChannel2 ? 1 : 2);
    if (proxy == nullptr || client == nullptr)
        return;
    if (client->channelStatus() != ChannelStatus::Closed && !proxy->readyForTransmission()
        && proxyPairConnected) {
        printReport(QStringLiteral("Server connection closed by ") + proxy->server_remoteHost() + lineBreak
            + QStringLiteral("Closing client connection to ") + client->channelName());
        client->closeChannel();
    }
    if (client->channelStatus() == ChannelStatus::Closed && proxy->readyForTransmission()) {
        printReport(QStringLiteral("Connection accepted from ") + proxy->server_remoteHost() + lineBreak
            + QStringLiteral("Opening client connection to ") + client->channelName());
        client->openChannel();
    }
    if (proxy->readyForTransmission() && client->readyForTransmission() && !proxyPairConnected) {
        printReport(QStringLiteral("Client connected to ") + client->channelName());
        proxyPairConnected = true;
    }
    if (!client->readyForTransmission() && proxy->readyForTransmission() && proxyPairConnected) {
        printReport(QStringLiteral("Client connected closed by ") + client->channelName() + lineBreak
            + QStringLiteral("Closing server connection from ") + proxy->server_remoteHost() + lineBreak);
        client->closeChannel();
        client->openChannel();
        proxy->closeChannel();
        proxy->openChannel();
        proxyPairConnected = false;
        return;
    }
    if (!proxy->readyForTransmission() && proxyPairConnected)
        proxyPairConnected = false;
}
