/*
 * Reads and switches a tty's modem lines through ioctl calls, translating the kernel's TIOCM bits
 * into the layer's own. Failures come back as the errno value itself.
 */
#include "corvalib/serial/serial_modem_lines.h"

#include <cerrno>
#include <sys/ioctl.h>

namespace corvalib {

uint32_t modemStatusFromLines(int tiocmLines)
{
    uint32_t status = 0;
    if (tiocmLines & TIOCM_CTS)
        status |= modemCtsOn;
    if (tiocmLines & TIOCM_DSR)
        status |= modemDsrOn;
    if (tiocmLines & TIOCM_RNG)
        status |= modemRingOn;
    if (tiocmLines & TIOCM_CAR)
        status |= modemDcdOn;
    return status;
}

int readModemStatus(int fd, uint32_t &status)
{
    int lines = 0;
    if (ioctl(fd, TIOCMGET, &lines) != 0)
        return errno;
    // Written only on success, so a failed read leaves the caller's status unchanged.
    status = modemStatusFromLines(lines);
    return 0;
}

int setModemLine(int fd, ModemLine line, bool on)
{
    // TIOCMBIS and TIOCMBIC change just the bits given, so the other output line keeps its state.
    const int bits = line == ModemLine::dtr ? TIOCM_DTR : TIOCM_RTS;
    return ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bits) == 0 ? 0 : errno;
}

bool isMissingModemLines(int error)
{
    return error == ENOTTY || error == EINVAL || error == EOPNOTSUPP;
}

} // namespace corvalib
