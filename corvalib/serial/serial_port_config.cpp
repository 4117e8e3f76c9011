/*
 * Changes the framing, flow control or speed of an open port. Both operations edit a copy of the
 * stored settings and pass the whole set to the device, so fields they do not touch keep their
 * values.
 */
#include "corvalib/serial/serial_port_access.h"
#include "corvalib/serial/serial_port_layer.h"

#include "corvalib/serial/serial_device_io.h"
#include "corvalib/serial/serial_errors.h"
#include "corvalib/serial/serial_termios.h"

namespace corvalib {
namespace {

// The stored settings with a change, stored only when the device takes them.
template <class Change> int32_t changeAndApply(PortRecord &record, Change change)
{
    LineSettings settings = storedSettings(record);
    change(settings);
    const int error = applyAndStoreSettings(record, settings);
    return error == 0 ? 0 : failWithErrno(error);
}

} // namespace

int32_t sioParmsExt(
    int32_t port, int32_t parity, int32_t stopBits, int32_t dataBits, int32_t errorChar, int32_t flowMode)
{
    return onOpenPort(port, [&](PortRecord &record) -> int32_t {
        const int32_t applied = changeAndApply(record, [&](LineSettings &settings) {
            settings.parity = parity;
            settings.stopBits = stopBits;
            settings.dataBits = dataBits;
            setErrorCharAndFlow(settings, errorChar, flowMode);
        });
        // The mask changes only once the device has accepted the framing; a refused switch from 8
        // to 7 bits leaves it at 0xFF, matching the line still in use.
        if (applied == 0)
            record.dataMask = dataMaskFor(dataBits);
        return applied;
    });
}

int32_t sioBaud(int32_t port, int32_t baud)
{
    return onOpenPort(port, [&](PortRecord &record) -> int32_t {
        const int32_t applied = changeAndApply(
            record, [&](LineSettings &settings) { settings.baudRate = static_cast<uint32_t>(baud); });
        // Success is 1 here, while sioParmsExt reports 0.
        return applied == 0 ? 1 : applied;
    });
}

} // namespace corvalib
