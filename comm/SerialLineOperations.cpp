/*
 * Opens, reconfigures and closes a COM port through the core library, while a program-wide set of
 * port indices decides which channel object may work on it. open parses the parameters, claims the
 * port, resets it, sets its lines and starts the worker last; a failure after the claim ends in
 * close. reconfigure compares the new parameters with m_settings to decide which library calls are
 * needed. Exceptions in both end in failAndClose, which records them in the core.
 */
#include "comm/SerialLineOperations.h"

#include "binding/modDLLSupport.h"
#include "comm/ChannelLineParameters.h"
#include "comm/ClCommChannelRuntimeError.h"
#include "comm/PortMapFile.h"
#include "project/settings/ProgramSettings.h"

#include <set>

namespace {

constexpr int32_t workerPriority = 14;
constexpr int32_t modeWatchModemLines = 1;
constexpr int32_t modeNoHotplug = 2;
constexpr int32_t errorPortAlreadyOpen = -2;
// The system refused the port's device: the message then names the device file.
constexpr int32_t errorSystemFailure = -103;

// The COM ports held by the program's channel objects, by index. Never destroyed, so that a
// channel object that outlives static destruction can still let go of its port.
std::set<int32_t> &claimedPorts()
{
    static std::set<int32_t> &ports = *new std::set<int32_t>;
    return ports;
}

} // namespace

bool SerialLineSettings::sameFraming(const SerialLineSettings &other) const
{
    // The baud rate is left out because reconfigure sets it with a library call of its own.
    return parity == other.parity && dataBits == other.dataBits && stopBits == other.stopBits
        && flowControl == other.flowControl && replacementCharacter == other.replacementCharacter;
}

SerialLineOperations::~SerialLineOperations()
{
    // Gives up the claim only and calls no library function, so an open port has to go through
    // close() first.
    releasePort();
}

std::optional<SerialLineSettings> SerialLineOperations::readSettings(const QString &params) const
{
    const ChannelLineParameters line = ChannelSettingsString::readLineParameters(params);
    // Starts from the current settings, so a text without framing fields keeps parity, data bits
    // and stop bits as they were.
    SerialLineSettings settings = m_settings;
    settings.baudRate = line.baudRate;
    // Only a text that begins with "NONE" can have fewer than four fields; it keeps the framing.
    if (line.fieldCount >= 4) {
        settings.parity = line.parity;
        settings.dataBits = line.dataBits;
        settings.stopBits = line.stopBits;
    }
    settings.flowControl = line.flowControl;
    // Set before the sixth field is looked at, so a text without one returns to this default
    // instead of keeping an earlier character.
    settings.replacementCharacter = 63;
    if (line.fieldCount >= 6 && line.replacementCharacter) {
        // Checked before the cast to a byte, which would turn 256 into 0 without notice.
        if (*line.replacementCharacter < 0 || *line.replacementCharacter > 255)
            return std::nullopt;
        settings.replacementCharacter = static_cast<uint8_t>(*line.replacementCharacter);
    }
    return settings;
}

bool SerialLineOperations::claimPort()
{
    if (m_holdsPort)
        return true;
    // insert reports false when another object holds the index. m_holdsPort then stays false, so
    // neither close nor the destructor can erase that object's claim.
    m_holdsPort = claimedPorts().insert(m_portIndex).second;
    return m_holdsPort;
}

void SerialLineOperations::releasePort()
{
    if (m_holdsPort)
        claimedPorts().erase(m_portIndex);
    m_holdsPort = false;
}

void SerialLineOperations::failAndClose(ChannelCore &core)
{
    // Has to run inside a catch block, where there is a current exception to read. It is recorded
    // before close, which may raise another one.
    const ChannelRuntimeError error = ChannelRuntimeError::fromCurrentException();
    core.setLastError(error.formatted(), error.number);
    try {
        close();
    } catch (...) {
        releasePort();
    }
}

