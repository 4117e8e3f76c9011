#pragma once

#include "corvalib/serial/serial_line_settings.h"

#include <asm/termbits.h>

// Line settings in the kernel's terms. termios2 carries any rate through BOTHER, so this header
// must not meet <termios.h>, which declares an incompatible struct termios.
namespace corvalib {

// Raw line discipline: bytes pass unchanged, reads return at once with what has arrived, modem
// status lines do not hang the port up. Rate and framing stay as they are.
void makeRaw(termios2 &kernel);

// Writes the settings into kernel on top of raw mode; a rate of 0 keeps the kernel's rate, so B0
// (which would hang the line up) is never applied. Returns 0, or EINVAL for a framing the line
// cannot take (data bits outside 5 to 8, parity above 4, stop bits above 2, or one and a half
// stop bits with more than 5 data bits). Parity checking on a line with parity marks errored
// bytes (PARMRK) so that the reader can replace them; otherwise errored bytes pass as received.
int translateSettings(const LineSettings &settings, termios2 &kernel);

} // namespace corvalib
