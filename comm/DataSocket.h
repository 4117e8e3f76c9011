#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QTcpSocket;
class QUdpSocket;

// The data socket of a socket channel: a TCP connection, made here or accepted by a listening
// socket, or a bound UDP socket. It keeps the state numbers and raises the events the channel code
// was written against, over Qt's sockets.
//
// Events are raised from Qt's event processing only, never inside a call to this object. Errors
// and the peer's close are raised from an event of their own, outside Qt's socket code: an error a
// call runs into (a refused connect on loopback, a failed write) thus comes after the caller's own
// status handling, and the handlers may close, reconnect or bind the socket again. The state tells
// of them at once. A peer's close is one event, closedByPeer, not an error. Closing drops
// everything pending and raises nothing. GUI thread.
class DataSocket : public QObject
{
    Q_OBJECT

public:
    enum State : int32_t {
        closed = 0,
        bound = 1, // UDP
        lookingUpHost = 4,
        connecting = 6,
        connected = 7,
        closing = 8, // the peer closed; close() not called yet
        failed = 9, // an error was met; close() not called yet
    };

    struct Datagram
    {
        QByteArray data;
        QHostAddress sender;
        quint16 senderPort = 0;
    };

    explicit DataSocket(QObject *parent = nullptr);
    ~DataSocket() override;

    State state() const;

    // TCP: starts connecting to host, a name or an address, and port; closed first when need be.
    void connectToHost(const QString &host, quint16 port);
    // TCP: serves a connection that a listening socket accepted, in place of the current one.
    void adopt(std::unique_ptr<QTcpSocket> accepted);
    // UDP: binds to localPort on every IPv4 interface, exclusively. Throws SocketOperationError
    // (10048 when the port is taken), and is closed then.
    void bindUdp(quint16 localPort);
    void close();

    // TCP: the bytes received and not yet taken.
    QByteArray readAll();
    // UDP: the next datagram received and not yet taken; nothing when none waits.
    std::optional<Datagram> nextDatagram();

    // TCP: writes bytes, as far as the connection takes them now; the rest follows from the event
    // loop.
    void send(const QByteArray &bytes);
    // UDP: sends bytes as one datagram.
    void sendTo(const QByteArray &bytes, const QHostAddress &address, quint16 port);

    // The peer of the last TCP connection, kept after it closed so that its end can be reported;
    // null before the first connection.
    QHostAddress peerAddress() const { return m_peerAddress; }
    quint16 peerPort() const { return m_peerPort; }

signals:
    void dataArrival();
    void closedByPeer();
    void errorRaised(int32_t number, const QString &description);

private:
    QTcpSocket &tcpSocket();
    QUdpSocket &udpSocket();
    void take(std::unique_ptr<QAbstractSocket> socket);
    void release();
    void onConnected();
    void onSocketError(QAbstractSocket::SocketError error);
    void onDisconnected();
    // Runs event from the event loop, unless the socket was closed in between.
    void raiseLater(std::function<void()> event);

    std::unique_ptr<QAbstractSocket> m_socket;
    QHostAddress m_peerAddress;
    quint16 m_peerPort = 0;
    bool m_failed = false;
    bool m_peerClosed = false;
    // Counts closes, so that an event held back for the event loop is dropped after a close.
    uint64_t m_generation = 0;
};
