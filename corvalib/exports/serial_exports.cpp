/*
 * Exposes the serial port functions with C linkage and int32_t results, so callers see neither C++
 * types nor exceptions. Nearly every entry hands its arguments unchanged to the serial layer
 * inside guardedExport, which turns an exception into the failure value named in that call. The
 * lambdas capture by reference, which holds because guardedExport runs them before it returns. The
 * failure value differs between entries, so it belongs to each one's contract.
 */
#include "corvalib/corvalib.h"
#include "corvalib/frame/export_guard.h"
#include "corvalib/serial/com_worker.h"
#include "corvalib/serial/serial_errors.h"
#include "corvalib/serial/serial_port_layer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

using namespace corvalib;

// The two queue sizes are accepted but ignored; whatever the caller passes there has no effect.
extern "C" int32_t SioResetExt(int32_t port, int32_t /*rxQueueSize*/, int32_t /*txQueueSize*/, int32_t baud,
    int32_t parity, int32_t stopBits, int32_t dataBits, int32_t errorChar, int32_t flowMode)
{
    return guardedExport(sioSystemFailure,
        [&] { return sioResetExt(port, baud, parity, stopBits, dataBits, errorChar, flowMode); });
}

extern "C" int32_t SioParmsExt(
    int32_t port, int32_t parity, int32_t stopBits, int32_t dataBits, int32_t errorChar, int32_t flowMode)
{
    return guardedExport(
        sioSystemFailure, [&] { return sioParmsExt(port, parity, stopBits, dataBits, errorChar, flowMode); });
}

extern "C" int32_t SioBaud(int32_t port, int32_t baud)
{
    return guardedExport(sioSystemFailure, [&] { return sioBaud(port, baud); });
}

extern "C" int32_t SioDone(int32_t port)
{
    return guardedExport(0, [&] {
        // The worker is stopped before the port is closed, so that it is not left working on a
        // port that is gone. The result is that of the close.
        stopComWorker(port);
        return sioClosePort(port);
    });
}

extern "C" int32_t SioDTR(int32_t port, int32_t command)
{
    return guardedExport(sioSystemFailure, [&] { return sioDTR(port, command); });
}

extern "C" int32_t SioRTS(int32_t port, int32_t command)
{
    return guardedExport(sioSystemFailure, [&] { return sioRTS(port, command); });
}

extern "C" int32_t SioBrkSig(int32_t port, int32_t command)
{
    return guardedExport(sioSystemFailure, [&] { return sioBrkSig(port, command); });
}

// The four line queries differ only in the single bit they pass to sioModemStatus: 0x10 here, then
// 0x20, 0x40 and 0x80.
extern "C" int32_t SioCTS(int32_t port)
{
    return guardedExport(0, [&] { return sioModemStatus(port, 0x10); });
}

extern "C" int32_t SioDSR(int32_t port)
{
    return guardedExport(0, [&] { return sioModemStatus(port, 0x20); });
}

extern "C" int32_t SioRI(int32_t port)
{
    return guardedExport(0, [&] { return sioModemStatus(port, 0x40); });
}

extern "C" int32_t SioDCD(int32_t port)
{
    return guardedExport(0, [&] { return sioModemStatus(port, 0x80); });
}

extern "C" int32_t SioTxClear(int32_t port)
{
    return guardedExport(0, [&] { return sioTxClear(port); });
}

extern "C" int32_t SioRxClear(int32_t port)
{
    return guardedExport(0, [&] { return sioRxClear(port); });
}

extern "C" int32_t SioTxQue(int32_t port)
{
    return guardedExport(0, [&] { return sioTxQue(port); });
}

extern "C" int32_t SioRxQue(int32_t port)
{
    return guardedExport(0, [&] { return sioRxQue(port); });
}

extern "C" int32_t SioStatus(int32_t port, int32_t mask)
{
    return guardedExport(-1, [&] { return sioStatus(port, mask); });
}

extern "C" int32_t SioPutc(int32_t port, int32_t byte)
{
    return guardedExport(sioCannotStart, [&] { return sioPutc(port, byte); });
}

extern "C" int32_t SioPuts(int32_t port, const uint8_t *buffer, int32_t length)
{
    return guardedExport(sioCannotStart, [&] { return sioPuts(port, buffer, length); });
}

extern "C" int32_t SioGetc(int32_t port)
{
    return guardedExport(sioCannotStart, [&] { return sioGetc(port); });
}

extern "C" int32_t SioGets(int32_t port, uint8_t *buffer, int32_t length)
{
    return guardedExport(sioCannotStart, [&] { return sioGets(port, buffer, length); });
}

extern "C" int32_t SioUnGetc(int32_t port, int32_t byte)
{
    return guardedExport(0, [&] { return sioUnGetc(port, byte); });
}

extern "C" int32_t SioWinError(char *buffer, int32_t size)
{
    // The failure value is an argument, so the error code is read before the body runs and
    // survives a failure while the text is built.
    return guardedExport(static_cast<int32_t>(lastSystemError()), [&] {
        const uint32_t error = lastSystemError();
        const std::string text = lastSystemErrorText();
        if (size > 0 && buffer) {
            // One byte is kept for the terminator: with size 8, a 20-character text is cut to 7
            // characters plus the null. The size > 0 test above keeps the subtraction from
            // wrapping.
            const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size) - 1);
            std::memcpy(buffer, text.data(), n);
            buffer[n] = '\0';
        } else if (size == 0) {
            std::fprintf(stderr, "SioWinError: %s", text.c_str());
        }
        return static_cast<int32_t>(error);
    });
}

extern "C" int32_t SioTimer(void)
{
    const auto sinceBoot = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceBoot).count();
    // Keeps the low 32 bits, so the count wraps after 2^32 ms, about 49.7 days, and turns negative
    // halfway. Subtract two readings as unsigned values to get an interval across the wrap.
    return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

extern "C" int32_t SioDebug(int32_t command)
{
    return command == 82 ? 82 : -1;
}
