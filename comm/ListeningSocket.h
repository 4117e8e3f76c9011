#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

class QTcpServer;
class QTcpSocket;

// The listening socket of a TCP server channel over QTcpServer, with the state numbers and events
// the channel code was written against. It listens on every IPv4 interface, so that a peer's
// address reads as "10.0.0.7", never as an IPv4-mapped IPv6 address. GUI thread.
class ListeningSocket : public QObject
{
    Q_OBJECT

public:
    enum State : int32_t {
        closed = 0,
        listening = 2,
        failed = 9, // the socket stopped accepting; close() not called yet
    };

    explicit ListeningSocket(QObject *parent = nullptr);
    ~ListeningSocket() override;

    State state() const;
    // Throws SocketOperationError (10048 when the port is taken, 10013 when it is not allowed).
    void listen(quint16 port);
    // Stops listening; connections waiting to be accepted are closed.
    void close();

    // The next connection waiting to be accepted; null when none waits.
    std::unique_ptr<QTcpSocket> nextPendingConnection();

signals:
    // A peer connected; it waits to be taken with nextPendingConnection().
    void connectionRequest();
    // The socket stopped accepting connections.
    void errorRaised(int32_t number, const QString &description);

private:
    std::unique_ptr<QTcpServer> m_server;
    bool m_failed = false;
};
