#include "comm/ListeningSocket.h"
#include "comm/SocketChannel.h"
#include "comm/SocketErrors.h"

#include <QTcpSocket>

namespace {

// A TCP server or proxy: it listens from open to close and serves one peer at a time in its data
// socket; the channel stays open when a peer leaves.
class TcpServerKind final : public SocketChannel
{
public:
    TcpServerKind(const ServerSettings &server, ChannelCore &core, const SocketChannelHost &host)
        : SocketChannel(core, host)
        , server(server)
        , listener(std::make_unique<ListeningSocket>(host.owner))
    {
        listener->setObjectName(QStringLiteral("WinsockListen"));
        QObject::connect(listener.get(), &ListeningSocket::connectionRequest, listener.get(),
            [this] { onConnectionRequest(); });
        QObject::connect(listener.get(), &ListeningSocket::errorRaised, listener.get(),
            [this](int32_t number, const QString &description) { onListenError(number, description); });
    }

    bool open() override
    {
        listener->listen(static_cast<quint16>(server.port));
        data->close();
        return true;
    }

    bool close() override
    {
        listener->close();
        data->close();
        return true;
    }

    bool readyForTransmission() override { return data->state() == DataSocket::connected; }

private:
    // One peer at a time, and none while the program shuts down. A peer that is not served is
    // disconnected at once, so that it does not send into a connection nobody reads.
    void onConnectionRequest()
    {
        while (std::unique_ptr<QTcpSocket> peer = listener->nextPendingConnection()) {
            if (data->state() == DataSocket::closed && !host.environment->quitRequested())
                data->adopt(std::move(peer));
            else
                peer->abort();
        }
    }

    // A server that stopped listening says so: it would otherwise look open and never accept again.
    // The peer being served, if any, stays.
    void onListenError(int32_t number, const QString &description)
    {
        listener->close();
        core.fail(SocketErrors::eventErrorText(number, description)
                + QStringLiteral(" The server no longer accepts connections."),
            -1);
    }

    ServerSettings server;
    std::unique_ptr<ListeningSocket> listener;
};

} // namespace

std::unique_ptr<ChannelKind> makeTcpServerKind(
    const ServerSettings &server, ChannelCore &core, const SocketChannelHost &host)
{
    return std::make_unique<TcpServerKind>(server, core, host);
}
