#pragma once

#include "corvalib/serial/serial_line_settings.h"

#include <cstdint>

// Line settings of an open tty. Every function returns 0 or the errno of the failing call.
namespace corvalib {

// The read time-outs the device had when it was opened, restored when it is closed.
struct ReadTimeouts
{
    uint8_t minimumBytes = 0;
    uint8_t tenthsOfSecond = 0;
};

int readTimeouts(int fd, ReadTimeouts &timeouts);
int restoreTimeouts(int fd, const ReadTimeouts &timeouts);

// Raw mode with reads that return at once; rate and framing stay as the device has them.
int applyRawMode(int fd);

// Checks that the kernel still answers for the device (a hung-up tty fails with EIO).
int probeDevice(int fd);

// Whether the kernel marks errored bytes in what it delivers (see serial_parity_marks.h).
bool kernelMarksErrors(int fd);

// Applies the settings: rate and framing, parity checking, flow control, RS-485 direction
// control for RTS toggle, and the DTR and RTS levels their controls ask for. A device without
// modem lines (a pseudo-terminal) takes the settings without the levels.
int applyLineSettings(int fd, const LineSettings &settings);

} // namespace corvalib
