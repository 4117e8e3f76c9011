/*
 * Runs one channel through its life: settings are assigned, the channel is opened, data go out and
 * come in, and it is closed. openChannel builds an object for the kind of channel from the stored
 * values, and transmitting, fetching and closing are passed on to it. The open flag, status, last
 * error and input buffer live in m_core, which that object and the serial line work on as well.
 * The object is used only behind a test that the channel is open or that the object exists.
 * Exceptions end here: they become the channel's last error, a plain false, or nothing at all for
 * the line switching calls.
 */
#include "comm/ClCommChannel.h"

#include "comm/ClCommChannelRuntimeError.h"
#include "comm/SocketErrors.h"

namespace {

// Marks processIncomingData as running for the length of one call.
class BusyMark
{
public:
    explicit BusyMark(bool &flag)
        : flag(flag)
    {
        flag = true;
    }
    // Clears the flag on every way out of the call, exceptions included. A copy would clear it too
    // early when destroyed, hence the deleted copy operations.
    ~BusyMark() { flag = false; }
    BusyMark(const BusyMark &) = delete;
    BusyMark &operator=(const BusyMark &) = delete;

private:
    bool &flag;
};

} // namespace

ClCommChannel::ClCommChannel(QObject *parent)
    : QObject(parent)
    , m_socketHost { this, [this] { processIncomingData(); }, &m_socketEnvironment }
{
    // Gives the channel legal settings from the start, stored as "COM1:9600,NONE,8,1", so it can
    // be opened before any text is assigned.
    setChannelSettings(QStringLiteral("COM1"));
}

ClCommChannel::~ClCommChannel()
{
    if (m_core.isOpen)
        forceClose();
}

int32_t ClCommChannel::channelDataMode() const
{
    // get_if gives null when the variant holds another type, so the flag is read only for HID
    // values.
    const auto *hid = std::get_if<HidSettings>(&m_values);
    return m_type == ChannelType::UsbHid && hid != nullptr && !hid->pFlag ? 1 : 0;
}

bool ClCommChannel::isDevicePort() const
{
    return ChannelSettingsString::isDevicePort(m_type);
}

QString ClCommChannel::channelName() const
{
    return ChannelSettingsString::channelName(m_settingsText, m_type);
}

QString ClCommChannel::channelNameShort() const
{
    return ChannelSettingsString::channelNameShort(m_settingsText, m_type);
}

QString ClCommChannel::rs232_settings() const
{
    return ChannelSettingsString::rs232Settings(m_settingsText, m_type);
}

void ClCommChannel::setChannelSettings(const QString &text)
{
    try {
        // Comes before the comparison below, so assigning the same text again still clears an
        // earlier error.
        clearChannelErrors();
        const ChannelSettingsParse parse = ChannelSettingsString::parse(text);
        // The stored text is the normal form. Assigning "COM1" to a channel that holds
        // "COM1:9600,NONE,8,1" therefore does not stop here but is applied again.
        if (parse.preparedText == m_settingsText)
            return;
        if (!parse.isLegal()) {
            // Only status and error change. An open channel goes on with its old settings, and the
            // next processIncomingData sets the status back to Open.
            m_core.status = ChannelStatus::IllegalSettings;
            m_core.setLastError(
                ChannelSettingsString::illegalSettingsMessage(parse.kind, parse.preparedText), -1);
            return;
        }
        if (m_core.isOpen)
            applyToOpenChannel(parse);
        else
            store(parse);
    } catch (...) {
        failWithRuntimeError();
    }
}

// Needs a legal parse. Kind, text and values change together, because applyToOpenChannel picks the
// type to read from the values by the kind.
void ClCommChannel::store(const ChannelSettingsParse &parse)
{
    m_type = parse.kind;
    m_settingsText = parse.normalisedText;
    m_values = *parse.values;
}

void ClCommChannel::applyToOpenChannel(const ChannelSettingsParse &parse)
{
    // Both kinds are tested before std::get, which throws when the variant holds another type.
    // Only COM ports are changed in place; a tap is closed and reopened even on the same port.
    const bool samePort = m_type == ChannelType::Com && parse.kind == ChannelType::Com
        && std::get<DevicePortSettings>(m_values).portNumber
            == std::get<DevicePortSettings>(*parse.values).portNumber;
    if (samePort) {
        reconfigureComPort(parse);
        return;
    }
    // The order matters: openChannel returns at once while the channel is open, and it builds the
    // new object from the stored values.
    closeChannel();
    store(parse);
    openChannel();
}

