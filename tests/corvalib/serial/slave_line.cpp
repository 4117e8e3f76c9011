/*
 * Opens a tty by its path, reads or changes its settings with termios2 calls and closes it again,
 * so neither function keeps the device open after it returns.
 */
#include "tests/corvalib/serial/slave_line.h"

#include <asm/termbits.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tess::test {
namespace {

int openSlave(const std::string &path)
{
    return ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

} // namespace

bool readSlaveLine(const std::string &path, SlaveLine &line)
{
    const int fd = openSlave(path);
    if (fd < 0)
        return false;
    termios2 kernel {};
    const bool ok = ioctl(fd, TCGETS2, &kernel) == 0;
    ::close(fd);
    line.speed = kernel.c_ospeed;
    line.minimumBytes = kernel.c_cc[VMIN];
    line.tenthsOfSecond = kernel.c_cc[VTIME];
    line.canonical = (kernel.c_lflag & ICANON) != 0;
    line.xonXoff = (kernel.c_iflag & IXON) != 0;
    return ok;
}

bool primeSlaveLine(const std::string &path, uint32_t speed, uint8_t minimumBytes, uint8_t tenthsOfSecond)
{
    const int fd = openSlave(path);
    if (fd < 0)
        return false;
    termios2 kernel {};
    bool ok = ioctl(fd, TCGETS2, &kernel) == 0;
    // Both rate fields are emptied before BOTHER goes in. The kernel then takes the output rate
    // from c_ospeed as a plain number, say 12345, and reads the empty input field as "same rate as
    // output".
    kernel.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    kernel.c_cflag |= BOTHER;
    kernel.c_ospeed = speed;
    kernel.c_ispeed = speed;
    kernel.c_lflag |= ICANON;
    kernel.c_cc[VMIN] = minimumBytes;
    kernel.c_cc[VTIME] = tenthsOfSecond;
    ok = ok && ioctl(fd, TCSETS2, &kernel) == 0;
    ::close(fd);
    return ok;
}

} // namespace tess::test
