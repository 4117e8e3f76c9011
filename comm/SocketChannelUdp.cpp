#include "comm/SocketChannel.h"
#include "comm/SocketErrors.h"

#include <QHostInfo>

namespace {

// A UDP peer. With a configured remote host it sends every datagram there and takes datagrams
// from that host only: others would reach matching and could trigger answers. Without one it
// listens on its local port and answers whoever sent the last datagram.
class UdpKind final : public SocketChannel
{
public:
    UdpKind(const UdpSettings &udp, ChannelCore &core, const SocketChannelHost &host)
        : SocketChannel(core, host)
        , udp(udp)
    {
    }

    bool open() override
    {
        data->bindUdp(static_cast<quint16>(udp.localPort));
        resolveConfiguredPeer();
        return true;
    }

    bool close() override
    {
        data->close();
        return true;
    }

    bool readyForTransmission() override
    {
        return data->state() == DataSocket::bound
            && !(hasConfiguredPeer() ? configuredPeer : sender).isNull();
    }

    QString remoteHost() const override
    {
        if (sender.isNull())
            return QString();
        return sender.toString() + QLatin1Char(':') + QString::number(senderPort);
    }

protected:
    void send(const QByteArray &bytes) override
    {
        if (hasConfiguredPeer())
            data->sendTo(bytes, configuredPeer, static_cast<quint16>(udp.remotePort));
        else
            data->sendTo(bytes, sender, senderPort);
    }

    std::vector<QByteArray> takeReceived() override
    {
        std::vector<QByteArray> taken;
        while (std::optional<DataSocket::Datagram> datagram = data->nextDatagram()) {
            if (hasConfiguredPeer()) {
                if (!datagram->sender.isEqual(configuredPeer, QHostAddress::ConvertV4MappedToIPv4))
                    continue;
            } else {
                sender = datagram->sender;
                senderPort = datagram->senderPort;
            }
            if (!datagram->data.isEmpty())
                taken.push_back(std::move(datagram->data));
        }
        return taken;
    }

    // A UDP socket has no connection to lose: after the error is reported the channel goes on
    // with its port bound again. When the port cannot be bound again the channel is closed, so
    // that it does not report Open while nothing can arrive.
    void onDataSocketError(int32_t number, const QString &description) override
    {
        SocketChannel::onDataSocketError(number, description);
        sender = QHostAddress();
        try {
            data->bindUdp(static_cast<quint16>(udp.localPort));
        } catch (const SocketOperationError &refused) {
            core.isOpen = false;
            core.fail(core.lastErrorText + QStringLiteral(" The UDP port could not be bound again (")
                    + refused.description() + QStringLiteral("); the channel is closed."),
                -1);
        }
    }

private:
    bool hasConfiguredPeer() const { return !udp.remoteHost.isEmpty(); }

    void resolveConfiguredPeer()
    {
        if (!hasConfiguredPeer())
            return;
        const QString name = connectableHost(udp.remoteHost);
        if (configuredPeer.setAddress(name))
            return;
        QHostInfo::lookupHost(name, data.get(), [this](const QHostInfo &info) {
            for (const QHostAddress &address : info.addresses()) {
                if (address.protocol() == QAbstractSocket::IPv4Protocol) {
                    configuredPeer = address;
                    return;
                }
            }
            core.fail(SocketErrors::eventErrorText(
                          SocketErrors::numberOf(QAbstractSocket::HostNotFoundError), info.errorString()),
                -1);
        });
    }

    UdpSettings udp;
    // The configured remote host once its address is known.
    QHostAddress configuredPeer;
    // The sender of the last datagram taken, for a peer without a configured host.
    QHostAddress sender;
    quint16 senderPort = 0;
};

} // namespace

std::unique_ptr<ChannelKind> makeUdpKind(
    const UdpSettings &udp, ChannelCore &core, const SocketChannelHost &host)
{
    return std::make_unique<UdpKind>(udp, core, host);
}
