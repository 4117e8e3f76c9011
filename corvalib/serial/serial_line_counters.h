#pragma once

#include <cstdint>

// Line and error events from the driver's interrupt counters (TIOCGICOUNT). The counters only
// grow, so an event is a counter that differs from the value seen before.
namespace corvalib {

struct LineCounters
{
    uint32_t cts = 0;
    uint32_t dsr = 0;
    uint32_t ring = 0;
    uint32_t dcd = 0;
    uint32_t frame = 0;
    uint32_t parity = 0;
    uint32_t overrun = 0;
    uint32_t bufferOverrun = 0;
    uint32_t breaks = 0;
};

// The driver's error flags: receive buffer overflow 0x01, overrun 0x02, parity 0x04, framing
// 0x08, break 0x10.
inline constexpr uint32_t errorRxOverflow = 0x01;
inline constexpr uint32_t errorOverrun = 0x02;
inline constexpr uint32_t errorParity = 0x04;
inline constexpr uint32_t errorFraming = 0x08;
inline constexpr uint32_t errorBreak = 0x10;

// Comm events: received character 0x01, transmit buffer empty 0x04, CTS 0x08, DSR 0x10,
// DCD 0x20, break 0x40, line error 0x80, ring 0x100.
inline constexpr uint32_t eventRxChar = 0x01;
inline constexpr uint32_t eventTxEmpty = 0x04;
inline constexpr uint32_t eventCts = 0x08;
inline constexpr uint32_t eventDsr = 0x10;
inline constexpr uint32_t eventDcd = 0x20;
inline constexpr uint32_t eventBreak = 0x40;
inline constexpr uint32_t eventLineError = 0x80;
inline constexpr uint32_t eventRing = 0x100;

// Reads the counters; false when the driver keeps none (a pseudo-terminal) or the call fails.
bool readLineCounters(int fd, LineCounters &counters);

// The error flags of what happened between two readings.
uint32_t errorFlagsBetween(const LineCounters &before, const LineCounters &after);

// The comm events (break, line error, modem-line changes) between two readings.
uint32_t lineEventsBetween(const LineCounters &before, const LineCounters &after);

// The modem-line change events between two modem status words.
uint32_t modemEventsBetween(uint32_t before, uint32_t after);

} // namespace corvalib
