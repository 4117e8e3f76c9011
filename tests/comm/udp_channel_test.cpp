// UDP channels with loopback peers of the test.

#include "tests/comm/channel_test_support.h"
#include "tests/comm/socket_test_support.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

using namespace tess::test;

namespace {

constexpr int16_t udpQueue = 2;

class UdpChannel : public SocketChannelTest
{
protected:
    // A loopback peer of the test bound to address (127.0.0.1 or another loopback address).
    static std::unique_ptr<QUdpSocket> peerOn(const char *address)
    {
        auto peer = std::make_unique<QUdpSocket>();
        EXPECT_TRUE(peer->bind(QHostAddress(QString::fromLatin1(address)), 0));
        return peer;
    }

    void sendToChannel(QUdpSocket &peer, const QByteArray &bytes)
    {
        ASSERT_EQ(peer.writeDatagram(bytes, QHostAddress::LocalHost, localPort), bytes.size());
    }

    static QByteArray pumpDatagram(QUdpSocket &peer)
    {
        EXPECT_TRUE(pumpUntil([&] { return peer.hasPendingDatagrams(); }));
        return peer.receiveDatagram().data();
    }

    ClCommChannel channel;
    quint16 localPort = freeUdpPort();
};

TEST_F(UdpChannel, aLargeDatagramEntersTheQueueInPiecesOf4096)
{
    openChannel(channel, QStringLiteral("UDP:%1").arg(localPort), udpQueue);
    ASSERT_EQ(channel.channelStatus(), ChannelStatus::Open) << channel.channelLastError().toStdString();
    std::string sent(10000, '\0');
    for (std::size_t i = 0; i < sent.size(); ++i)
        sent[i] = static_cast<char>(i * 7 + i / 256);
    std::unique_ptr<QUdpSocket> peer = peerOn("127.0.0.1");
    sendToChannel(*peer, QByteArray::fromStdString(sent));

    std::vector<RxRecord> records;
    EXPECT_EQ(pumpOnQueue(udpQueue, sent.size(), &records), sent);
    ASSERT_EQ(records.size(), 3u);
    const std::size_t sizes[] = { 4096, 4096, 1808 };
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(records[i].data.size(), sizes[i]);
        EXPECT_EQ(records[i].channel, udpQueue);
        EXPECT_EQ(records[i].status, 0);
    }
}

// A peer without a configured host learns whom to answer from the datagrams it receives.
TEST_F(UdpChannel, aListeningPeerAnswersTheLastSender)
{
    openChannel(channel, QStringLiteral("UDP:%1").arg(localPort), udpQueue);
    EXPECT_FALSE(channel.readyForTransmission());
    EXPECT_FALSE(transmitText(channel, "nobody"));
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Open);

    std::unique_ptr<QUdpSocket> first = peerOn("127.0.0.1");
    sendToChannel(*first, "hi");
    EXPECT_EQ(pumpOnQueue(udpQueue, 2), "hi");
    EXPECT_TRUE(channel.readyForTransmission());
    EXPECT_EQ(channel.server_remoteHost(), QStringLiteral("127.0.0.1:%1").arg(first->localPort()));
    EXPECT_TRUE(transmitText(channel, "to first"));
    EXPECT_EQ(pumpDatagram(*first), QByteArray("to first"));

    std::unique_ptr<QUdpSocket> second = peerOn("127.0.0.2");
    sendToChannel(*second, "me");
    EXPECT_EQ(pumpOnQueue(udpQueue, 2), "me");
    EXPECT_TRUE(transmitText(channel, "to second"));
    EXPECT_EQ(pumpDatagram(*second), QByteArray("to second"));
}

// With a configured remote host every datagram goes there, and only that host is listened to:
// a stranger's datagram would reach matching and could trigger answers.
TEST_F(UdpChannel, aConfiguredPeerIsTheOnlyOneHeardAndAnswered)
{
    std::unique_ptr<QUdpSocket> peer = peerOn("127.0.0.1");
    std::unique_ptr<QUdpSocket> stranger = peerOn("127.0.0.2");
    openChannel(
        channel, QStringLiteral("UDP:LOCALHOST:%1:%2").arg(peer->localPort()).arg(localPort), udpQueue);
    ASSERT_EQ(channel.channelStatus(), ChannelStatus::Open) << channel.channelLastError().toStdString();
    EXPECT_TRUE(channel.readyForTransmission());
    EXPECT_TRUE(transmitText(channel, "first"));
    EXPECT_EQ(pumpDatagram(*peer), QByteArray("first"));

    sendToChannel(*stranger, "forged");
    sendToChannel(*peer, "real");
    std::vector<RxRecord> records;
    EXPECT_EQ(pumpOnQueue(udpQueue, 4, &records), "real");
    EXPECT_EQ(dataText(records, udpQueue), "real");

    EXPECT_TRUE(transmitText(channel, "second"));
    EXPECT_EQ(pumpDatagram(*peer), QByteArray("second"));
    EXPECT_FALSE(stranger->hasPendingDatagrams());
}

// After a socket error the channel reports it and goes on with its port bound again, instead of
// looking open while deaf. On Linux such errors come from sends into a network that went away
// (an unconnected UDP socket hears nothing of unreachable ports), which loopback cannot show, so
// the socket raises its error signal here as Qt does then.
TEST_F(UdpChannel, goesOnAfterASocketError)
{
    std::unique_ptr<QUdpSocket> peer = peerOn("127.0.0.1");
    openChannel(
        channel, QStringLiteral("UDP:127.0.0.1:%1:%2").arg(peer->localPort()).arg(localPort), udpQueue);
    ASSERT_EQ(channel.channelStatus(), ChannelStatus::Open) << channel.channelLastError().toStdString();
    auto *socket = channel.findChild<QUdpSocket *>();
    ASSERT_NE(socket, nullptr);
    emit socket->errorOccurred(QAbstractSocket::NetworkError);
    ASSERT_TRUE(pumpUntil([&] { return channel.channelStatus() == ChannelStatus::Error; }));
    EXPECT_TRUE(channel.channelLastError().startsWith(QStringLiteral("TCP/IP error - ")));
    EXPECT_TRUE(channel.channelLastError().endsWith(QStringLiteral(" (#10050)")));
    EXPECT_EQ(channel.channelLastErrNum(), -1);
    EXPECT_TRUE(channel.IsOpen());

    channel.clearChannelErrors();
    sendToChannel(*peer, "heard");
    EXPECT_EQ(pumpOnQueue(udpQueue, 5), "heard");
    EXPECT_TRUE(transmitText(channel, "answered"));
    EXPECT_EQ(pumpDatagram(*peer), QByteArray("answered"));
}

TEST_F(UdpChannel, onATakenPortReportsThePortInUse)
{
    QUdpSocket holder;
    ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, localPort));
    openChannel(channel, QStringLiteral("UDP:%1").arg(localPort), udpQueue);
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Error);
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(channel.channelLastErrNum(), 10048);
    EXPECT_TRUE(channel.channelLastError().startsWith(QStringLiteral("IP Address / port in use.")));
}

} // namespace
