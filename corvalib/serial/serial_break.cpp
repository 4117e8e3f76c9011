/*
 * Starts or ends a break with one ioctl, leaving its length to the caller.
 */
#include "corvalib/serial/serial_break.h"

#include <cerrno>
#include <sys/ioctl.h>

namespace corvalib {

int setBreakState(int fd, bool on)
{
    return ioctl(fd, on ? TIOCSBRK : TIOCCBRK) == 0 ? 0 : errno;
}

} // namespace corvalib
