#pragma once

/*
 * libcorvalib.so: the core communication library's whole boundary.
 *
 * Every function takes and returns one int32_t per 32-bit argument word. A 16-bit argument
 * (channel, mode, priority, identifier) is read from the low half of its word, so a channel with
 * bit 15 set counts as negative. Element arrays are int16_t arrays, byte buffers are uint8_t
 * arrays, strings are zero-terminated. The library copies what it needs before it returns and
 * keeps no pointer of the caller. No function throws, prints or exits; every one returns its
 * integer result. Each declaration below states its contract: the thread it may be called from,
 * its results and the size of any buffer the caller provides.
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

// Caller's thread. Initialises the channel tables (once per process) and returns the library
// version, 2.4.11 packed as 132107.
CORVALIB_EXPORT int32_t libInit(void);

// Caller's thread. Initialises the channel tables (once per process); its arguments are ignored.
CORVALIB_EXPORT int32_t SioGetReg(int32_t unused1, int32_t unused2);

// Any thread. The CRC of the given order (1 to 32, clamped) over the low bytes of data[first] to
// data[last] (a negative first counts as 0); refIn and refOut reflect when above 0.
CORVALIB_EXPORT int32_t libCalcCRC(int32_t order, int32_t polynom, int32_t init, int32_t xorOut,
    int32_t refIn, int32_t refOut, const int16_t *data, int32_t first, int32_t last);

// Any thread. The standard rate within 5 % of rate, else rate.
CORVALIB_EXPORT int32_t libAlignToStdBitrate(int32_t rate);

/* ---- Serial port layer (port 0 is COM1) ---- */

// Every Sio function may be called from any thread; results are the serial layer's codes: -1 port
// outside 0 to 255, -3 port not open, -13 a read or write cannot start, -100 busy or no data,
// -101 bad argument, -103 a system call failed (its error kept for SioWinError).

// Opens COM port+1 exclusively and configures it (baud 0: opened in raw mode, line left as it
// is). The kernel keeps tty buffers of its own size, so the two buffer sizes asked for are not
// used. 0, -1 or -103.
CORVALIB_EXPORT int32_t SioResetExt(int32_t port, int32_t rxQueueSize, int32_t txQueueSize, int32_t baud,
    int32_t parity, int32_t stopBits, int32_t dataBits, int32_t errorChar, int32_t flowMode);

// Sets parity, stop bits, data bits, error character and flow control of an open port. 0 or -103.
CORVALIB_EXPORT int32_t SioParmsExt(
    int32_t port, int32_t parity, int32_t stopBits, int32_t dataBits, int32_t errorChar, int32_t flowMode);

// Sets the rate of an open port (0 keeps the device's rate, never hanging the line up).
// 1, or -103 when the device refuses it.
CORVALIB_EXPORT int32_t SioBaud(int32_t port, int32_t baud);

// Stops the port's worker (even when the port is closed), then closes the port after dropping
// what is still to be written. 1 when closed, 0 when the close failed, -1 or -3.
CORVALIB_EXPORT int32_t SioDone(int32_t port);

// "S" raises DTR, "C" drops it (1, or -103 when the device refuses); "R" reads the library's
// record of it (0 or 1); other letters -101.
CORVALIB_EXPORT int32_t SioDTR(int32_t port, int32_t command);

// As SioDTR for RTS; "R" gives 0 or 2.
CORVALIB_EXPORT int32_t SioRTS(int32_t port, int32_t command);

// "A" starts and "C" ends a break (1, or -103); "D" reads and clears the error flags and gives
// the break flag 0x10 or 0; other letters -101.
CORVALIB_EXPORT int32_t SioBrkSig(int32_t port, int32_t command);

// The input lines: 0x10 when CTS is on, else 0 (the worker's view while it watches the lines).
CORVALIB_EXPORT int32_t SioCTS(int32_t port);

// 0x20 when DSR is on, else 0.
CORVALIB_EXPORT int32_t SioDSR(int32_t port);

// 0x40 when the ring line is on, else 0.
CORVALIB_EXPORT int32_t SioRI(int32_t port);

// 0x80 when DCD is on, else 0.
CORVALIB_EXPORT int32_t SioDCD(int32_t port);

