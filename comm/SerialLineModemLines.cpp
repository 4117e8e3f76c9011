/*
 * Drives and reads the control lines of the port at m_portIndex and reads its driver directly into
 * the core's input buffer. setWantedLines only stores RTS and DTR; applyRTSDTR passes them to the
 * driver. pollModemLines refreshes the kept input states, while clearToSend asks the driver afresh
 * when the flow control needs CTS. A negative result of the serial layer means failure.
 */
#include "comm/SerialLineOperations.h"

#include "binding/modDLLSupport.h"

#include <algorithm>

namespace {

constexpr int32_t commandSet = 'S';
constexpr int32_t commandClear = 'C';
constexpr int32_t commandAssertBreak = 'A';
constexpr int32_t flowRtsCts = 1;
constexpr int32_t flowRtsToggle = 3;

} // namespace

void SerialLineOperations::setWantedLines(bool rts, bool dtr)
{
    m_rtsWanted = rts;
    m_dtrWanted = dtr;
}

bool SerialLineOperations::applyRTSDTR()
{
    // With these flow controls the driver drives RTS itself.
    if (m_settings.flowControl != flowRtsCts && m_settings.flowControl != flowRtsToggle) {
        // A failed RTS ends the call before DTR is tried.
        if (modDLLSupport::SioRTS(m_portIndex, m_rtsWanted ? commandSet : commandClear) < 0)
            return false;
    }
    return modDLLSupport::SioDTR(m_portIndex, m_dtrWanted ? commandSet : commandClear) >= 0;
}

bool SerialLineOperations::pollModemLines(bool &changed)
{
    using LineRead = modDLLSupport::BoundExport<decltype(::SioCTS)>;
    // Pairs each library read with the member that keeps its state, so one loop serves all four
    // lines.
    const struct
    {
        const LineRead &read;
        bool &kept;
    } lines[] = {
        { modDLLSupport::SioCTS, m_cts },
        { modDLLSupport::SioDCD, m_dcd },
        { modDLLSupport::SioDSR, m_dsr },
        { modDLLSupport::SioRI, m_ri },
    };
    changed = false;
    for (const auto &line : lines) {
        const int32_t result = line.read(m_portIndex);
        const bool on = result > 0;
        changed = changed || on != line.kept;
        // Stored before the failure check: a failed read leaves its line off, the lines after it
        // keep their old states, and changed may already be true when false is returned.
        line.kept = on;
        if (result < 0)
            return false;
    }
    return true;
}

bool SerialLineOperations::applyBreak(bool on)
{
    return modDLLSupport::SioBrkSig(m_portIndex, on ? commandAssertBreak : commandClear) >= 0;
}

bool SerialLineOperations::applyParity(int16_t parity)
{
    // m_settings is not written, so applyParity(-1) after a switch puts the configured parity back
    // on the port.
    const int32_t applied = parity < 0 || parity > 4 ? m_settings.parity : parity;
    return modDLLSupport::SioParmsExt(m_portIndex, applied, m_settings.stopBits, m_settings.dataBits,
               m_settings.replacementCharacter, m_settings.flowControl)
        >= 0;
}

bool SerialLineOperations::clearToSend() const
{
    if (m_settings.flowControl != flowRtsCts)
        return true;
    return modDLLSupport::SioCTS(m_portIndex) > 0;
}

bool SerialLineOperations::transmitBufferEmpty(int16_t queueNumber) const
{
    // Bytes that have left the library's transmit queue can still wait in the driver, so both are
    // asked. Without a queue number the driver alone decides.
    if (modDLLSupport::libPortTXBytes(m_portIndex) != 0)
        return false;
    return queueNumber <= 0 || modDLLSupport::libTXQueueStatus(queueNumber) == 0;
}

SerialLineOperations::DirectRead SerialLineOperations::readInput(ChannelCore &core)
{
    const int32_t waiting = modDLLSupport::SioRxQue(m_portIndex);
    if (waiting < 0)
        return DirectRead::error;
    if (waiting > 0) {
        // The driver may hold more than the size asked for at open; the rest waits for the next call.
        const int32_t wanted = std::min(waiting, driverBufferSize);
        const int32_t read = modDLLSupport::SioGets(m_portIndex, m_directReadBuffer.data(), wanted);
        if (read < 0)
            return DirectRead::error;
        // The bytes have already left the driver here, so on overflow the whole read is dropped
        // and the buffer keeps what it had. Reaching the limit exactly counts as overflow too.
        if (core.inputBuffer.size() + read >= ChannelCore::inputBufferLimit) {
            core.status = ChannelStatus::Overflow;
        } else {
            for (int32_t i = 0; i < read; ++i)
                core.inputBuffer.appendCharacter(m_directReadBuffer[static_cast<std::size_t>(i)]);
        }
    }
    return waiting == driverBufferSize ? DirectRead::driverBufferFull : DirectRead::read;
}