// A reconfiguration the serial layer refuses is reported as an error, and a port that had to be
// closed on the way is reported closed; the new settings are kept either way, so that the next
// open applies them whole.
void ClCommChannel::reconfigureComPort(const ChannelSettingsParse &parse)
{
    const QString params = std::get<DevicePortSettings>(*parse.values).params;
    store(parse);
    switch (m_serialLine.reconfigure(m_core, params)) {
    case SerialLineOperations::Reconfiguration::applied:
        m_core.status = ChannelStatus::Open;
        break;
    case SerialLineOperations::Reconfiguration::refused:
        m_core.status = ChannelStatus::Error;
        break;
    case SerialLineOperations::Reconfiguration::portClosed:
        m_core.isOpen = false;
        // Leaves the same state as closeChannel, an empty buffer and no kind object, but with
        // status Error so that the loss of the port shows.
        m_core.inputBuffer.clear();
        m_kind.reset();
        m_core.status = ChannelStatus::Error;
        break;
    }
}

bool ClCommChannel::readyForTransmission()
{
    if (!m_core.isOpen)
        return false;
    try {
        return m_kind->readyForTransmission();
    } catch (...) {
        return false;
    }
}

bool ClCommChannel::transmitBufferEmpty()
{
    // Only COM ports are asked; every other kind counts as empty, even when closed. A closed COM
    // port answers false.
    if (m_type != ChannelType::Com)
        return true;
    try {
        return m_core.isOpen && m_kind->transmitBufferEmpty();
    } catch (...) {
        return false;
    }
}

void ClCommChannel::setQueueID(int16_t queueNumber)
{
    if (!m_core.isOpen)
        m_core.queueNumber = queueNumber;
}

void ClCommChannel::openChannel()
{
    m_core.clearLastError();
    if (m_core.isOpen)
        return;
    try {
        m_kind = makeChannelKind(m_values, m_core, m_serialLine, m_socketHost);
        m_core.isOpen = m_kind->open();
        m_core.status = m_core.isOpen ? ChannelStatus::Open : ChannelStatus::Error;
        if (!m_core.isOpen)
            m_kind.reset();
    } catch (...) {
        m_core.isOpen = false;
        // A socket refused at open is told in the channel's own words where it has them.
        const ChannelRuntimeError error = ChannelRuntimeError::fromCurrentException();
        m_core.fail(SocketErrors::knownErrorText(error.number).value_or(error.formatted()), error.number);
        // Lets the object release what a failed open had begun, so it has to run before the object
        // is dropped. If building the object failed there is none, which forceClose allows for.
        forceClose();
        m_kind.reset();
    }
}

void ClCommChannel::closeChannel()
{
    if (m_core.isOpen)
        m_core.inputBuffer.clear();
    m_core.clearLastError();
    if (!m_core.isOpen)
        return;
    // Cleared before the kind object closes, so that a processIncomingData call arriving meanwhile
    // finds a closed channel and returns.
    m_core.isOpen = false;
    try {
        m_core.status = m_kind->close() ? ChannelStatus::Closed : ChannelStatus::Error;
    } catch (...) {
        failWithRuntimeError();
    }
    // The object goes even when closing failed; the next open builds a new one.
    m_kind.reset();
}

bool ClCommChannel::transmitData(std::span<const SequenceElement> data, int32_t first, int32_t last)
{
    // The last element of an element array is its end marker.
    const int64_t lastSendable = static_cast<int64_t>(data.size()) - 2;
    // Both indexes are inclusive and are cut to the sendable part in 64 bits, so extreme values
    // cannot overflow. With five elements, first -1 and last 10 give 0 to 3, a count of 4. An
    // empty span gives a count below 1.
    const int64_t from = std::max<int64_t>(first, 0);
    const int64_t to = std::min<int64_t>(last, lastSendable);
    const int64_t count = to - from + 1;
    if (!m_core.isOpen)
        return false;
    if (count > ChannelCore::transmitLimit) {
        m_core.fail(QStringLiteral("Data packet to transmit is too large"), -1);
        return false;
    }
    // Has to precede subspan, where a negative count would turn into a huge unsigned one.
    if (count <= 0)
        return false;
    try {
        return m_kind->transmit(
            data.subspan(static_cast<std::size_t>(from), static_cast<std::size_t>(count)));
    } catch (...) {
        failWithRuntimeError();
        return false;
    }
}

void ClCommChannel::clearChannelErrors()
{
    m_core.status = m_core.isOpen ? ChannelStatus::Open : ChannelStatus::Closed;
    m_core.clearLastError();
}

