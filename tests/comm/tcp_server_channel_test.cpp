// TCP server channels with loopback clients of the test.

#include "binding/modDLLSupport.h"
#include "tests/comm/channel_test_support.h"
#include "tests/comm/socket_test_support.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

using namespace tess::test;

namespace {

constexpr int16_t serverQueue = 1;

class TcpServerChannel : public SocketChannelTest
{
protected:
    void open(int16_t queueNumber = serverQueue)
    {
        openChannel(channel, QStringLiteral("SERVER:%1").arg(port), queueNumber);
        ASSERT_EQ(channel.channelStatus(), ChannelStatus::Open) << channel.channelLastError().toStdString();
    }

    std::unique_ptr<QTcpSocket> connectClient()
    {
        auto client = std::make_unique<QTcpSocket>();
        client->connectToHost(QHostAddress::LocalHost, port);
        EXPECT_TRUE(pumpUntil([&] { return client->state() == QAbstractSocket::ConnectedState; }));
        return client;
    }

    // The server took the client and closed it again.
    static bool turnedAway(QTcpSocket &client)
    {
        return pumpUntil([&] { return client.state() == QAbstractSocket::UnconnectedState; });
    }

    QString clientName(const QTcpSocket &client) const
    {
        return QStringLiteral("127.0.0.1:%1").arg(client.localPort());
    }

    ClCommChannel channel;
    quint16 port = freeTcpPort();
};

TEST_F(TcpServerChannel, servesOnePeerAtATimeAndListensOnWhenItLeaves)
{
    open();
    EXPECT_FALSE(channel.readyForTransmission());
    EXPECT_FALSE(transmitText(channel, "nobody"));
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Open);

    std::unique_ptr<QTcpSocket> first = connectClient();
    ASSERT_TRUE(pumpUntil([&] { return channel.readyForTransmission(); }));
    const QString firstName = clientName(*first);
    EXPECT_EQ(channel.server_remoteHost(), firstName);
    first->write("one");
    EXPECT_EQ(pumpOnQueue(serverQueue, 3), "one");

    // A second client is not served: it is disconnected at once, the first one stays.
    std::unique_ptr<QTcpSocket> second = connectClient();
    EXPECT_TRUE(turnedAway(*second));
    EXPECT_TRUE(transmitText(channel, "back"));
    EXPECT_EQ(pumpRead(*first, 4), QByteArray("back"));

    // The first client leaves: no error, the server listens on.
    first->close();
    ASSERT_TRUE(pumpUntil([&] { return !channel.readyForTransmission(); }));
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Open);
    EXPECT_EQ(channel.channelLastError(), QString());
    EXPECT_EQ(channel.server_remoteHost(), firstName);

    std::unique_ptr<QTcpSocket> third = connectClient();
    ASSERT_TRUE(pumpUntil([&] { return channel.readyForTransmission(); }));
    EXPECT_EQ(channel.server_remoteHost(), clientName(*third));
    third->write("three");
    EXPECT_EQ(pumpOnQueue(serverQueue, 5), "three");

    channel.closeChannel();
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Closed);
    EXPECT_TRUE(turnedAway(*third));
}

TEST_F(TcpServerChannel, acceptsNoConnectionWhileTheProgramShutsDown)
{
    bool quitting = false;
    ManualClock clock;
    channel.setSocketEnvironment(clock.environment([&] { return quitting; }));
    open();
    quitting = true;
    std::unique_ptr<QTcpSocket> client = connectClient();
    EXPECT_TRUE(turnedAway(*client));
    EXPECT_FALSE(channel.readyForTransmission());
}

TEST_F(TcpServerChannel, onATakenPortReportsThePortInUse)
{
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::AnyIPv4, port));
    openChannel(channel, QStringLiteral("SERVER:%1").arg(port), serverQueue);
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Error);
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(channel.channelLastErrNum(), 10048);
    EXPECT_TRUE(channel.channelLastError().startsWith(QStringLiteral("IP Address / port in use.")));

    // Once the port is free the same channel opens.
    holder.close();
    channel.openChannel();
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Open);
}

// A server whose listening socket stops accepting (Qt reports it when the process runs out of file
// descriptors, which the sanitizers of this build cannot stand) says so instead of looking open for
// good; the peer being served stays.
TEST_F(TcpServerChannel, aServerThatCanNoLongerAcceptSaysSo)
{
    open();
    std::unique_ptr<QTcpSocket> served = connectClient();
    ASSERT_TRUE(pumpUntil([&] { return channel.readyForTransmission(); }));
    auto *listening = channel.findChild<QTcpServer *>();
    ASSERT_NE(listening, nullptr);
    emit listening->acceptError(QAbstractSocket::SocketResourceError);
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Error);
    EXPECT_EQ(channel.channelLastErrNum(), -1);
    EXPECT_TRUE(channel.channelLastError().startsWith(QStringLiteral("TCP/IP error - ")));
    EXPECT_TRUE(channel.channelLastError().endsWith(
        QStringLiteral(" (#10055) The server no longer accepts connections.")));

    EXPECT_TRUE(transmitText(channel, "still"));
    EXPECT_EQ(pumpRead(*served, 5), QByteArray("still"));
    QTcpSocket refused;
    refused.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(pumpUntil([&] { return refused.error() == QAbstractSocket::ConnectionRefusedError; }));
}

// Without a queue number the bytes stay in the channel's bounded input buffer.
TEST_F(TcpServerChannel, withoutAQueueKeepsTheBytesInItsInputBuffer)
{
    open(0);
    int announced = 0;
    QObject::connect(&channel, &ClCommChannel::evNewInputData, [&] { ++announced; });
    std::unique_ptr<QTcpSocket> client = connectClient();
    client->write("kept");
    std::string kept;
    EXPECT_TRUE(pumpUntil([&] {
        kept += bytesOf(channel.readData());
        return kept.size() >= 4;
    }));
    EXPECT_EQ(kept, "kept");
    EXPECT_GT(announced, 0);
    EXPECT_EQ(modDLLSupport::libRXQueueRead(std::vector<int16_t>(8300).data()), -1);

    // The buffer is bounded: what does not fit is dropped and reported.
    client->write(QByteArray(70000, 'x'));
    EXPECT_TRUE(pumpUntil([&] { return channel.channelStatus() == ChannelStatus::Overflow; }));
}

// Data that find the receive queue over its limits are reported as an overflow.
TEST_F(TcpServerChannel, aFullReceiveQueueIsReportedAsOverflow)
{
    open();
    std::unique_ptr<QTcpSocket> client = connectClient();
    ASSERT_TRUE(pumpUntil([&] { return channel.readyForTransmission(); }));
    client->write(QByteArray(300000, 'x'));
    EXPECT_TRUE(pumpUntil([&] { return channel.channelStatus() == ChannelStatus::Overflow; }));
}

} // namespace
