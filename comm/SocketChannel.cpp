/*
 * Joins a DataSocket to a channel's core. transmit turns sequence elements into bytes and sends
 * them when the socket is ready; fetchIncomingData passes received bytes to deliver, which fills
 * the core's input buffer or the library's receive queue. Socket errors and a close by the peer
 * arrive as signals, whose handlers close the socket; failures are reported through core.fail.
 */
#include "comm/SocketChannel.h"

#include "binding/modDLLSupport.h"
#include "comm/SocketErrors.h"

namespace {

// libRXQueueStatus: the receive queue is over its limits and refuses entries.
constexpr int32_t receiveQueueOverLimits = 2;

} // namespace

SocketChannel::SocketChannel(ChannelCore &core, const SocketChannelHost &host)
    : core(core)
    , host(host)
    , data(std::make_unique<DataSocket>(host.owner))
{
    data->setObjectName(QStringLiteral("WinsockComm"));
    // The socket is sender and context at once, so the connections end with it. The lambdas hold
    // this, so the channel must stay at its address. this->host means the member, as plain host
    // would name the constructor's parameter.
    QObject::connect(data.get(), &DataSocket::dataArrival, data.get(), [this] { this->host.dataArrived(); });
    QObject::connect(data.get(), &DataSocket::errorRaised, data.get(),
        [this](int32_t number, const QString &description) { onDataSocketError(number, description); });
    QObject::connect(data.get(), &DataSocket::closedByPeer, data.get(), [this] { onClosedByPeer(); });
}

bool SocketChannel::transmit(std::span<const SequenceElement> elements)
{
    QByteArray bytes(static_cast<qsizetype>(elements.size()), '\0');
    // Only the low byte of an element goes out: 0x141 is sent as 0x41.
    for (std::size_t i = 0; i < elements.size(); ++i)
        bytes[static_cast<qsizetype>(i)] = static_cast<char>(elements[i] & 0xFF);
    if (readyForTransmission()) {
        modDLLSupport::refreshHiresTime();
        send(bytes);
        core.status = ChannelStatus::Open;
        return true;
    }
    const DataSocket::State state = data->state();
    // Relies on the order of DataSocket::State: closing and the states numbered after it leave the
    // core's status alone.
    if (state >= DataSocket::closing)
        return false;
    if (state == DataSocket::closed && transmitWhileClosed())
        return false;
    // Open is reported although nothing was sent; the result false tells the caller that the
    // elements are still to go.
    core.status = ChannelStatus::Open;
    return false;
}

void SocketChannel::fetchIncomingData()
{
    const DataSocket::State state = data->state();
    // Only these two states deliver data; closing and failed end the socket with an error, and in
    // the remaining states the call does nothing.
    if (state == DataSocket::bound || state == DataSocket::connected) {
        for (const QByteArray &bytes : takeReceived())
            deliver(bytes);
        return;
    }
    if (state == DataSocket::closing || state == DataSocket::failed) {
        core.fail(state == DataSocket::closing ? QStringLiteral("Peer is closing the connection.")
                                               : QStringLiteral("TCP/IP error."),
            -1);
        closeDataSocket();
    }
}

QString SocketChannel::remoteHost() const
{
    const QHostAddress address = data->peerAddress();
    if (address.isNull())
        return QString();
    return address.toString() + QLatin1Char(':') + QString::number(data->peerPort());
}

void SocketChannel::send(const QByteArray &bytes)
{
    data->send(bytes);
}

std::vector<QByteArray> SocketChannel::takeReceived()
{
    QByteArray waiting = data->readAll();
    // An empty read gives no piece at all, so deliver is not called with nothing to hand on.
    if (waiting.isEmpty())
        return {};
    return { std::move(waiting) };
}

void SocketChannel::onDataSocketError(int32_t number, const QString &description)
{
    closeDataSocket();
    core.fail(SocketErrors::eventErrorText(number, description), -1);
}

void SocketChannel::onClosedByPeer()
{
    closeDataSocket();
}

void SocketChannel::closeDataSocket()
{
    data->close();
    // Takes the time of closing here, not that of a connect.
    lastConnectTime = now();
}

double SocketChannel::now() const
{
    return host.environment->seconds();
}

QString SocketChannel::connectableHost(const QString &host)
{
    // The comparison is case-sensitive, so only the upper-case spelling is replaced.
    return host == QLatin1String("LOCALHOST") ? QStringLiteral("127.0.0.1") : host;
}

// The library stamps each piece and gives it status 0; a full queue refuses it, which the status
// Overflow reports.
void SocketChannel::deliver(const QByteArray &bytes)
{
    const auto *bytesOf = reinterpret_cast<const uint8_t *>(bytes.constData());
    // Without a queue the bytes go to the input buffer in one go, not split into pieces.
    if (core.queueNumber <= 0) {
        core.appendToInputBuffer(std::span<const uint8_t>(bytesOf, static_cast<std::size_t>(bytes.size())));
        return;
    }
    for (qsizetype at = 0; at < bytes.size(); at += receivePieceLimit) {
        // The last piece takes what is left: two and a half times the limit makes two full pieces
        // and a half one.
        const auto count = static_cast<int32_t>(std::min<qsizetype>(receivePieceLimit, bytes.size() - at));
        modDLLSupport::libRXQueueWriteBytes(bytesOf + at, count, core.queueNumber);
    }
    // Asked once after the last piece, since the results of the single writes are not looked at.
    if (modDLLSupport::libRXQueueStatus() == receiveQueueOverLimits)
        core.status = ChannelStatus::Overflow;
}
