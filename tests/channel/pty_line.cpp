/*
 * Plays the far end of a serial line on the master side of a pseudo-terminal and writes the map
 * from COM numbers to device paths. The constructor prepares the pair and keeps the slave's path,
 * which a test can put in that map. The master does not block, so the transfer methods wait with
 * poll in short steps until a deadline.
 */
#include "tests/channel/pty_line.h"

#include "tests/common/test_environment.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <stdexcept>
#include <stdlib.h>
#include <unistd.h>

namespace tess::test {

using Clock = std::chrono::steady_clock;

PtyLine::PtyLine()
{
    master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    char name[128] = {};
    // The slave cannot be opened until grantpt and unlockpt have succeeded, so its name is
    // published after both.
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0
        || ptsname_r(master, name, sizeof name) != 0)
        throw std::runtime_error("cannot make a pseudo-terminal pair");
    slave = name;
}

PtyLine::~PtyLine()
{
    ::close(master);
}

void PtyLine::write(const std::string &bytes)
{
    std::size_t sent = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (sent < bytes.size() && Clock::now() < deadline) {
        const ssize_t n = ::write(master, bytes.data() + sent, bytes.size() - sent);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            throw std::runtime_error("the pseudo-terminal refused a write");
        } else {
            // The line is full or the call was interrupted: wait up to 100 ms for room, then try
            // the rest again.
            pollfd entry { master, POLLOUT, 0 };
            poll(&entry, 1, 100);
        }
    }
    if (sent < bytes.size())
        throw std::runtime_error("the pseudo-terminal took no more bytes");
}

std::string PtyLine::read(std::size_t count, std::chrono::milliseconds limit)
{
    std::string got;
    const auto deadline = Clock::now() + limit;
    char buffer[4096];
    while (got.size() < count && Clock::now() < deadline) {
        pollfd entry { master, POLLIN, 0 };
        // A hangup without data does not end the loop, so a slave that is opened again can still
        // deliver.
        if (poll(&entry, 1, 20) <= 0 || !(entry.revents & POLLIN))
            continue;
        // Bytes beyond count stay in the terminal for the next read.
        const ssize_t n = ::read(master, buffer, std::min(sizeof buffer, count - got.size()));
        if (n > 0)
            got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
}

bool PtyLine::slaveClosed(std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        pollfd entry { master, POLLIN, 0 };
        // poll reports POLLHUP without being asked for it; pending input alone does not count as
        // closed.
        if (poll(&entry, 1, 20) > 0 && (entry.revents & POLLHUP))
            return true;
    }
    return false;
}

void writePortMap(const std::string &lines)
{
    const std::filesystem::path folder = std::filesystem::path(configHome()) / "Tessaline";
    std::filesystem::create_directories(folder);
    // Replaces the whole map. The temporary stream is destroyed at the end of the statement, so
    // the file is closed on return.
    std::ofstream(folder / "ports.conf", std::ios::trunc) << lines;
}

} // namespace tess::test
