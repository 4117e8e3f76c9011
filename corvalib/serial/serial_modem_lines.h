#pragma once

#include <cstdint>

// The modem lines of a tty in the numbers the serial layer reports them with.
namespace corvalib {

// Modem status bits as the layer reports them: CTS 0x10, DSR 0x20, ring 0x40, DCD 0x80.
inline constexpr uint32_t modemCtsOn = 0x10;
inline constexpr uint32_t modemDsrOn = 0x20;
inline constexpr uint32_t modemRingOn = 0x40;
inline constexpr uint32_t modemDcdOn = 0x80;

enum class ModemLine { dtr, rts };

// The status bits of a TIOCMGET line word.
uint32_t modemStatusFromLines(int tiocmLines);

// Reads the input lines into status; 0 or errno.
int readModemStatus(int fd, uint32_t &status);

// Raises or drops an output line; 0 or errno.
int setModemLine(int fd, ModemLine line, bool on);

// True for the errors of a device that has no modem lines at all (a pseudo-terminal).
bool isMissingModemLines(int error);

} // namespace corvalib
