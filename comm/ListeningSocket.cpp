/*
 * Turns a QTcpServer's signals and errors into the channel code's states, signals and exceptions,
 * with an accept error held in m_failed until close() clears it.
 */
#include "comm/ListeningSocket.h"

#include "comm/SocketErrors.h"

#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>

ListeningSocket::ListeningSocket(QObject *parent)
    : QObject(parent)
    , m_server(std::make_unique<QTcpServer>(this))
{
    m_server->setProxy(QNetworkProxy::NoProxy);
    connect(m_server.get(), &QTcpServer::newConnection, this, &ListeningSocket::connectionRequest);
    connect(m_server.get(), &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError error) {
        // Set before the signal goes out, so that a slot asking state() already reads failed.
        m_failed = true;
        emit errorRaised(SocketErrors::numberOf(error), m_server->errorString());
    });
}

ListeningSocket::~ListeningSocket()
{
    m_server->disconnect(this);
}

ListeningSocket::State ListeningSocket::state() const
{
    if (m_failed)
        return failed;
    return m_server->isListening() ? listening : closed;
}

void ListeningSocket::listen(quint16 port)
{
    // QTcpServer refuses listen() while it already listens, so the old port is given up first.
    close();
    if (!m_server->listen(QHostAddress::AnyIPv4, port))
        throw SocketOperationError(SocketErrors::numberOf(m_server->serverError()), m_server->errorString());
}

void ListeningSocket::close()
{
    m_failed = false;
    // QTcpServer closes the connections still waiting to be accepted.
    m_server->close();
}

std::unique_ptr<QTcpSocket> ListeningSocket::nextPendingConnection()
{
    std::unique_ptr<QTcpSocket> next(m_server->nextPendingConnection());
    // The server is the socket's parent and would delete it too; without a parent the returned
    // pointer is its only owner.
    if (next)
        next->setParent(nullptr);
    return next;
}
