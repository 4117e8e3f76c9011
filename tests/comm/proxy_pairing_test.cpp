// PROXY pairing over loopback: in Monitoring mode a PROXY on channel 2 opens the TCP client on
// channel 1 when a peer connects, reports each step, and closes the client when the peer leaves.

#include "tests/comm/engine_test_support.h"
#include "tests/comm/socket_test_support.h"

#include <QTcpServer>
#include <QTcpSocket>

using namespace tess::test;

namespace {

// Runs the engine against real loopback sockets. The device server stands for the far end of the
// TCP client on channel 1, and a QTcpSocket made in a test plays the peer that calls the PROXY on
// channel 2. Once the constructor has configured that pair, startCommunication opens the PROXY and
// leaves the client closed. The tests then drive the pair with superviseUntil, which calls
// superviseChannels on each turn until proxyPairConnected changes, and compare the channel states
// and the texts from reports() after the step.
class ProxyPairing : public EngineTest
{
protected:
    ProxyPairing()
    {
        // Listening comes before the settings because the system picks the port here; until then
        // serverPort() is 0 and channel 1 would get an address nobody answers.
        EXPECT_TRUE(device.listen(QHostAddress::LocalHost));
        settings.CommType = 1;
        settings.CommChannelA = QStringLiteral("127.0.0.1:%1").arg(device.serverPort());
        settings.CommChannelB = QStringLiteral("PROXY:%1").arg(proxyPort);
        configure();
    }

    // Supervision turns, with events between them as the idle pass has them, until condition holds.
    bool superviseUntil(const std::function<bool()> &condition)
    {
        return pumpUntil([&] {
            communication.superviseChannels();
            return condition();
        });
    }

    // Gives the texts in the order they were shown. Callers clear display.messages first, so that
    // the result holds just the step under test. A message without pad fails the test but is still
    // listed.
    QStringList reports() const
    {
        QStringList texts;
        for (const RecordingDisplay::Message &message : display.messages) {
            EXPECT_TRUE(message.pad);
            texts << message.text;
        }
        return texts;
    }

