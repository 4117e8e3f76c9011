#pragma once

/*
 * libcorvalib.so: the core communication library's whole boundary.
 *
 * Every function takes and returns one int32_t per 32-bit argument word. A 16-bit argument
 * (channel, mode, priority, identifier) is read from the low half of its word, so a channel with
 * bit 15 set counts as negative. Element arrays are int16_t arrays, byte buffers are uint8_t
 * arrays, strings are zero-terminated. The library copies what it needs before it returns and
 * keeps no pointer of the caller. No function throws, prints or exits; every one returns its
 * integer result.
 *
 * hidapi's functions are reachable through the library as well (it links hidapi); they keep
 * hidapi's own declarations and are not repeated here.
 */

#include <stdint.h>

#define CORVALIB_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* Local date and time of a receive entry or a time stamp; dayOfWeek 0 is Sunday. */
typedef struct CorvalibSystemTime
{
    uint16_t year;
    uint16_t month;
    uint16_t dayOfWeek;
    uint16_t day;
    uint16_t hour;
    uint16_t minute;
    uint16_t second;
    uint16_t milliseconds;
} CorvalibSystemTime;

/* ---- Library frame ---- */

CORVALIB_EXPORT int32_t libInit(void);
CORVALIB_EXPORT int32_t SioGetReg(int32_t unused1, int32_t unused2);
CORVALIB_EXPORT int32_t libCalcCRC(int32_t order, int32_t polynom, int32_t init, int32_t xorOut,
    int32_t refIn, int32_t refOut, const int16_t *data, int32_t first, int32_t last);
CORVALIB_EXPORT int32_t libAlignToStdBitrate(int32_t rate);

/* ---- Serial port layer (port 0 is COM1) ---- */

CORVALIB_EXPORT int32_t SioResetExt(int32_t port, int32_t rxQueueSize, int32_t txQueueSize, int32_t baud,
    int32_t parity, int32_t stopBits, int32_t dataBits, int32_t errorChar, int32_t flowMode);
CORVALIB_EXPORT int32_t SioParmsExt(
    int32_t port, int32_t parity, int32_t stopBits, int32_t dataBits, int32_t errorChar, int32_t flowMode);
CORVALIB_EXPORT int32_t SioBaud(int32_t port, int32_t baud);
CORVALIB_EXPORT int32_t SioDone(int32_t port);
CORVALIB_EXPORT int32_t SioDTR(int32_t port, int32_t command);
CORVALIB_EXPORT int32_t SioRTS(int32_t port, int32_t command);
CORVALIB_EXPORT int32_t SioBrkSig(int32_t port, int32_t command);
CORVALIB_EXPORT int32_t SioCTS(int32_t port);
CORVALIB_EXPORT int32_t SioDSR(int32_t port);
CORVALIB_EXPORT int32_t SioRI(int32_t port);
CORVALIB_EXPORT int32_t SioDCD(int32_t port);
CORVALIB_EXPORT int32_t SioTxClear(int32_t port);
CORVALIB_EXPORT int32_t SioRxClear(int32_t port);
CORVALIB_EXPORT int32_t SioTxQue(int32_t port);
CORVALIB_EXPORT int32_t SioRxQue(int32_t port);
CORVALIB_EXPORT int32_t SioStatus(int32_t port, int32_t mask);
CORVALIB_EXPORT int32_t SioPutc(int32_t port, int32_t byte);
CORVALIB_EXPORT int32_t SioPuts(int32_t port, const uint8_t *buffer, int32_t length);
CORVALIB_EXPORT int32_t SioGetc(int32_t port);
CORVALIB_EXPORT int32_t SioGets(int32_t port, uint8_t *buffer, int32_t length);
CORVALIB_EXPORT int32_t SioUnGetc(int32_t port, int32_t byte);
CORVALIB_EXPORT int32_t SioWinError(char *buffer, int32_t size);
CORVALIB_EXPORT int32_t SioTimer(void);
CORVALIB_EXPORT int32_t SioDebug(int32_t command);

/* ---- Receive and transmit queues ---- */

CORVALIB_EXPORT int32_t libRXQueueStatus(void);
CORVALIB_EXPORT int32_t libRXQueueBytes(void);
CORVALIB_EXPORT int32_t libRXQueueErase(void);
CORVALIB_EXPORT int32_t libRXQueueRead(int16_t *buffer);
CORVALIB_EXPORT int32_t libRXQueueWriteBytes(const uint8_t *data, int32_t length, int32_t channel);
CORVALIB_EXPORT int32_t libRXQueueWriteWordsAndTime(const int16_t *words, int32_t count, int32_t channel);
CORVALIB_EXPORT int32_t libTXQueueStatus(int32_t channel);
CORVALIB_EXPORT int32_t libTXQueueBytes(int32_t channel);
CORVALIB_EXPORT int32_t libTXQueueErase(int32_t channel);
CORVALIB_EXPORT int32_t libTXQueueWrite(int32_t port, const int16_t *words, int32_t count, int32_t channel);
CORVALIB_EXPORT int32_t libPortTXBytes(int32_t port);

/* ---- High-resolution clock ---- */

CORVALIB_EXPORT int32_t libInitHiresTime(int32_t mode);
CORVALIB_EXPORT int32_t libGetHiresTime(CorvalibSystemTime *time);

/* ---- Workers: COM port, FTDI tap, tap accessory, named pipe, USB HID ---- */

CORVALIB_EXPORT int32_t libInitQueueing(
    int32_t port, int32_t channel, int32_t mode, int32_t priority, int32_t idleMs);
CORVALIB_EXPORT int32_t libInitFTDIMonitor(int32_t deviceIndex, int32_t channel, int32_t priority,
    int32_t baud, int32_t parity, int32_t stopBits, int32_t dataBits, int32_t errorChar);
CORVALIB_EXPORT int32_t libCloseFTDIMonitor(int32_t channel);
CORVALIB_EXPORT int32_t libInitKestroMonitor(int32_t deviceIndex, int32_t dceQueue, int32_t dteQueue,
    int32_t priority, int32_t baud, int32_t parity, int32_t stopBits, int32_t dataBits, int32_t errorChar,
    int32_t signalLevel, int32_t timeMode);
CORVALIB_EXPORT int32_t libCloseKestroMonitor(int32_t deviceIndex);
CORVALIB_EXPORT int32_t libInitPipeClient(const char *name, int32_t channel, int32_t type, int32_t priority);
CORVALIB_EXPORT int32_t libClosePipeClient(int32_t channel);
CORVALIB_EXPORT int32_t libInitHidDevice(int32_t channel, int32_t priority, int32_t reportId,
    int32_t reportSize, int32_t mode, int32_t vendorId, int32_t productId, const char *path);
CORVALIB_EXPORT int32_t libCloseHidDevice(int32_t channel);

#ifdef __cplusplus
}
#endif
