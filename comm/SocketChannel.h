#pragma once

#include "comm/ClCommChannelKind.h"
#include "comm/DataSocket.h"
#include "comm/SocketChannelEnvironment.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

// What the TCP client, TCP server and UDP kinds of a channel share: the data socket and its
// events, the steps of a transmit, and the road of received bytes into the library's receive
// queue, where the data of every other kind arrive too. GUI thread; the handlers of the socket's
// events run while the idle pass processes events.
class SocketChannel : public ChannelKind
{
public:
    // The most bytes one receive record takes from a socket.
    static constexpr int receivePieceLimit = 4096;

    bool transmit(std::span<const SequenceElement> data) override;
    void fetchIncomingData() override;
    QString remoteHost() const override;

protected:
    SocketChannel(ChannelCore &core, const SocketChannelHost &host);

    // Sends bytes to the peer; called only while ready to transmit. TCP by default.
    virtual void send(const QByteArray &bytes);
    // The data received and not yet taken, one byte array per arrival (TCP: what waits, UDP: one
    // datagram each).
    virtual std::vector<QByteArray> takeReceived();
    // A transmit found the data socket closed; true when the kind handled it (a TCP client
    // reconnects), false to report the channel open and ready to try again.
    virtual bool transmitWhileClosed() { return false; }
    // The data socket met an error: it is closed and the error reported.
    virtual void onDataSocketError(int32_t number, const QString &description);
    // The peer closed the connection: the data socket is closed.
    virtual void onClosedByPeer();

    // Closes the data socket; the reconnect pacing counts from here.
    void closeDataSocket();
    double now() const;
    static QString connectableHost(const QString &host);

    ChannelCore &core;
    SocketChannelHost host;
    std::unique_ptr<DataSocket> data;
    // When the data socket last started connecting or was closed, in seconds of the environment.
    double lastConnectTime = 0;

private:
    void deliver(const QByteArray &bytes);
};

// One per socket kind; makeChannelKind chooses among them.
std::unique_ptr<ChannelKind> makeTcpClientKind(
    const TcpClientSettings &client, ChannelCore &core, const SocketChannelHost &host);
std::unique_ptr<ChannelKind> makeTcpServerKind(
    const ServerSettings &server, ChannelCore &core, const SocketChannelHost &host);
std::unique_ptr<ChannelKind> makeUdpKind(
    const UdpSettings &udp, ChannelCore &core, const SocketChannelHost &host);
