#pragma once

// Control interface of the simulated D2XX library (libftd2xx_sim.so). Tests link the library and
// drive the simulated devices through these calls, while the code under test reaches the same
// library through its D2XX entry points. Devices are numbered by the order they were added; the
// D2XX device number of a device is its position among the devices currently plugged in.

#include <cstdint>

#define SIM_EXPORT __attribute__((visibility("default")))

extern "C" {

// Everything the simulated device keeps about its configuration, for tests to inspect.
struct SimFtDeviceState
{
    int open;
    int acquiring; // tap accessory: data acquisition switched on
    uint32_t baud;
    uint8_t wordLength, stopBits, parity;
    uint8_t errorChar, errorCharEnabled;
    uint8_t latency;
    uint32_t inTransferSize, outTransferSize;
    uint32_t readTimeout, writeTimeout;
    uint32_t eventMask;
    int resets;
    int opens;
};

// How the tap accessory answers the commands that it acknowledges or answers.
enum SimFtReplyMode {
    simReplyNormal = 0,
    simReplySilent = 1, // no reply at all
    simReplyLate = 2, // the reply arrives only after the next read has returned
    simReplyWrongCommand = 3, // an acknowledgement naming another command
    simReplyRefused = 4, // an acknowledgement with result 1
    simReplyShort = 5, // only the first byte of the reply
};

// Removes every device, forced failure, limit and log entry; calls held on a removed device return.
SIM_EXPORT void simFtReset();

// Adds a plugged-in device and returns its id (0, 1, ...).
SIM_EXPORT int simFtAddDevice(const char *description, const char *serial);
// Adds a tap accessory that answers the accessory's command frames.
SIM_EXPORT int simFtAddAccessory(const char *description, const char *serial);

// Unplugging makes every call on the device's handles fail and hides it from listing and opening;
// replugging brings it back at its place, closed.
SIM_EXPORT void simFtUnplug(int id);
SIM_EXPORT void simFtReplug(int id);

// Bytes arriving at a plain device, with the line status (overrun 0x02, parity 0x04, framing 0x08,
// break 0x10) that the device reports once at the next modem-status query.
SIM_EXPORT void simFtInjectBytes(int id, const uint8_t *data, uint32_t length, uint8_t lineStatus);
// Modem lines of a plain device (CTS 0x10, DSR 0x20, RI 0x40, DCD 0x80).
SIM_EXPORT void simFtSetModemLines(int id, uint8_t lines);
// Every read of the device returns at most this many bytes (0: no limit).
SIM_EXPORT void simFtLimitRead(int id, uint32_t maxBytes);
// While held, FT_GetStatus on the device blocks before it looks at the device, so a test can make
// several changes appear at once, or keep a worker stuck. simFtHeldCalls counts the blocked calls.
SIM_EXPORT void simFtHoldStatus(int id, int hold);
SIM_EXPORT int simFtHeldCalls(int id);

// While lost, arriving bytes signal no event notification, as when one came while nobody waited.
SIM_EXPORT void simFtLoseNotifications(int id, int lost);

// The next `count` calls of `function` (for example "FT_Purge") on any device fail with `status`;
// a count of -1 keeps failing until simFtClearFailures.
SIM_EXPORT void simFtFailNext(const char *function, uint32_t status, int count);
SIM_EXPORT void simFtClearFailures();

// The call log: one line per call, "FT_Open 0" for calls without a handle and "1:FT_SetBaudRate 9600"
// for calls on device 1. Returns the length of the whole text; copies what fits, NUL-terminated.
SIM_EXPORT int simFtCallLog(char *buffer, int size);
SIM_EXPORT void simFtClearCallLog();

// 1 and the state when the device exists, else 0.
SIM_EXPORT int simFtDeviceState(int id, SimFtDeviceState *state);

// Tap accessory: its microsecond clock, carried by every message it sends from now on.
SIM_EXPORT void simFtAccessorySetClock(int id, uint32_t microseconds);
// A byte seen on one side (dce 0: DTE side), with flags 0x20 break, 0x40 parity, 0x80 framing.
SIM_EXPORT void simFtAccessoryData(int id, int dce, uint8_t byte, uint8_t flags);
// Line states: DTE bit 0 RTS, bit 1 DTR; DCE bits 0 to 3 CTS, DSR, DCD, RI.
SIM_EXPORT void simFtAccessoryLines(int id, uint8_t dteLines, uint8_t dceLines);
SIM_EXPORT void simFtAccessoryOverflow(int id);
SIM_EXPORT void simFtAccessorySetVersion(int id, uint8_t version);
// The three bytes per side that the detected-parameters message carries.
SIM_EXPORT void simFtAccessorySetDetected(int id, const uint8_t *dte3, const uint8_t *dce3);
// The next `count` replies (-1: all until changed) follow `mode`.
SIM_EXPORT void simFtAccessoryReplyMode(int id, int mode, int count);
// How long the accessory's replies take to reach the host (1 ms at first). A purge does not clear
// what is still on its way.
SIM_EXPORT void simFtAccessoryReplyDelay(int id, int milliseconds);
// Raw bytes sent by the accessory as they are, whatever their framing.
SIM_EXPORT void simFtAccessoryRaw(int id, const uint8_t *bytes, uint32_t length);
// The command frames the accessory received, one per line in hex ("02 03 1D 01"); as simFtCallLog.
SIM_EXPORT int simFtAccessoryCommands(int id, char *buffer, int size);
}
