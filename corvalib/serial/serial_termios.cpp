/*
 * Reads and changes the line state of an open tty through termios2 ioctls. Each change to that
 * state fetches the kernel's current copy, edits it and writes it back, so untouched fields keep
 * their values. Applying full settings goes on to the RS-485 mode and then the modem lines,
 * stopping at the first error.
 */
#include "corvalib/serial/serial_termios.h"

#include "corvalib/serial/serial_modem_lines.h"
#include "corvalib/serial/serial_termios_translation.h"

#include <cerrno>
#include <linux/serial.h>
#include <sys/ioctl.h>

namespace corvalib {
namespace {

int getKernel(int fd, termios2 &kernel)
{
    return ioctl(fd, TCGETS2, &kernel) == 0 ? 0 : errno;
}

int setKernel(int fd, const termios2 &kernel)
{
    return ioctl(fd, TCSETS2, &kernel) == 0 ? 0 : errno;
}

// RTS toggle is the kernel's RS-485 mode with RTS raised while sending. Other modes switch it off
// where it was on; a device without RS-485 support has nothing to switch off.
int applyDirectionControl(int fd, RtsControl rts)
{
    serial_rs485 rs485 {};
    if (rts == RtsControl::toggle) {
        // The struct starts zeroed, so both RTS delays around sending are 0.
        rs485.flags = SER_RS485_ENABLED | SER_RS485_RTS_ON_SEND;
        return ioctl(fd, TIOCSRS485, &rs485) == 0 ? 0 : errno;
    }
    if (ioctl(fd, TIOCGRS485, &rs485) == 0 && (rs485.flags & SER_RS485_ENABLED)) {
        rs485.flags &= ~SER_RS485_ENABLED;
        ioctl(fd, TIOCSRS485, &rs485);
    }
    return 0;
}

int applyLineLevels(int fd, const LineSettings &settings)
{
    int error = setModemLine(fd, ModemLine::dtr, settings.dtrControl == DtrControl::enable);
    // With handshake or toggle the driver moves RTS itself, so no fixed level is set here.
    if (error == 0
        && (settings.rtsControl == RtsControl::enable || settings.rtsControl == RtsControl::disable))
        error = setModemLine(fd, ModemLine::rts, settings.rtsControl == RtsControl::enable);
    return isMissingModemLines(error) ? 0 : error;
}

} // namespace

int readTimeouts(int fd, ReadTimeouts &timeouts)
{
    termios2 kernel {};
    if (const int error = getKernel(fd, kernel))
        return error;
    timeouts.minimumBytes = kernel.c_cc[VMIN];
    timeouts.tenthsOfSecond = kernel.c_cc[VTIME];
    return 0;
}

int restoreTimeouts(int fd, const ReadTimeouts &timeouts)
{
    termios2 kernel {};
    if (const int error = getKernel(fd, kernel))
        return error;
    // Only these two slots are put back; every other setting stays as it is now, not as it was at
    // opening.
    kernel.c_cc[VMIN] = timeouts.minimumBytes;
    kernel.c_cc[VTIME] = timeouts.tenthsOfSecond;
    return setKernel(fd, kernel);
}

int applyRawMode(int fd)
{
    termios2 kernel {};
    if (const int error = getKernel(fd, kernel))
        return error;
    makeRaw(kernel);
    return setKernel(fd, kernel);
}

int probeDevice(int fd)
{
    termios2 kernel {};
    return getKernel(fd, kernel);
}

bool kernelMarksErrors(int fd)
{
    termios2 kernel {};
    // A failed query counts as no marking.
    return getKernel(fd, kernel) == 0 && (kernel.c_iflag & PARMRK) && (kernel.c_iflag & INPCK);
}

int applyLineSettings(int fd, const LineSettings &settings)
{
    termios2 kernel {};
    if (const int error = getKernel(fd, kernel))
        return error;
    // Translation edits only the local copy, so settings refused with EINVAL leave the device
    // untouched.
    if (const int error = translateSettings(settings, kernel))
        return error;
    if (const int error = setKernel(fd, kernel))
        return error;
    // From here on the new rate and framing are already in force, and an error does not undo them.
    if (const int error = applyDirectionControl(fd, settings.rtsControl))
        return error;
    return applyLineLevels(fd, settings);
}

} // namespace corvalib
