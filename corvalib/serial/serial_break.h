#pragma once

// The break state of a tty's transmit line.
namespace corvalib {

// Holds the line in the break state (on) or releases it; 0 or errno.
int setBreakState(int fd, bool on);

} // namespace corvalib
