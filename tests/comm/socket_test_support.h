#pragma once

#include "comm/ClCommChannel.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/rx_records.h"
#include "tests/common/scoped_core_library.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

class QAbstractSocket;

namespace tess::test {

// Processes Qt events (the idle pass's share of the work) until condition holds or the limit
// passes; false then.
bool pumpUntil(const std::function<bool()> &condition, std::chrono::milliseconds limit = generousLimit);

// A port of 127.0.0.1 that nothing used a moment ago.
quint16 freeTcpPort();
quint16 freeUdpPort();

// Reads records, processing events meanwhile, until done holds for them or the limit passes.
bool pumpRecords(std::vector<RxRecord> &records, const RecordPredicate &done,
    std::chrono::milliseconds limit = generousLimit);

// Processes events and reads records until the data of queueNumber joined reach count bytes; that
// data. records, when given, receives every record read.
std::string pumpOnQueue(int16_t queueNumber, std::size_t count, std::vector<RxRecord> *records = nullptr);

// Reads from a test peer, processing events, until count bytes arrived or the limit passed.
QByteArray pumpRead(QAbstractSocket &peer, qsizetype count);

// Settings text, queue number, open; the status afterwards is the caller's to check.
void openChannel(ClCommChannel &channel, const QString &settings, int16_t queueNumber);

// A clock the test moves by hand, for the reconnect pacing of TCP clients.
struct ManualClock
{
    double seconds = 1000.0;

    SocketChannelEnvironment environment(std::function<bool()> quitRequested = [] { return false; });
};

// Loads the core library and leaves its receive queue empty before and after each case. The
// library outlives the channels of the derived fixtures, which close through it.
class SocketChannelTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    ScopedCoreLibrary coreLibrary;
};

} // namespace tess::test