    QTcpServer device; // what the client side connects to
    // Initialised before the constructor body runs, which already needs it for CommChannelB.
    quint16 proxyPort = freeTcpPort();
};

TEST_F(ProxyPairing, aPeerOfTheProxyOpensTheClientAndItsLeavingClosesIt)
{
    communication.startCommunication();
    ASSERT_FALSE(communication.communicationStopped());
    EXPECT_TRUE(communication.proxyOnChannel2);
    EXPECT_FALSE(communication.proxyOnChannel1);
    EXPECT_FALSE(communication.proxyPairConnected);
    CommChannel &client = *communication.channelByNumber(1);
    CommChannel &proxy = *communication.channelByNumber(2);
    EXPECT_EQ(client.channelStatus(), ChannelStatus::Closed);
    EXPECT_EQ(proxy.channelStatus(), ChannelStatus::Open);
    // Nothing to settle: no COM port or tap runs.
    EXPECT_TRUE(clock.waits.empty());

    const QString clientName = QStringLiteral("127.0.0.1:%1").arg(device.serverPort());
    // The second round starts from what the first left behind, so it proves that the PROXY still
    // accepts a peer after one has gone and that the client can be opened again.
    for (int round = 0; round < 2; ++round) {
        display.messages.clear();
        QTcpSocket peer;
        peer.connectToHost(QHostAddress::LocalHost, proxyPort);
        ASSERT_TRUE(superviseUntil([&] { return communication.proxyPairConnected; })) << round;
        // Read while the socket is connected, since localPort() falls back to 0 once it has
        // disconnected and the closing report below needs the same name.
        const QString peerName = QStringLiteral("127.0.0.1:%1").arg(peer.localPort());
        EXPECT_EQ(reports(),
            QStringList({ RecordingDisplay::report(QStringLiteral("Connection accepted from ") + peerName
                              + QStringLiteral("\r\nOpening client connection to ") + clientName),
                RecordingDisplay::report(QStringLiteral("Client connected to ") + clientName) }))
            << round;
        ASSERT_TRUE(pumpUntil([&] { return device.hasPendingConnections(); }));
        // The server is the parent of this socket; deleting it earlier through the unique_ptr is
        // fine, as a QObject takes itself off its parent's list.
        std::unique_ptr<QTcpSocket> atDevice(device.nextPendingConnection());

        display.messages.clear();
        peer.disconnectFromHost();
        ASSERT_TRUE(superviseUntil([&] { return !communication.proxyPairConnected; })) << round;
        EXPECT_EQ(client.channelStatus(), ChannelStatus::Closed);
        EXPECT_EQ(reports(),
            QStringList({ RecordingDisplay::report(QStringLiteral("Server connection closed by ") + peerName
                + QStringLiteral("\r\nClosing client connection to ") + clientName) }))
            << round;
        EXPECT_TRUE(pumpUntil([&] { return atDevice->state() == QAbstractSocket::UnconnectedState; }));
    }
    communication.stopCommunication();
    EXPECT_EQ(proxy.channelStatus(), ChannelStatus::Closed);
}

// Here the loss starts at the far end of the client, so the closing has to travel the other way,
// from channel 1 to the peer of the PROXY.
TEST_F(ProxyPairing, aLostClientSideRestartsBothSides)
{
    communication.startCommunication();
    ASSERT_FALSE(communication.communicationStopped());
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, proxyPort);
    ASSERT_TRUE(superviseUntil([&] { return communication.proxyPairConnected; }));
    ASSERT_TRUE(pumpUntil([&] { return device.hasPendingConnections(); }));
    std::unique_ptr<QTcpSocket> atDevice(device.nextPendingConnection());
    const QString peerName = QStringLiteral("127.0.0.1:%1").arg(peer.localPort());

    // The device goes away: the pair ends and the PROXY drops its peer.
    const QString clientName = QStringLiteral("127.0.0.1:%1").arg(device.serverPort());
    display.messages.clear();
    // This ends the listening but leaves the accepted connection up, hence the separate disconnect
    // that follows. A closed server reports port 0, so clientName had to be built before it.
    device.close();
    atDevice->disconnectFromHost();
    ASSERT_TRUE(superviseUntil([&] { return !communication.proxyPairConnected; }));
    EXPECT_TRUE(
        reports().contains(RecordingDisplay::report(QStringLiteral("Client connected closed by ") + clientName
            + QStringLiteral("\r\nClosing server connection from ") + peerName + QStringLiteral("\r\n"))))
        << reports().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(pumpUntil([&] { return peer.state() == QAbstractSocket::UnconnectedState; }));
    // Only the peer was dropped: the PROXY itself is open for the next one.
    EXPECT_EQ(communication.channelByNumber(2)->channelStatus(), ChannelStatus::Open);
    communication.stopCommunication();
}

TEST_F(ProxyPairing, twoProxiesAreBothOpenedAtOnce)
{
    // Replaces the client address from the constructor; configure() has to run again before the
    // start to take it up. With a PROXY on both sides there is no client to hold back, so neither
    // proxyOnChannel flag is set.
    settings.CommChannelA = QStringLiteral("PROXY:%1").arg(freeTcpPort());
    configure();
    communication.startCommunication();
    ASSERT_FALSE(communication.communicationStopped());
    EXPECT_FALSE(communication.proxyOnChannel1);
    EXPECT_FALSE(communication.proxyOnChannel2);
    EXPECT_EQ(communication.channelByNumber(1)->channelStatus(), ChannelStatus::Open);
    EXPECT_EQ(communication.channelByNumber(2)->channelStatus(), ChannelStatus::Open);
    communication.stopCommunication();
}

} // namespace
