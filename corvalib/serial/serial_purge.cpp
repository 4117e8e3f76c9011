/*
 * Maps a purge direction to tcflush's queue selector: received bytes not yet read, written bytes
 * not yet sent, or both.
 */
#include "corvalib/serial/serial_purge.h"

#include <cerrno>
#include <termios.h>

namespace corvalib {

int purgeKernelBuffers(int fd, PurgeDirection direction)
{
    const int queue = direction == PurgeDirection::input ? TCIFLUSH
        : direction == PurgeDirection::output            ? TCOFLUSH
                                                         : TCIOFLUSH;
    return tcflush(fd, queue) == 0 ? 0 : errno;
}

} // namespace corvalib