// Drops what waits to be sent, in the library and in the device; 0.
CORVALIB_EXPORT int32_t SioTxClear(int32_t port);

// Drops what has arrived and the pushed-back byte; 0.
CORVALIB_EXPORT int32_t SioRxClear(int32_t port);

// Bytes still to be sent (0 when the device does not answer).
CORVALIB_EXPORT int32_t SioTxQue(int32_t port);

// Bytes that have arrived and wait to be read (0 when the device does not answer).
CORVALIB_EXPORT int32_t SioRxQue(int32_t port);

// The error flags since the last reading AND mask (reading clears them); -1 when the device does
// not answer.
CORVALIB_EXPORT int32_t SioStatus(int32_t port, int32_t mask);

// Writes one byte and waits up to 10 s for the device to take it: 1, -100, -13.
CORVALIB_EXPORT int32_t SioPutc(int32_t port, int32_t byte);

// Copies the bytes and starts writing them without waiting: 1; -101 for no buffer or a length
// of 0 or less; -100 while the previous write is still going; -13.
CORVALIB_EXPORT int32_t SioPuts(int32_t port, const uint8_t *buffer, int32_t length);

// The pushed-back byte, else one byte that has arrived AND the data mask; -100 when none has.
CORVALIB_EXPORT int32_t SioGetc(int32_t port);

// The pushed-back byte alone (1), else up to length bytes that have arrived: their number; -13
// when the read fails or there is no buffer or a negative length.
CORVALIB_EXPORT int32_t SioGets(int32_t port, uint8_t *buffer, int32_t length);

// Pushes a byte back (any value, 0 included) for the next read; 0.
CORVALIB_EXPORT int32_t SioUnGetc(int32_t port, int32_t byte);

// Writes the text of the last saved system error into buffer (size bytes, zero-terminated,
// cut to fit). A library has no window to show it in: with size 0 the text goes to standard
// error instead. Returns the saved error number.
CORVALIB_EXPORT int32_t SioWinError(char *buffer, int32_t size);

// Milliseconds since the system started, wrapping at 32 bits.
CORVALIB_EXPORT int32_t SioTimer(void);

// 82 for the command 82 ("R"), otherwise -1.
CORVALIB_EXPORT int32_t SioDebug(int32_t command);

/* ---- Receive and transmit queues ---- */

// Any thread. QueueStatus of the receive queue: 0 empty, 1 not empty, 2 full.
CORVALIB_EXPORT int32_t libRXQueueStatus(void);

// Any thread. The number of data words in the receive queue.
CORVALIB_EXPORT int32_t libRXQueueBytes(void);

// Any thread. Removes every receive entry; 0.
CORVALIB_EXPORT int32_t libRXQueueErase(void);

// Any thread. The data words dropped since the last call: refused by the full receive queue or
// removed by libRXQueueErase (at most 2^31 - 1; the rest stays for the next call).
CORVALIB_EXPORT int32_t libRXQueueDropped(void);

// The program's thread. Forwarding inside the library: the COM, pipe and HID workers that receive
// data on the queue `channel` (0 to 255) also put them into the transmit queue txChannel (0 to
// 10), before the receive queue, waking the worker of the COM port `port` (-1 for none) as
// libTXQueueWrite does. A block that the transmit queue refuses waits in the worker, which reads
// nothing more from its device meanwhile. txChannel -1 ends the route (a waiting block is
// dropped). 0, or -1 for a channel or txChannel out of range.
CORVALIB_EXPORT int32_t libRXQueueForward(int32_t channel, int32_t txChannel, int32_t port);

// The program's thread. Writes the oldest receive record into buffer (which holds 8202 words) and
// returns its number of data words; -1 (after nine zeros and -1) when the queue is empty.
CORVALIB_EXPORT int32_t libRXQueueRead(int16_t *buffer);

// Any thread. Queues up to 8192 bytes, stamped now, under the channel; the number queued, 0 when
// length is 0 or less or the queue is full.
CORVALIB_EXPORT int32_t libRXQueueWriteBytes(const uint8_t *data, int32_t length, int32_t channel);

