/*
 * Helpers for socket channel tests that run on a single thread: the waits process Qt events
 * between checks, because the sockets make progress only through them. The fixture loads the core
 * library, whose receive queue the record helpers read.
 */
#include "tests/comm/socket_test_support.h"

#include "binding/modDLLSupport.h"
#include "tests/comm/channel_test_support.h"

#include <QAbstractSocket>
#include <QCoreApplication>
#include <QTcpServer>
#include <QUdpSocket>

namespace tess::test {

bool pumpUntil(const std::function<bool()> &condition, std::chrono::milliseconds limit)
{
    return waitUntil(
        [&] {
            QCoreApplication::processEvents();
            return condition();
        },
        limit);
}

quint16 freeTcpPort()
{
    // Port 0 lets the system choose. The probe closes on return, so the port is free but not
    // reserved; 0 means that listening failed.
    QTcpServer probe;
    return probe.listen(QHostAddress::AnyIPv4, 0) ? probe.serverPort() : 0;
}

quint16 freeUdpPort()
{
    QUdpSocket probe;
    return probe.bind(QHostAddress::AnyIPv4, 0) ? probe.localPort() : 0;
}

bool pumpRecords(std::vector<RxRecord> &records, const RecordPredicate &done, std::chrono::milliseconds limit)
{
    return collectUntil(
        [](int16_t *buffer) {
            QCoreApplication::processEvents();
            return modDLLSupport::libRXQueueRead(buffer);
        },
        records, done, limit);
}

std::string pumpOnQueue(int16_t queueNumber, std::size_t count, std::vector<RxRecord> *records)
{
    std::vector<RxRecord> read;
    // Records of other queues are collected but do not count towards the length. After a timeout
    // the text is shorter than count.
    pumpRecords(read, [&](const auto &all) { return dataText(all, queueNumber).size() >= count; });
    if (records != nullptr)
        *records = read;
    return dataText(read, queueNumber);
}

QByteArray pumpRead(QAbstractSocket &peer, qsizetype count)
{
    QByteArray received;
    pumpUntil([&] {
        received += peer.readAll();
        return received.size() >= count;
    });
    return received;
}

void openChannel(ClCommChannel &channel, const QString &settings, int16_t queueNumber)
{
    channel.setQueueID(queueNumber);
    channel.setChannelSettings(settings);
    channel.openChannel();
}

SocketChannelEnvironment ManualClock::environment(std::function<bool()> quitRequested)
{
    // The lambda reads seconds at each call, so later changes take effect; the ManualClock must
    // outlive the environment.
    return { std::move(quitRequested), [this] { return seconds; } };
}

void SocketChannelTest::SetUp()
{
    ASSERT_TRUE(coreLibrary.start()) << modDLLSupport::coreLibraryErrorText.toStdString();
    modDLLSupport::libRXQueueErase();
}

void SocketChannelTest::TearDown()
{
    modDLLSupport::libRXQueueErase();
}

} // namespace tess::test