bool SerialLineOperations::open(ChannelCore &core, int16_t portNumber, const QString &params)
{
    try {
        // COM3 has index 2. The index is also the key under which releasePort erases the claim, so
        // open expects an object that holds no port.
        m_portIndex = portNumber - 1;
        const std::optional<SerialLineSettings> settings = readSettings(params);
        if (!settings) {
            const ChannelRuntimeError error = ChannelRuntimeError::overflow();
            core.setLastError(error.formatted(), error.number);
            return false;
        }
        // Checked here, not only by the library's open, so that the message says why the port
        // stays closed rather than that its device is missing.
        if (const QString unreadMap = PortMapFile::unreadText(portNumber); !unreadMap.isEmpty()) {
            core.setLastError(unreadMap, errorSystemFailure);
            return false;
        }
        if (!claimPort()) {
            core.setLastError(modDLLSupport::sioErrorText(errorPortAlreadyOpen), errorPortAlreadyOpen);
            return false;
        }
        m_settings = *settings;
        m_settingsApplied = true;
        int32_t lastResult = modDLLSupport::SioResetExt(m_portIndex, driverBufferSize, driverBufferSize,
            m_settings.baudRate, m_settings.parity, m_settings.stopBits, m_settings.dataBits,
            m_settings.replacementCharacter, m_settings.flowControl);
        bool opened = lastResult >= 0;
        if (opened) {
            applyRTSDTR();
            bool changed = false;
            if (watchModemSignals)
                opened = pollModemLines(changed);
        }
        // The worker starts only after the reset and the line setup have succeeded. Without a
        // queue number none is started, and the port is read through readInput.
        if (opened && core.queueNumber > 0) {
            // The two mode values are separate bits: watching the modem lines with hotplug
            // disabled gives 1 + 2 = 3.
            const int32_t mode = (watchModemSignals ? modeWatchModemLines : 0)
                + (ProgramSettings::expertDisableComHotplug ? modeNoHotplug : 0);
            lastResult = modDLLSupport::libInitQueueing(
                m_portIndex, core.queueNumber, mode, workerPriority, ProgramSettings::comWaitTimeout);
            opened = lastResult >= 0;
        }
        if (lastResult < 0) {
            QString text = modDLLSupport::sioErrorText(lastResult);
            // The system's texts end with a line break of their own.
            if (lastResult == errorSystemFailure)
                text += (text.endsWith(QLatin1Char('\n')) ? QString() : QStringLiteral(" "))
                    + PortMapFile::deviceText(portNumber);
            core.setLastError(text, lastResult);
        }
        // Reached after the error text is stored. It also covers a port that the reset opened but
        // a later step refused, which would otherwise stay open and claimed.
        if (!opened)
            close();
        return opened;
    } catch (...) {
        failAndClose(core);
        return false;
    }
}

SerialLineOperations::Reconfiguration SerialLineOperations::reconfigure(
    ChannelCore &core, const QString &params)
{
    try {
        const std::optional<SerialLineSettings> settings = readSettings(params);
        if (!settings) {
            const ChannelRuntimeError error = ChannelRuntimeError::overflow();
            core.setLastError(error.formatted(), error.number);
            close();
            return Reconfiguration::portClosed;
        }
        // Copied before m_settings is overwritten, since the comparisons below need the old
        // values.
        const SerialLineSettings kept = m_settings;
        const bool keptApplied = m_settingsApplied;
        m_settings = *settings;
        // Cleared before the first library call, so an early return leaves it false. If the
        // framing is taken but the baud rate refused, the next call sends both again, even when
        // the parameters are the same.
        m_settingsApplied = false;
        if (!keptApplied || !m_settings.sameFraming(kept)) {
            const int32_t result
                = modDLLSupport::SioParmsExt(m_portIndex, m_settings.parity, m_settings.stopBits,
                    m_settings.dataBits, m_settings.replacementCharacter, m_settings.flowControl);
            if (result < 0) {
                core.setLastError(modDLLSupport::sioErrorText(result), result);
                return Reconfiguration::refused;
            }
        }
        // Going from 9600 to 19200 with the same framing skips SioParmsExt and makes this call
        // alone.
        if (!keptApplied || m_settings.baudRate != kept.baudRate) {
            const int32_t result = modDLLSupport::SioBaud(m_portIndex, m_settings.baudRate);
            if (result < 0) {
                core.setLastError(modDLLSupport::sioErrorText(result), result);
                return Reconfiguration::refused;
            }
        }
        m_settingsApplied = true;
        return Reconfiguration::applied;
    } catch (...) {
        failAndClose(core);
        return Reconfiguration::portClosed;
    }
}

bool SerialLineOperations::close()
{
    m_cts = m_dsr = m_dcd = m_ri = false;
    // Makes a repeated close harmless: without a claim the library is not called and the result is
    // true.
    if (!m_holdsPort)
        return true;
    // Released before SioDone, so the claim is gone even if that call throws.
    releasePort();
    return modDLLSupport::SioDone(m_portIndex) >= 0;
}