// Any thread. words hold year, month, day, hour, minute, second, millisecond, status and then count
// data words; up to 8192 of them are queued with that time and status. The number queued, 0 when
// count is 0 or less or the queue is full.
CORVALIB_EXPORT int32_t libRXQueueWriteWordsAndTime(const int16_t *words, int32_t count, int32_t channel);

// Any thread. QueueStatus of a transmit queue; 0 for a channel outside 0 to 10.
CORVALIB_EXPORT int32_t libTXQueueStatus(int32_t channel);

// Any thread. The number of words in a transmit queue; 0 for a channel outside 0 to 10.
CORVALIB_EXPORT int32_t libTXQueueBytes(int32_t channel);

// Any thread. Removes every entry of a transmit queue: 0, or 1 for a channel outside 0 to 10.
CORVALIB_EXPORT int32_t libTXQueueErase(int32_t channel);

// The program's thread. Queues up to 8192 words for the channel's worker and, when the COM port's
// transmitter is idle, wakes its worker so it sends at once (port -1 for pipe and HID channels,
// whose workers poll). The number of words queued; 0 when count is 0 or less or the queue is full;
// -1 for a channel outside 0 to 10.
CORVALIB_EXPORT int32_t libTXQueueWrite(int32_t port, const int16_t *words, int32_t count, int32_t channel);

// Any thread. Bytes waiting in the port's output buffer: the worker's last reading while the port
// has a worker, else the driver's; -3 for a closed port, -1 for a port outside 0 to 255.
CORVALIB_EXPORT int32_t libPortTXBytes(int32_t port);

/* ---- High-resolution clock ---- */

// Any thread. Re-bases the clock on the current system time; mode 0 counter, 1 external steered,
// other external free-running. 0 when a time base is set up, 1 when there is no counter.
CORVALIB_EXPORT int32_t libInitHiresTime(int32_t mode);

// Any thread. Fills time with the local date and time of the clock; returns the clock state 0 to
// 10 (4: the plain local time, without a time base).
CORVALIB_EXPORT int32_t libGetHiresTime(CorvalibSystemTime *time);

/* ---- Workers: COM port, FTDI tap, tap accessory, named pipe, USB HID ---- */

// Program's thread. Channel 0 to 10 starts the worker of an open port: 0; 1 when a worker runs
// already or the channel is outside 0 to 10 (nothing changes); -3 for a closed port; -106 when
// no thread can be made. The channel's transmit queue is erased first. Mode bit 0 watches the
// modem lines, bit 1 turns loss handling off; idleMs (16-bit signed) is the event wait and the
// idle time-stamp period. Channel -1 stops the worker (woken at once, waited for up to 5000 ms)
// and returns 1. -1 for a port outside 0 to 255.
CORVALIB_EXPORT int32_t libInitQueueing(
    int32_t port, int32_t channel, int32_t mode, int32_t priority, int32_t idleMs);

// Caller's thread. Starts an FTDI monitoring tap: opens D2XX device deviceIndex, configures it for
// the monitored line (baud, parity 0-4, stopBits 0-2, dataBits, errorChar replacing bytes received
// with an error when 1 to 127) and starts its worker, which queues everything received under
// queue number channel (0 to 10). A tap already running on the channel is stopped first.
// 0 started; -1 bad channel, no thread, or a worker that did not end at an earlier close still
// running; -2 D2XX library missing or incomplete; 1 to 18 the D2XX
// status of the failing open or configuration step.
CORVALIB_EXPORT int32_t libInitFTDIMonitor(int32_t deviceIndex, int32_t channel, int32_t priority,
    int32_t baud, int32_t parity, int32_t stopBits, int32_t dataBits, int32_t errorChar);

// Caller's thread. Stops the tap's worker, waiting up to 5000 ms, and closes its device. 0 when the
// worker ended in time; 1 when it did not (it is left to end on its own), none was running, or the
// channel is outside 0 to 10.
CORVALIB_EXPORT int32_t libCloseFTDIMonitor(int32_t channel);