std::vector<SequenceElement> ClCommChannel::readData()
{
    std::vector<SequenceElement> elements = m_core.inputBuffer.IntSequence();
    // The array is one element longer than the buffer's content, for the end marker. Reading
    // empties the buffer, so a second call returns an array of one element.
    elements.resize(static_cast<std::size_t>(m_core.inputBuffer.size()) + 1);
    m_core.inputBuffer.clear();
    return elements;
}

SequenceElement ClCommChannel::ReadCharacter()
{
    if (m_core.inputBuffer.size() == 0)
        return sequenceEndMarker;
    return m_core.inputBuffer.removeCharacter(0);
}

void ClCommChannel::processIncomingData()
{
    // A call made while another is running, for instance by a slot of evNewInputData, returns
    // without fetching.
    if (m_busy)
        return;
    const BusyMark running(m_busy);
    try {
        if (!m_core.isOpen)
            return;
        // Set before fetching, so an Overflow seen below comes from this pass and not from an
        // earlier one.
        m_core.status = ChannelStatus::Open;
        m_kind->fetchIncomingData();
        if (m_core.inputBuffer.size() > 0) {
            // After an overflow the data have gaps, so the rest is dropped too. The signal is
            // still sent, and its receivers find the buffer empty and the status Overflow.
            if (m_core.status == ChannelStatus::Overflow)
                m_core.inputBuffer.clear();
            emit evNewInputData();
        }
    } catch (...) {
        failWithRuntimeError();
    }
}

QString ClCommChannel::server_remoteHost() const
{
    return m_core.isOpen && m_kind ? m_kind->remoteHost() : QString();
}

int32_t ClCommChannel::libraryWorkerPort() const
{
    return m_core.isOpen && m_kind ? m_kind->libraryWorkerPort() : ChannelKind::noLibraryWorker;
}

void ClCommChannel::setSocketEnvironment(SocketChannelEnvironment environment)
{
    m_socketEnvironment = std::move(environment);
}

void ClCommChannel::rs232_setRTSDTR(bool rts, bool dtr)
{
    // The wanted states are kept even when no COM port is open; only switching the lines needs
    // one.
    m_serialLine.setWantedLines(rts, dtr);
    if (!isOpenCom())
        return;
    try {
        m_serialLine.applyRTSDTR();
    } catch (...) {
        // Line switching reports nothing.
    }
}

void ClCommChannel::rs232_getRTSDTR(bool &rts, bool &dtr) const
{
    rts = m_serialLine.rtsWanted();
    dtr = m_serialLine.dtrWanted();
}

void ClCommChannel::rs232_readHandshakeLines(bool &cts, bool &dsr, bool &dcd, bool &ri)
{
    if (isOpenCom()) {
        try {
            // The call requires this flag, but its answer is not used: the line states are
            // reported whether they changed or not.
            bool changed = false;
            m_serialLine.pollModemLines(changed);
        } catch (...) {
            // The states kept from the last poll stand.
        }
    }
    cts = m_serialLine.cts();
    dsr = m_serialLine.dsr();
    dcd = m_serialLine.dcd();
    ri = m_serialLine.ri();
}

void ClCommChannel::rs232_setBreak(bool on)
{
    if (!isOpenCom())
        return;
    try {
        m_serialLine.applyBreak(on);
    } catch (...) {
        // Break switching reports nothing.
    }
}

void ClCommChannel::rs232_switchParity(int16_t parity)
{
    if (!isOpenCom())
        return;
    try {
        m_serialLine.applyParity(parity);
    } catch (...) {
        // Parity switching reports nothing.
    }
}

bool ClCommChannel::rs232_isPortAvailable(int16_t portNumber)
{
    return SerialLineOperations::isPortAvailable(portNumber);
}

QString ClCommChannel::rs232_findNextPort(int16_t lowestPortNumber)
{
    return SerialLineOperations::findNextPort(lowestPortNumber);
}

void ClCommChannel::setRs232_watchModemSignals(bool watch)
{
    if (!m_core.isOpen)
        m_serialLine.watchModemSignals = watch;
}

bool ClCommChannel::rs232_watchModemSignals() const
{
    // A WTP port reports true whatever was set.
    return m_type == ChannelType::Wtp || m_serialLine.watchModemSignals;
}

void ClCommChannel::failWithRuntimeError()
{
    // Reads the exception being handled, so this may be called only from inside a catch block.
    const ChannelRuntimeError error = ChannelRuntimeError::fromCurrentException();
    m_core.fail(error.formatted(), error.number);
}

void ClCommChannel::forceClose()
{
    // Leaves the object and the open flag in place; resetting them is up to the caller.
    if (m_kind)
        m_kind->forceClose();
}
