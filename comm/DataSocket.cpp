#include "comm/DataSocket.h"

#include "comm/SocketErrors.h"

#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QSignalBlocker>
#include <QTcpSocket>
#include <QUdpSocket>

namespace {

constexpr qint64 tcpReadBufferSize = 65536;

} // namespace

DataSocket::DataSocket(QObject *parent)
    : QObject(parent)
{
}

DataSocket::~DataSocket()
{
    release();
}

DataSocket::State DataSocket::state() const
{
    if (!m_socket)
        return closed;
    if (m_failed)
        return failed;
    if (m_peerClosed)
        return closing;
    switch (m_socket->state()) {
    case QAbstractSocket::UnconnectedState:
        return closed;
    case QAbstractSocket::HostLookupState:
        return lookingUpHost;
    case QAbstractSocket::ConnectingState:
        return connecting;
    case QAbstractSocket::ConnectedState:
        return connected;
    case QAbstractSocket::BoundState:
        return bound;
    case QAbstractSocket::ClosingState:
    case QAbstractSocket::ListeningState:
        break;
    }
    return closing;
}

void DataSocket::connectToHost(const QString &host, quint16 port)
{
    QTcpSocket &socket = tcpSocket();
    close();
    socket.connectToHost(host, port);
}

void DataSocket::adopt(std::unique_ptr<QTcpSocket> accepted)
{
    close();
    take(std::move(accepted));
    onConnected();
}

void DataSocket::bindUdp(quint16 localPort)
{
    QUdpSocket &socket = udpSocket();
    close();
    if (!socket.bind(QHostAddress::AnyIPv4, localPort, QAbstractSocket::DontShareAddress)) {
        const SocketOperationError refused(SocketErrors::numberOf(socket.error()), socket.errorString());
        close();
        throw refused;
    }
}

void DataSocket::close()
{
    ++m_generation;
    m_failed = false;
    m_peerClosed = false;
    if (m_socket) {
        const QSignalBlocker quiet(m_socket.get());
        m_socket->abort();
    }
}

QByteArray DataSocket::readAll()
{
    return m_socket ? m_socket->readAll() : QByteArray();
}

std::optional<DataSocket::Datagram> DataSocket::nextDatagram()
{
    auto *socket = qobject_cast<QUdpSocket *>(m_socket.get());
    if (socket == nullptr || !socket->hasPendingDatagrams())
        return std::nullopt;
    // An error that an earlier send left on the socket (an unreachable peer) surfaces here.
    const QNetworkDatagram datagram = socket->receiveDatagram();
    if (!datagram.isValid())
        return std::nullopt;
    return Datagram { datagram.data(), datagram.senderAddress(),
        static_cast<quint16>(datagram.senderPort()) };
}

void DataSocket::send(const QByteArray &bytes)
{
    auto *socket = qobject_cast<QTcpSocket *>(m_socket.get());
    if (socket == nullptr)
        return;
    socket->write(bytes);
    socket->flush();
}

void DataSocket::sendTo(const QByteArray &bytes, const QHostAddress &address, quint16 port)
{
    if (auto *socket = qobject_cast<QUdpSocket *>(m_socket.get()))
        socket->writeDatagram(bytes, address, port);
}

QTcpSocket &DataSocket::tcpSocket()
{
    if (auto *socket = qobject_cast<QTcpSocket *>(m_socket.get()))
        return *socket;
    auto socket = std::make_unique<QTcpSocket>();
    QTcpSocket &made = *socket;
    take(std::move(socket));
    return made;
}

QUdpSocket &DataSocket::udpSocket()
{
    if (auto *socket = qobject_cast<QUdpSocket *>(m_socket.get()))
        return *socket;
    auto socket = std::make_unique<QUdpSocket>();
    QUdpSocket &made = *socket;
    take(std::move(socket));
    return made;
}

void DataSocket::take(std::unique_ptr<QAbstractSocket> socket)
{
    release();
    m_socket = std::move(socket);
    m_socket->setParent(this);
    // A proxy configured for the whole program must not redirect a channel to a device.
    m_socket->setProxy(QNetworkProxy::NoProxy);
    // What one data event takes from a TCP connection is bounded, so that a fast peer is held back
    // by TCP's own flow control until the receive loop has read the queue, instead of flooding
    // the queue past its limits in one pass.
    m_socket->setReadBufferSize(tcpReadBufferSize);
    QAbstractSocket *s = m_socket.get();
    connect(s, &QAbstractSocket::readyRead, this, &DataSocket::dataArrival);
    connect(s, &QAbstractSocket::connected, this, &DataSocket::onConnected);
    connect(s, &QAbstractSocket::errorOccurred, this, &DataSocket::onSocketError);
    connect(s, &QAbstractSocket::disconnected, this, &DataSocket::onDisconnected);
}

void DataSocket::release()
{
    close();
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket.reset();
    }
}

void DataSocket::onConnected()
{
    m_peerAddress = m_socket->peerAddress();
    m_peerPort = m_socket->peerPort();
    // Each transmit is one message (a sequence, an automatic answer): it leaves at once and on its
    // own, not held back to be joined with the next one.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
}

void DataSocket::onSocketError(QAbstractSocket::SocketError error)
{
    // Qt reports a peer's close as an error too; here it is the close event that follows.
    if (error == QAbstractSocket::RemoteHostClosedError && state() == connected) {
        m_peerClosed = true;
        return;
    }
    m_failed = true;
    const int32_t number = SocketErrors::numberOf(error);
    const QString description = m_socket->errorString();
    raiseLater([this, number, description] { emit errorRaised(number, description); });
}

void DataSocket::onDisconnected()
{
    if (m_failed)
        return;
    m_peerClosed = true;
    raiseLater([this] { emit closedByPeer(); });
}

void DataSocket::raiseLater(std::function<void()> event)
{
    QMetaObject::invokeMethod(
        this,
        [this, generation = m_generation, event = std::move(event)] {
            if (generation == m_generation)
                event();
        },
        Qt::QueuedConnection);
}
