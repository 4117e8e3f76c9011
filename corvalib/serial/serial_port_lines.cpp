/*
 * Switches DTR, RTS and the break signal, and reports modem status. Commands are letters in the
 * low byte of an integer. DTR and RTS share one path that updates the port record first and the
 * device second, while modem status comes from the worker's cache or straight from the device.
 */
#include "corvalib/serial/serial_port_access.h"
#include "corvalib/serial/serial_port_layer.h"

#include "corvalib/serial/serial_break.h"
#include "corvalib/serial/serial_device_io.h"
#include "corvalib/serial/serial_errors.h"
#include "corvalib/serial/serial_line_counters.h"
#include "corvalib/serial/serial_modem_lines.h"

namespace corvalib {
namespace {

constexpr uint8_t lineFlagDtr = 0x01;
constexpr uint8_t lineFlagRts = 0x02;

// Success of a driver call is 1; a failure is reported as such, with its error saved.
int32_t driverCallResult(int error)
{
    return error == 0 ? 1 : failWithErrno(error);
}

// "S" raises and "C" drops the line and records it; "R" reads the library's own record.
int32_t switchOutputLine(int32_t port, int32_t command, ModemLine line)
{
    return onOpenPort(port, [&](PortRecord &record) -> int32_t {
        const uint8_t flag = line == ModemLine::dtr ? lineFlagDtr : lineFlagRts;
        const char letter = static_cast<char>(command & 0xFF);
        // The answer is the line's own bit, so a raised RTS reads as 2, not 1.
        if (letter == 'R')
            return record.lineFlags.load() & flag;
        if (letter != 'S' && letter != 'C')
            return sioBadArgument;
        const bool on = letter == 'S';
        {
            // The lock covers the stored settings, which configuration calls also use. The block
            // ends it before withDevice, because the descriptor is used under the record's lock
            // too.
            std::lock_guard guard(record.lock);
            if (line == ModemLine::dtr)
                record.control.dtrControl = on ? DtrControl::enable : DtrControl::disable;
            else
                record.control.rtsControl = on ? RtsControl::enable : RtsControl::disable;
        }
        // One atomic bit operation leaves the other line's flag alone. The record is updated
        // before the device call and is not rolled back, so after a failure "R" still reports the
        // state last asked for.
        if (on)
            record.lineFlags.fetch_or(flag);
        else
            record.lineFlags.fetch_and(static_cast<uint8_t>(~flag));
        return driverCallResult(withDevice(record, [&](int fd) { return setModemLine(fd, line, on); }));
    });
}

} // namespace

int32_t sioDTR(int32_t port, int32_t command)
{
    return switchOutputLine(port, command, ModemLine::dtr);
}

int32_t sioRTS(int32_t port, int32_t command)
{
    return switchOutputLine(port, command, ModemLine::rts);
}

int32_t sioBrkSig(int32_t port, int32_t command)
{
    return onOpenPort(port, [&](PortRecord &record) -> int32_t {
        switch (static_cast<char>(command & 0xFF)) {
        case 'A':
        case 'C': {
            const bool on = static_cast<char>(command & 0xFF) == 'A';
            return driverCallResult(withDevice(record, [&](int fd) { return setBreakState(fd, on); }));
        }
        // "D" asks about a received break, not the one sent with "A": 0x10 when the error flag is
        // set, 0 when it is not or the status cannot be read.
        case 'D': {
            DriverStatus status;
            return readDriverStatus(record, status) ? static_cast<int32_t>(status.errors & errorBreak) : 0;
        }
        default:
            return sioBadArgument;
        }
    });
}

int32_t sioModemStatus(int32_t port, uint32_t mask)
{
    if (!isValidPort(port))
        return sioBadPort;
    PortRecord &record = portRecord(port);
    // The cache is tried before the open check, so with a worker and bit 0 of mode set the call
    // answers even while the device is closed.
    if (record.hasWorker.load() && (record.mode.load() & 1))
        return static_cast<int32_t>(record.modemStatus.load() & mask);
    return onOpenPort(port, [&](PortRecord &open) -> int32_t {
        uint32_t status = 0;
        // A device whose lines cannot be read, such as a pseudo-terminal, reports every line as
        // off instead of an error.
        if (withDevice(open, [&](int fd) { return readModemStatus(fd, status); }) != 0)
            status = 0;
        return static_cast<int32_t>(status & mask);
    });
}

} // namespace corvalib