// Caller's thread. Starts the tap accessory with D2XX device number deviceIndex (0 to 15): opens
// and configures it (baud 1 or less: 9600 with the automatic bit-rate scan) and starts the worker
// that queues the DCE side's data under dceQueue and the DTE side's under dteQueue (0 to 10), its
// status under 0 and its notes under 100 and up; with timeMode (0 to 2) its clock may drive the
// library clock. For an accessory already running it only stores the arguments.
// 0 started or running; -1 bad argument, a worker already running (also one that did not end at
// an earlier close), or no thread; -2 D2XX library
// missing or incomplete; else the open sequence's failure (a D2XX status, 18 for a refused
// acknowledgement).
CORVALIB_EXPORT int32_t libInitKestroMonitor(int32_t deviceIndex, int32_t dceQueue, int32_t dteQueue,
    int32_t priority, int32_t baud, int32_t parity, int32_t stopBits, int32_t dataBits, int32_t errorChar,
    int32_t signalLevel, int32_t timeMode);

// Caller's thread. Stops the accessory's worker (both of its channels), waiting up to 5000 ms,
// closes the accessory and returns the library clock to its counter mode. 0, also for an index
// outside 0 to 15; 1 when the worker did not end in time (it is left to end on its own).
CORVALIB_EXPORT int32_t libCloseKestroMonitor(int32_t deviceIndex);

// Results of libInitPipeClient and libInitHidDevice, each with its own cause.
enum CorvalibStartResult {
    CORVALIB_START_OK = 0,
    CORVALIB_START_STILL_RUNNING = -1, // a worker still runs on the channel
    CORVALIB_START_NOT_OPENED = -2, // the pipe or the device cannot be opened
    CORVALIB_START_BAD_NAME = -3, // not a plain pipe name, or its socket path is too long
    CORVALIB_START_BAD_ARGUMENT = -4, // channel outside 0 to 10, or pipe type outside 0 to 2
    CORVALIB_START_NO_THREAD = -5, // the system could not start the worker
    CORVALIB_START_FOLDER_NOT_PRIVATE = -6, // the pipe folder under /tmp is not this user's alone
};

// Caller's thread. Connects as a client to the pipe name, given as "\\.\pipe\NAME" or as NAME:
// the Unix-domain socket NAME in the user's pipe folder ($XDG_RUNTIME_DIR/tessaline/pipe, else
// /tmp/tessaline-UID/pipe, made 0700 when missing and refused unless it is a folder of this user
// closed to everyone else). type 0 reads and writes, 1 only reads, 2 only writes. Starts the
// channel's worker, which queues what arrives under channel (0 to 10) and writes that channel's
// transmit queue into the pipe; it reports a lost pipe as a channel-lost entry every 500 ms and
// does not reconnect. A CorvalibStartResult.
CORVALIB_EXPORT int32_t libInitPipeClient(const char *name, int32_t channel, int32_t type, int32_t priority);

// Caller's thread. Stops the channel's worker, waiting up to 5000 ms, and closes the pipe; the
// channel's transmit queue is erased. 0 when the worker ended in time; 1 when it did not (it is
// left to end on its own) or none was running; -1 for a channel outside 0 to 10.
CORVALIB_EXPORT int32_t libClosePipeClient(int32_t channel);

// Caller's thread. Opens a USB HID device, by vendorId and productId when both are non-zero, else
// by its hidraw path (/dev/hidrawN), and starts the channel's worker. Each transmit entry of
// channel (0 to 10) goes out as output reports of reportSize payload bytes (0: the device's own
// output report size), each led by reportId (255: the leading bytes of the entry give it) and the
// last padded with zeros; each input report becomes one receive entry, in mode 1 without its
// report identifier and trailing zero bytes. A lost device is reported as a channel-lost entry and
// reopened every 200 ms. A CorvalibStartResult (never BAD_NAME or FOLDER_NOT_PRIVATE).
CORVALIB_EXPORT int32_t libInitHidDevice(int32_t channel, int32_t priority, int32_t reportId,
    int32_t reportSize, int32_t mode, int32_t vendorId, int32_t productId, const char *path);

// Caller's thread. Stops the channel's worker, waiting up to 5000 ms, and closes its device; the
// channel's transmit queue is erased. 0 when the worker ended in time; 1 when it did not (it is
// left to end on its own), none was running, or the channel is outside 0 to 10.
CORVALIB_EXPORT int32_t libCloseHidDevice(int32_t channel);

#ifdef __cplusplus
}
#endif
