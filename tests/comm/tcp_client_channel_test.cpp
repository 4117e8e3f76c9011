// TCP client channels against a loopback server of the test.

#include "tests/comm/channel_test_support.h"
#include "tests/comm/socket_test_support.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

using namespace tess::test;

namespace {

constexpr int16_t clientQueue = 2;

class TcpClientChannel : public SocketChannelTest
{
protected:
    QString settings() const { return QStringLiteral("127.0.0.1:%1").arg(port); }

    // Listens on the port; the peer the channel connects is taken into peer.
    void listen() { ASSERT_TRUE(server.listen(QHostAddress::LocalHost, port)); }
    bool acceptPeer()
    {
        if (!pumpUntil([&] { return server.hasPendingConnections(); }))
            return false;
        peer.reset(server.nextPendingConnection());
        return pumpUntil([&] { return channel.readyForTransmission(); });
    }

    ManualClock clock;
    ClCommChannel channel;
    QTcpServer server;
    quint16 port = freeTcpPort();
    std::unique_ptr<QTcpSocket> peer;
};

TEST_F(TcpClientChannel, connectsCarriesDataBothWaysAndNamesItsPeer)
{
    listen();
    openChannel(channel, QStringLiteral("localhost:%1").arg(port), clientQueue);
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Open);
    EXPECT_EQ(channel.channelSettings(), QStringLiteral("LOCALHOST:%1").arg(port));
    ASSERT_TRUE(acceptPeer());
    EXPECT_EQ(channel.server_remoteHost(), QStringLiteral("127.0.0.1:%1").arg(port));

    EXPECT_TRUE(transmitText(channel, "hello"));
    EXPECT_EQ(pumpRead(*peer, 5), QByteArray("hello"));

    peer->write("world");
    std::vector<RxRecord> records;
    EXPECT_EQ(pumpOnQueue(clientQueue, 5, &records), "world");
    for (const RxRecord &record : records) {
        EXPECT_EQ(record.channel, clientQueue);
        EXPECT_EQ(record.status, 0);
    }

    channel.closeChannel();
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Closed);
    EXPECT_TRUE(pumpUntil([&] { return peer->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(channel.server_remoteHost(), QString());
}

// The refused connect is reported by an event; the channel stays open and tries again only when
// something is to be sent, and not within 2 seconds of its last attempt.
TEST_F(TcpClientChannel, toAClosedPortReconnectsOnlyAfterItsPacing)
{
    channel.setSocketEnvironment(clock.environment());
    openChannel(channel, settings(), clientQueue);
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Open);
    EXPECT_TRUE(channel.IsOpen());
    ASSERT_TRUE(pumpUntil([&] { return channel.channelStatus() == ChannelStatus::Error; }));
    EXPECT_EQ(channel.channelLastError(), QStringLiteral("TCP/IP error - Connection refused (#10061)"));
    EXPECT_EQ(channel.channelLastErrNum(), -1);
    EXPECT_TRUE(channel.IsOpen());
    EXPECT_FALSE(channel.readyForTransmission());

    // Within the pacing a send fails without an attempt: the reported error stays.
    listen();
    clock.seconds += 1.9;
    EXPECT_FALSE(transmitText(channel, "x"));
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Error);

    clock.seconds += 0.2;
    EXPECT_FALSE(transmitText(channel, "x"));
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Open);
    ASSERT_TRUE(acceptPeer());
    EXPECT_TRUE(transmitText(channel, "now"));
    EXPECT_EQ(pumpRead(*peer, 3), QByteArray("now"));
}

// The peer's close is reported as such, and the pacing counts from it.
TEST_F(TcpClientChannel, peerCloseIsReportedAndPacesTheReconnect)
{
    channel.setSocketEnvironment(clock.environment());
    listen();
    openChannel(channel, settings(), clientQueue);
    ASSERT_TRUE(acceptPeer());
    clock.seconds += 10;
    peer->close();
    ASSERT_TRUE(pumpUntil([&] { return channel.channelStatus() == ChannelStatus::Error; }));
    EXPECT_EQ(channel.channelLastError(), QStringLiteral("TCP/IP connection closed by the remote computer"));
    EXPECT_EQ(channel.channelLastErrNum(), -1);
    EXPECT_TRUE(channel.IsOpen());
    EXPECT_FALSE(channel.readyForTransmission());
    EXPECT_EQ(channel.server_remoteHost(), QStringLiteral("127.0.0.1:%1").arg(port));

    // An attempt would report the channel open again.
    clock.seconds += 1.5;
    EXPECT_FALSE(transmitText(channel, "x"));
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Error);
    clock.seconds += 1.0;
    EXPECT_FALSE(transmitText(channel, "x"));
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Open);
    ASSERT_TRUE(acceptPeer());
}

} // namespace
