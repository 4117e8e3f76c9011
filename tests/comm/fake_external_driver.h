#pragma once

#include "comm/ExternalCommDriver.h"

#include <QStringList>
#include <deque>
#include <memory>
#include <vector>

namespace tess::test {

// What the fake driver and its channels were asked, in order ("driver authorize", "channel 1
// open", ...), and how they answer. Shared, so that it outlives the objects the engine releases.
struct DriverScript
{
    QStringList calls;
    QStringList accessCodes; // every code passed to an authorize, driver's first
    int32_t driverAuthorizeResult = 0;
    std::vector<int32_t> channelAuthorizeResults { 0, 0 };
    int channelsToGive = 2;
    bool throwOnCreate = false;

    // Channel behaviour, by channel index 0 and 1.
    bool failOpen[2] = { false, false };
    bool transmitterEmpty = true;
    // What transmitWords answers: the next of transmitAnswers while there are any, else
    // acceptTransmit. A refused block leaves the channel in error as a full transmit queue does,
    // an accepted one clears its error; it leaves the transmitter busy when busyAfterTransmit is
    // set.
    std::deque<bool> transmitAnswers;
    bool acceptTransmit = true;
    bool busyAfterTransmit = false;
    bool handshakeLines[4] = { false, false, false, false }; // CTS, DSR, DCD, RI
    bool storedRts = false;
    bool storedDtr = false;
    bool ready[2] = { true, true };
    // Every element array that transmitWords accepted.
    std::vector<std::vector<SequenceElement>> transmitted;

    // Driver queue: records as rxQueueRead gives them (the words and the n it reports).
    struct Record
    {
        std::vector<int16_t> words;
        int32_t dataWords;
    };
    std::deque<Record> records;
    int32_t queueStatus = 0;
    CorvalibSystemTime time { 2023, 12, 0, 31, 23, 59, 59, 900 };
    int32_t clockState = 6;
};

// A channel of the fake driver: keeps its settings and status as a channel does and records the
// engine's calls into the script.
class FakeExternalChannel final : public ExternalCommChannel
{
public:
    FakeExternalChannel(DriverScript &script, int index);

    int32_t authorize(const QString &accessCode) override;
    bool transmitWords(std::span<const SequenceElement> words) override;

    void setChannelSettings(const QString &text) override;
    QString channelSettings() const override { return m_settings; }
    ChannelType channelType() const override;
    QString channelName() const override;
    int32_t channelDataMode() const override { return 0; }
    void setQueueID(int16_t queueNumber) override;
    int16_t queueID() const override { return m_queue; }
    void setRs232_watchModemSignals(bool watch) override;
    void openChannel() override;
    void closeChannel() override;
    ChannelStatus channelStatus() const override { return m_status; }
    QString channelLastError() const override { return m_lastError; }
    int32_t channelLastErrNum() const override { return m_lastError.isEmpty() ? 0 : 31; }
    void clearChannelErrors() override;
    bool readyForTransmission() override { return m_script.ready[m_index]; }
    bool transmitBufferEmpty() override { return m_script.transmitterEmpty; }
    bool transmitData(std::span<const SequenceElement> data, int32_t first, int32_t last) override;
    void rs232_setRTSDTR(bool rts, bool dtr) override;
    void rs232_getRTSDTR(bool &rts, bool &dtr) const override;
    void rs232_readHandshakeLines(bool &cts, bool &dsr, bool &dcd, bool &ri) override;
    void rs232_setBreak(bool on) override;
    void rs232_switchParity(int16_t parity) override;
    QString server_remoteHost() const override { return QString(); }

private:
    void record(const QString &call);

    DriverScript &m_script;
    int m_index;
    QString m_settings;
    int16_t m_queue = 0;
    ChannelStatus m_status = ChannelStatus::Closed;
    QString m_lastError;
};

class FakeExternalDriver final : public ExternalCommDriver
{
public:
    explicit FakeExternalDriver(DriverScript &script)
        : m_script(script)
    {
    }
    ~FakeExternalDriver() override;

    int32_t authorize(const QString &accessCode) override;
    bool getChannel(std::unique_ptr<ExternalCommChannel> &channel) override;
    void setPriorityLevel(int32_t level) override;
    int32_t rxQueueStatus() override;
    void rxQueueErase() override;
    int32_t rxQueueRead(std::vector<int16_t> &words) override;
    int32_t getHiresTime(CorvalibSystemTime &time, bool keepCached) override;

private:
    DriverScript &m_script;
    int m_channelsGiven = 0;
};

// Makes ExternalCommDriver::create() give fake drivers on the script for the scope.
class ScopedFakeDriver
{
public:
    explicit ScopedFakeDriver(DriverScript &script);
    ~ScopedFakeDriver();
    ScopedFakeDriver(const ScopedFakeDriver &) = delete;
    ScopedFakeDriver &operator=(const ScopedFakeDriver &) = delete;
};

} // namespace tess::test
