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

// Every Sio function may be called from any thread; results are the serial layer's codes: -1 port
// outside 0 to 255, -3 port not open, -13 a read or write cannot start, -100 busy or no data,
// -101 bad argument, -103 a system call failed (its error kept for SioWinError).

// Opens COM port+1 exclusively and configures it (baud 0: opened in raw mode, line left as it
// is). The kernel keeps tty buffers of its own size, so the two buffer sizes asked for are not
// used. 0, -1 or -103.
extern "C" int32_t SioResetExt(int32_t port, int32_t /*rxQueueSize*/, int32_t /*txQueueSize*/, int32_t baud,
    int32_t parity, int32_t stopBits, int32_t dataBits, int32_t errorChar, int32_t flowMode)
{
    return guardedExport(sioSystemFailure,
        [&] { return sioResetExt(port, baud, parity, stopBits, dataBits, errorChar, flowMode); });
}

// Sets parity, stop bits, data bits, error character and flow control of an open port. 0 or -103.
extern "C" int32_t SioParmsExt(
    int32_t port, int32_t parity, int32_t stopBits, int32_t dataBits, int32_t errorChar, int32_t flowMode)
{
    return guardedExport(
        sioSystemFailure, [&] { return sioParmsExt(port, parity, stopBits, dataBits, errorChar, flowMode); });
}

// Sets the rate of an open port (0 keeps the device's rate, never hanging the line up).
// 1, or -103 when the device refuses it.
extern "C" int32_t SioBaud(int32_t port, int32_t baud)
{
    return guardedExport(sioSystemFailure, [&] { return sioBaud(port, baud); });
}

// Stops the port's worker (even when the port is closed), then closes the port after dropping
// what is still to be written. 1 when closed, 0 when the close failed, -1 or -3.
extern "C" int32_t SioDone(int32_t port)
{
    return guardedExport(0, [&] {
        stopComWorker(port);
        return sioClosePort(port);
    });
}

// "S" raises DTR, "C" drops it (1, or -103 when the device refuses); "R" reads the library's
// record of it (0 or 1); other letters -101.
extern "C" int32_t SioDTR(int32_t port, int32_t command)
{
    return guardedExport(sioSystemFailure, [&] { return sioDTR(port, command); });
}

// As SioDTR for RTS; "R" gives 0 or 2.
extern "C" int32_t SioRTS(int32_t port, int32_t command)
{
    return guardedExport(sioSystemFailure, [&] { return sioRTS(port, command); });
}

// "A" starts and "C" ends a break (1, or -103); "D" reads and clears the error flags and gives
// the break flag 0x10 or 0; other letters -101.
extern "C" int32_t SioBrkSig(int32_t port, int32_t command)
{
    return guardedExport(sioSystemFailure, [&] { return sioBrkSig(port, command); });
}

// The input lines: 0x10 when CTS is on, else 0 (the worker's view while it watches the lines).
extern "C" int32_t SioCTS(int32_t port)
{
    return guardedExport(0, [&] { return sioModemStatus(port, 0x10); });
}

// 0x20 when DSR is on, else 0.
extern "C" int32_t SioDSR(int32_t port)
{
    return guardedExport(0, [&] { return sioModemStatus(port, 0x20); });
}

// 0x40 when the ring line is on, else 0.
extern "C" int32_t SioRI(int32_t port)
{
    return guardedExport(0, [&] { return sioModemStatus(port, 0x40); });
}

// 0x80 when DCD is on, else 0.
extern "C" int32_t SioDCD(int32_t port)
{
    return guardedExport(0, [&] { return sioModemStatus(port, 0x80); });
}

// Drops what waits to be sent, in the library and in the device; 0.
extern "C" int32_t SioTxClear(int32_t port)
{
    return guardedExport(0, [&] { return sioTxClear(port); });
}

// Drops what has arrived and the pushed-back byte; 0.
extern "C" int32_t SioRxClear(int32_t port)
{
    return guardedExport(0, [&] { return sioRxClear(port); });
}

// Bytes still to be sent (0 when the device does not answer).
extern "C" int32_t SioTxQue(int32_t port)
{
    return guardedExport(0, [&] { return sioTxQue(port); });
}

// Bytes that have arrived and wait to be read (0 when the device does not answer).
extern "C" int32_t SioRxQue(int32_t port)
{
    return guardedExport(0, [&] { return sioRxQue(port); });
}

// The error flags since the last reading AND mask (reading clears them); -1 when the device does
// not answer.
extern "C" int32_t SioStatus(int32_t port, int32_t mask)
{
    return guardedExport(-1, [&] { return sioStatus(port, mask); });
}

// Writes one byte and waits up to 10 s for the device to take it: 1, -100, -13.
extern "C" int32_t SioPutc(int32_t port, int32_t byte)
{
    return guardedExport(sioCannotStart, [&] { return sioPutc(port, byte); });
}

// Copies the bytes and starts writing them without waiting: 1; -101 for no buffer or a length
// of 0 or less; -100 while the previous write is still going; -13.
extern "C" int32_t SioPuts(int32_t port, const uint8_t *buffer, int32_t length)
{
    return guardedExport(sioCannotStart, [&] { return sioPuts(port, buffer, length); });
}

// The pushed-back byte, else one byte that has arrived AND the data mask; -100 when none has.
extern "C" int32_t SioGetc(int32_t port)
{
    return guardedExport(sioCannotStart, [&] { return sioGetc(port); });
}

// The pushed-back byte alone (1), else up to length bytes that have arrived: their number; -13
// when the read fails or there is no buffer or a negative length.
extern "C" int32_t SioGets(int32_t port, uint8_t *buffer, int32_t length)
{
    return guardedExport(sioCannotStart, [&] { return sioGets(port, buffer, length); });
}

// Pushes a byte back (any value, 0 included) for the next read; 0.
extern "C" int32_t SioUnGetc(int32_t port, int32_t byte)
{
    return guardedExport(0, [&] { return sioUnGetc(port, byte); });
}

// Writes the text of the last saved system error into buffer (size bytes, zero-terminated,
// cut to fit). A library has no window to show it in: with size 0 the text goes to standard
// error instead. Returns the saved error number.
extern "C" int32_t SioWinError(char *buffer, int32_t size)
{
    return guardedExport(static_cast<int32_t>(lastSystemError()), [&] {
        const uint32_t error = lastSystemError();
        const std::string text = lastSystemErrorText();
        if (size > 0 && buffer) {
            const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size) - 1);
            std::memcpy(buffer, text.data(), n);
            buffer[n] = '\0';
        } else if (size == 0) {
            std::fprintf(stderr, "SioWinError: %s", text.c_str());
        }
        return static_cast<int32_t>(error);
    });
}

// Milliseconds since the system started, wrapping at 32 bits.
extern "C" int32_t SioTimer(void)
{
    const auto sinceBoot = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceBoot).count();
    return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

// 82 for the command 82 ("R"), otherwise -1.
extern "C" int32_t SioDebug(int32_t command)
{
    return command == 82 ? 82 : -1;
}
