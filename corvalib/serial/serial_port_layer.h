#pragma once

#include <cstdint>

// The serial layer's operations behind the Sio exports. Ports are numbered 0 to 255; results are
// the SioError codes (serial_errors.h) or the values each export documents. Every operation may
// be called from the program's thread and the port's worker at once; none blocks longer than
// its documented wait, and none holds a library lock.
namespace corvalib {

// 0 for a port 0 to 255, else sioBadPort.
int32_t sioCheckPort(int32_t port);

// Opens the device that the port map gives for COM port+1: read and write, exclusive (TIOCEXCL
// and an exclusive flock, so that no other program shares it), non-blocking, then purges both
// directions. 0, or sioSystemFailure with the error saved.
int32_t sioOpenPort(int32_t port);

// Opens and configures a port (a rate of 0 opens it in raw mode and leaves the line as it is).
int32_t sioResetExt(int32_t port, int32_t baud, int32_t parity, int32_t stopBits, int32_t dataBits,
    int32_t errorChar, int32_t flowMode);
int32_t sioParmsExt(
    int32_t port, int32_t parity, int32_t stopBits, int32_t dataBits, int32_t errorChar, int32_t flowMode);
int32_t sioBaud(int32_t port, int32_t baud);

// Closes an open port (its worker must be stopped first): 1 when the close succeeded, 0 when it
// failed, or the SioError of a bad or closed port.
int32_t sioClosePort(int32_t port);

// Closes the port if it is open, opens it again and reapplies the stored line settings.
int32_t sioReopenPort(int32_t port);

int32_t sioDTR(int32_t port, int32_t command);
int32_t sioRTS(int32_t port, int32_t command);
int32_t sioBrkSig(int32_t port, int32_t command);

// The modem status bits AND mask: the worker's cached status while it watches the lines,
// otherwise the device's.
int32_t sioModemStatus(int32_t port, uint32_t mask);

int32_t sioTxClear(int32_t port);
int32_t sioRxClear(int32_t port);
int32_t sioTxQue(int32_t port);
int32_t sioRxQue(int32_t port);
int32_t sioStatus(int32_t port, int32_t mask);
int32_t sioPutc(int32_t port, int32_t byte);
int32_t sioPuts(int32_t port, const uint8_t *buffer, int32_t length);
int32_t sioGetc(int32_t port);
int32_t sioGets(int32_t port, uint8_t *buffer, int32_t length);
int32_t sioUnGetc(int32_t port, int32_t byte);

// For the COM worker: the pushed-back byte alone, or what has arrived (up to max bytes) after
// the driver status and error flags were read into the record. 0 when nothing waits.
int32_t sioReadAvailable(int32_t port, uint8_t *buffer, int32_t max);

} // namespace corvalib
