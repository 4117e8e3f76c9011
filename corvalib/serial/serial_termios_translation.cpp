/*
 * Turns line settings into termios2 flags without touching a device. The translation starts from
 * raw mode, then adds framing, flow control, parity marking and the rate. That order matters: raw
 * mode clears input flags that the later steps only ever switch on.
 */
#include "corvalib/serial/serial_termios_translation.h"

#include <cerrno>

namespace corvalib {
namespace {

int translateFraming(const LineSettings &settings, termios2 &kernel)
{
    static constexpr tcflag_t sizes[] = { CS5, CS6, CS7, CS8 };
    // The range check must come first because it guards the table index: 7 data bits give
    // sizes[2], CS7.
    if (settings.dataBits < 5 || settings.dataBits > 8)
        return EINVAL;
    kernel.c_cflag = (kernel.c_cflag & ~CSIZE) | sizes[settings.dataBits - 5];

    // Cleared first so that the cases need only set bits, and no parity leaves none of the old
    // ones behind.
    kernel.c_cflag &= ~(PARENB | PARODD | CMSPAR);
    switch (static_cast<SioParity>(settings.parity)) {
    case SioParity::none:
        break;
    case SioParity::odd:
        kernel.c_cflag |= PARENB | PARODD;
        break;
    case SioParity::even:
        kernel.c_cflag |= PARENB;
        break;
    case SioParity::mark:
        // CMSPAR makes the parity bit constant: 1 with PARODD (mark), 0 without it (space).
        kernel.c_cflag |= PARENB | PARODD | CMSPAR;
        break;
    case SioParity::space:
        kernel.c_cflag |= PARENB | CMSPAR;
        break;
    default:
        return EINVAL;
    }

    // With five data bits the line's second stop bit is one and a half bits long.
    switch (static_cast<SioStopBits>(settings.stopBits)) {
    case SioStopBits::one:
        kernel.c_cflag &= ~CSTOPB;
        break;
    case SioStopBits::oneAndHalf:
        if (settings.dataBits != 5)
            return EINVAL;
        kernel.c_cflag |= CSTOPB;
        break;
    case SioStopBits::two:
        kernel.c_cflag |= CSTOPB;
        break;
    default:
        return EINVAL;
    }
    return 0;
}

void translateFlow(const LineSettings &settings, termios2 &kernel)
{
    // CRTSCTS is one flag for both directions, so asking for either CTS or RTS flow control turns
    // on both.
    const bool hardwareFlow = settings.ctsOutFlow || settings.rtsControl == RtsControl::handshake;
    kernel.c_cflag = hardwareFlow ? (kernel.c_cflag | CRTSCTS) : (kernel.c_cflag & ~CRTSCTS);
    if (settings.xonXoffOut)
        kernel.c_iflag |= IXON;
    if (settings.xonXoffIn)
        kernel.c_iflag |= IXOFF;
    kernel.c_cc[VSTART] = settings.xonChar;
    kernel.c_cc[VSTOP] = settings.xoffChar;
}

} // namespace

void makeRaw(termios2 &kernel)
{
    kernel.c_iflag &= ~(IGNBRK | BRKINT | IGNPAR | PARMRK | INPCK | ISTRIP | INLCR | IGNCR | ICRNL | IXON
        | IXOFF | IXANY | IUCLC | IMAXBEL | IUTF8);
    kernel.c_oflag &= ~OPOST;
    kernel.c_lflag &= ~(ECHO | ECHOE | ECHOK | ECHONL | ECHOCTL | ECHOPRT | ECHOKE | ICANON | ISIG | IEXTEN
        | NOFLSH | TOSTOP | XCASE);
    kernel.c_cflag |= CREAD | CLOCAL;
    kernel.c_cc[VMIN] = 0;
    kernel.c_cc[VTIME] = 0;
}

int translateSettings(const LineSettings &settings, termios2 &kernel)
{
    makeRaw(kernel);
    // On failure kernel is already partly rewritten, so the caller must discard it.
    if (const int error = translateFraming(settings, kernel))
        return error;
    translateFlow(settings, kernel);
    // Only bytes with a parity error are replaced, so the marks are needed only with parity.
    if (settings.parityCheck && static_cast<SioParity>(settings.parity) != SioParity::none)
        kernel.c_iflag |= INPCK | PARMRK;
    if (settings.baudRate != 0) {
        // Clearing the shifted field as well leaves the input rate code at 0, which makes the
        // input follow the output rate.
        kernel.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
        kernel.c_cflag |= BOTHER;
        kernel.c_ospeed = settings.baudRate;
        kernel.c_ispeed = settings.baudRate;
    }
    return 0;
}

} // namespace corvalib
