#include "comm/MdMain.h"
#include "comm/QtEventPump.h"
#include "tests/comm/idle_test_support.h"
#include "tests/common/waiting.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

// Socket channels receive through Qt's socket notifications on the GUI thread; the idle pass's
// event step is where they run, with no event loop of its own.
TEST(IdleSockets, loopbackTrafficIsHandledByIdlePasses)
{
    PassLog log;
    ScriptedTurns turns(log);
    QtEventPump pump;
    MdMain main(pump, turns);

    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QTcpSocket *peer = nullptr;
    QByteArray received;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        peer = server.nextPendingConnection();
        QObject::connect(peer, &QTcpSocket::readyRead, [&] { received += peer->readAll(); });
    });
    QObject::connect(&client, &QTcpSocket::connected, [&] { client.write("ping"); });

    EXPECT_TRUE(tess::test::waitUntil([&] {
        main.idleProcessing();
        return received == "ping";
    }));
}
