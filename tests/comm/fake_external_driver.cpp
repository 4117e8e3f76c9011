/*
 * Plays the outside driver and its channels from a DriverScript that the test owns.
 * ScopedFakeDriver installs a factory; the engine gets a driver from it and the driver hands out
 * the channels, all working on the same script. Most calls leave a line in its log in the order
 * they come, and the answers and failures are read from it. The script must therefore outlive the
 * driver and every channel.
 */
#include "tests/comm/fake_external_driver.h"

#include "comm/ChannelSettingsString.h"

#include <stdexcept>

namespace tess::test {

FakeExternalChannel::FakeExternalChannel(DriverScript &script, int index)
    : m_script(script)
    , m_index(index)
{
}

void FakeExternalChannel::record(const QString &call)
{
    // The index counts from 0 and the log from 1, so index 0 writes "channel 1 open".
    m_script.calls << QStringLiteral("channel %1 %2").arg(m_index + 1).arg(call);
}

int32_t FakeExternalChannel::authorize(const QString &accessCode)
{
    record(QStringLiteral("authorize"));
    // Noted before the answer is looked up, so a refused code is on record as well.
    m_script.accessCodes << accessCode;
    return m_script.channelAuthorizeResults.at(static_cast<std::size_t>(m_index));
}

bool FakeExternalChannel::transmitWords(std::span<const SequenceElement> words)
{
    bool accept = m_script.acceptTransmit;
    // Queued answers are used up first, one per call, and then acceptTransmit decides. With false,
    // true queued and acceptTransmit true, the calls are refused, accepted, accepted.
    if (!m_script.transmitAnswers.empty()) {
        accept = m_script.transmitAnswers.front();
        m_script.transmitAnswers.pop_front();
    }
    if (!accept) {
        record(QStringLiteral("transmitWords refused"));
        m_status = ChannelStatus::Error;
        m_lastError = QStringLiteral("Transmit buffer overflow.");
        return false;
    }
    record(QStringLiteral("transmitWords"));
    // An accepted send also ends the error state that an earlier refusal left.
    m_status = ChannelStatus::Open;
    m_lastError.clear();
    m_script.transmitted.emplace_back(words.begin(), words.end());
    // From here the transmitter counts as busy until the test sets it empty again.
    if (m_script.busyAfterTransmit)
        m_script.transmitterEmpty = false;
    return true;
}

void FakeExternalChannel::setChannelSettings(const QString &text)
{
    record(QStringLiteral("settings ") + text);
    // The log keeps the text as it was handed over, the channel keeps the prepared form, from
    // which kind and name are worked out on each request.
    m_settings = ChannelSettingsString::prepare(text);
}

ChannelType FakeExternalChannel::channelType() const
{
    return ChannelSettingsString::kindOf(m_settings);
}

QString FakeExternalChannel::channelName() const
{
    return ChannelSettingsString::channelName(m_settings, channelType());
}

void FakeExternalChannel::setQueueID(int16_t queueNumber)
{
    record(QStringLiteral("queue %1").arg(queueNumber));
    m_queue = queueNumber;
}

void FakeExternalChannel::setRs232_watchModemSignals(bool watch)
{
    record(QStringLiteral("watch %1").arg(watch));
}

void FakeExternalChannel::openChannel()
{
    record(QStringLiteral("open"));
    // There is no return value, so a caller learns of the failure from the status and the last
    // error.
    if (m_script.failOpen[m_index]) {
        m_status = ChannelStatus::Error;
        m_lastError = QStringLiteral("Device not available.");
    } else {
        m_status = ChannelStatus::Open;
    }
}

void FakeExternalChannel::closeChannel()
{
    record(QStringLiteral("close"));
    m_status = ChannelStatus::Closed;
}

void FakeExternalChannel::clearChannelErrors()
{
    m_lastError.clear();
    // Only an error state turns into closed; an open channel stays open and just loses its error
    // text.
    if (m_status == ChannelStatus::Error)
        m_status = ChannelStatus::Closed;
}

bool FakeExternalChannel::transmitData(std::span<const SequenceElement>, int32_t, int32_t)
{
    record(QStringLiteral("transmitData"));
    // Refuses without touching the status. Words are accepted through transmitWords alone.
    return false;
}

void FakeExternalChannel::rs232_setRTSDTR(bool rts, bool dtr)
{
    record(QStringLiteral("rts %1 dtr %2").arg(rts).arg(dtr));
}

void FakeExternalChannel::rs232_getRTSDTR(bool &rts, bool &dtr) const
{
    // These come from the script and not from the last rs232_setRTSDTR, so a test can let the two
    // differ.
    rts = m_script.storedRts;
    dtr = m_script.storedDtr;
}

void FakeExternalChannel::rs232_readHandshakeLines(bool &cts, bool &dsr, bool &dcd, bool &ri)
{
    record(QStringLiteral("read lines"));
    cts = m_script.handshakeLines[0];
    dsr = m_script.handshakeLines[1];
    dcd = m_script.handshakeLines[2];
    ri = m_script.handshakeLines[3];
}

void FakeExternalChannel::rs232_setBreak(bool on)
{
    record(QStringLiteral("break %1").arg(on));
}

void FakeExternalChannel::rs232_switchParity(int16_t parity)
{
    record(QStringLiteral("parity %1").arg(parity));
}

FakeExternalDriver::~FakeExternalDriver()
{
    // Makes the moment of release visible in the order of calls.
    m_script.calls << QStringLiteral("driver released");
}

int32_t FakeExternalDriver::authorize(const QString &accessCode)
{
    m_script.calls << QStringLiteral("driver authorize");
    m_script.accessCodes << accessCode;
    return m_script.driverAuthorizeResult;
}

bool FakeExternalDriver::getChannel(std::unique_ptr<ExternalCommChannel> &channel)
{
    m_script.calls << QStringLiteral("driver getChannel");
    // A request beyond the scripted number is logged too, but leaves the caller's pointer as it
    // was.
    if (m_channelsGiven >= m_script.channelsToGive)
        return false;
    // The count before the increment becomes the index: 0 for the first channel, 1 for the second.
    channel = std::make_unique<FakeExternalChannel>(m_script, m_channelsGiven++);
    return true;
}

void FakeExternalDriver::setPriorityLevel(int32_t level)
{
    m_script.calls << QStringLiteral("driver priority %1").arg(level);
}

int32_t FakeExternalDriver::rxQueueStatus()
{
    return m_script.queueStatus;
}

void FakeExternalDriver::rxQueueErase()
{
    m_script.calls << QStringLiteral("driver rxQueueErase");
    m_script.records.clear();
}

int32_t FakeExternalDriver::rxQueueRead(std::vector<int16_t> &words)
{
    // -1 means an empty queue and leaves words unchanged; a record without data can so still
    // answer 0.
    if (m_script.records.empty())
        return -1;
    // Moved out before the pop, which destroys the element in the queue.
    DriverScript::Record next = std::move(m_script.records.front());
    m_script.records.pop_front();
    words = std::move(next.words);
    return next.dataWords;
}

int32_t FakeExternalDriver::getHiresTime(CorvalibSystemTime &time, bool keepCached)
{
    m_script.calls << QStringLiteral("driver getHiresTime %1").arg(keepCached);
    time = m_script.time;
    return m_script.clockState;
}

ScopedFakeDriver::ScopedFakeDriver(DriverScript &script)
{
    // The script is captured by reference, so it has to live as long as the factory is installed.
    ExternalCommDriver::setFactory([&script]() -> std::unique_ptr<ExternalCommDriver> {
        script.calls << QStringLiteral("driver create");
        // The attempt is logged before the throw, so a failed start still shows in the calls.
        if (script.throwOnCreate)
            throw std::runtime_error("the driver's process did not start");
        return std::make_unique<FakeExternalDriver>(script);
    });
}

ScopedFakeDriver::~ScopedFakeDriver()
{
    // Takes the factory away again, so that the next case does not reach a script that is gone.
    ExternalCommDriver::setFactory(nullptr);
}

} // namespace tess::test
