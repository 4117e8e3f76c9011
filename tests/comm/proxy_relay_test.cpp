// A PROXY channel relaying a TCP client through to a COM port on a pseudo-terminal and back, as
// Monitoring mode pairs them: what one channel receives the other sends.

#include "binding/modDLLSupport.h"
#include "tests/comm/channel_test_support.h"
#include "tests/comm/socket_test_support.h"
#include "tests/common/pty_peer.h"

#include <QTcpSocket>

using namespace tess::test;

namespace {

// Opens a PROXY and a COM channel that share one receive queue and passes a request and its answer
// between them. The number given to openChannel comes back as the channel of each record, and
// relay() uses it to pick the opposite channel as the target. Nothing moves by itself here: the
// test calls relay() on each turn of its waits, first until the request has reached the
// pseudo-terminal, then until the answer has reached the client.
constexpr int16_t proxyQueue = 1;
constexpr int16_t comQueue = 2;

class ProxyRelay : public SocketChannelTest
{
protected:
    ProxyRelay() { writePortMap({ "COM5=" + line.slavePath() }); }

    // One turn of the relay: every waiting record goes out on the other channel.
    void relay()
    {
        while (std::optional<RxRecord> record
            = nextRecord([](int16_t *buffer) { return modDLLSupport::libRXQueueRead(buffer); })) {
            ClCommChannel &target = record->channel == proxyQueue ? com : proxy;
            // The data go out as sequence elements, with an end marker added after the bytes. The
            // last index leaves the marker out: 8 bytes make 9 elements and the range 0 to 7.
            std::vector<SequenceElement> elements(record->data.begin(), record->data.end());
            elements.push_back(sequenceEndMarker);
            EXPECT_TRUE(target.transmitData(elements, 0, static_cast<int32_t>(record->data.size()) - 1));
        }
    }

    PtyPeer line;
    ClCommChannel proxy;
    ClCommChannel com;
    quint16 port = freeTcpPort();
};

TEST_F(ProxyRelay, carriesAClientThroughToAComPortAndBack)
{
    openChannel(proxy, QStringLiteral("proxy:%1").arg(port), proxyQueue);
    ASSERT_EQ(proxy.channelStatus(), ChannelStatus::Open) << proxy.channelLastError().toStdString();
    // The prefix was given in small letters and is expected back in capitals.
    EXPECT_EQ(proxy.channelSettings(), QStringLiteral("PROXY:%1").arg(port));
    openChannel(com, QStringLiteral("COM5:115200,NONE,8,1"), comQueue);
    ASSERT_EQ(com.channelStatus(), ChannelStatus::Open) << com.channelLastError().toStdString();

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(pumpUntil([&] { return proxy.readyForTransmission(); }));
    EXPECT_EQ(proxy.server_remoteHost(), QStringLiteral("127.0.0.1:%1").arg(client.localPort()));

    // The length is given because the bytes contain zeros; taken as a C string the request would
    // end after its first 2 bytes.
    const QByteArray request("\x01\x03\x00\x10\x00\x02\xC5\xCE", 8);
    client.write(request);
    std::vector<uint8_t> atDevice;
    EXPECT_TRUE(pumpUntil([&] {
        relay();
        // The request may arrive in pieces, so each turn asks just for what is still due: after 3
        // bytes, 5 more. The short limit lets relay() run again soon.
        const std::vector<uint8_t> more
            = line.read(request.size() - atDevice.size(), std::chrono::milliseconds(1));
        atDevice.insert(atDevice.end(), more.begin(), more.end());
        return atDevice.size() >= static_cast<std::size_t>(request.size());
    }));
    EXPECT_EQ(
        QByteArray(reinterpret_cast<const char *>(atDevice.data()), static_cast<qsizetype>(atDevice.size())),
        request);

    const std::string answer("\x01\x03\x04\x00\x2A\xFF\x00\x9B\x8D", 9);
    line.write(answer);
    QByteArray atClient;
    EXPECT_TRUE(pumpUntil([&] {
        relay();
        atClient += client.readAll();
        return atClient.size() >= static_cast<qsizetype>(answer.size());
    }));
    EXPECT_EQ(atClient.toStdString(), answer);
}

} // namespace
