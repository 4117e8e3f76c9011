#include "comm/SocketChannel.h"

#include <cmath>

namespace {

// A TCP client connects again only when it has something to send, and at most this often.
constexpr double reconnectPauseSeconds = 2.0;

// A TCP client: open from the moment it starts connecting; ready once connected. After the peer
// closed or an error, it stays open and the next transmit attempt connects again.
class TcpClientKind final : public SocketChannel
{
public:
    TcpClientKind(const TcpClientSettings &client, ChannelCore &core, const SocketChannelHost &host)
        : SocketChannel(core, host)
        , client(client)
    {
    }

    bool open() override
    {
        connectToPeer();
        return true;
    }

    bool close() override
    {
        data->close();
        return true;
    }

    bool readyForTransmission() override { return data->state() == DataSocket::connected; }

protected:
    bool transmitWhileClosed() override
    {
        if (std::abs(now() - lastConnectTime) > reconnectPauseSeconds) {
            connectToPeer();
            core.status = ChannelStatus::Open;
        }
        return true;
    }

    void onClosedByPeer() override
    {
        closeDataSocket();
        core.fail(QStringLiteral("TCP/IP connection closed by the remote computer"), -1);
    }

private:
    void connectToPeer()
    {
        lastConnectTime = now();
        data->connectToHost(connectableHost(client.host), static_cast<quint16>(client.port));
    }

    TcpClientSettings client;
};

} // namespace

std::unique_ptr<ChannelKind> makeTcpClientKind(
    const TcpClientSettings &client, ChannelCore &core, const SocketChannelHost &host)
{
    return std::make_unique<TcpClientKind>(client, core, host);
}
