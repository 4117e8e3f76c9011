/*
 * Plays the far end of a serial line on a non-blocking pseudo-terminal master and writes the port
 * map that leads the library to the slave. Reading, writing and hang-up detection share that one
 * descriptor and wait in short polls under a steady-clock deadline, so a silent or full line
 * cannot hold a test forever. isolateEnvironment() has to run before writePortMap(), which takes
 * its folder from configHome().
 */
#include "tests/common/pty_peer.h"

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

PtyPeer::PtyPeer()
{
    // O_NONBLOCK makes a full line show up as EAGAIN in writeSome(); O_NOCTTY keeps the terminal
    // from becoming the test's controlling one.
    master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    char name[128] = {};
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0
        || ptsname_r(master, name, sizeof name) != 0)
        throw std::runtime_error("cannot make a pseudo-terminal pair");
    slave = name;
}

PtyPeer::~PtyPeer()
{
    close();
}

void PtyPeer::write(const std::vector<uint8_t> &bytes)
{
    std::size_t sent = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    // A full line makes writeSome() return 0 after at most about 100 ms, so the deadline is
    // checked again that often.
    while (sent < bytes.size() && Clock::now() < deadline)
        sent += writeSome(bytes.data() + sent, bytes.size() - sent, std::chrono::milliseconds(100));
    if (sent < bytes.size())
        throw std::runtime_error("the pseudo-terminal took no more bytes");
}

std::size_t PtyPeer::writeSome(const uint8_t *bytes, std::size_t count, std::chrono::milliseconds wait)
{
    const ssize_t n = ::write(master, bytes, count);
    if (n > 0)
        return static_cast<std::size_t>(n);
    if (n < 0 && errno != EAGAIN && errno != EINTR)
        throw std::runtime_error("the pseudo-terminal refused a write");
    pollfd entry { master, POLLOUT, 0 };
    poll(&entry, 1, static_cast<int>(wait.count()));
    return 0;
}

std::vector<uint8_t> PtyPeer::read(std::size_t count, std::chrono::milliseconds limit)
{
    std::vector<uint8_t> got;
    const auto deadline = Clock::now() + limit;
    uint8_t buffer[4096];
    while (got.size() < count && Clock::now() < deadline) {
        pollfd entry { master, POLLIN, 0 };
        if (poll(&entry, 1, 20) <= 0 || !(entry.revents & POLLIN))
            continue;
        // Asking only for what is missing leaves later bytes for the next read: for a count of
        // 5000 the first pass takes at most 4096, and after a full one the next at most 904.
        const ssize_t n = ::read(master, buffer, std::min(sizeof buffer, count - got.size()));
        if (n > 0)
            got.insert(got.end(), buffer, buffer + n);
    }
    return got;
}

std::string PtyPeer::readText(std::size_t count, std::chrono::milliseconds limit)
{
    const std::vector<uint8_t> got = read(count, limit);
    return std::string(got.begin(), got.end());
}

bool PtyPeer::waitForSlaveClosed(std::chrono::milliseconds limit)
{
    // With no slave opener left the master reports a hang-up.
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        pollfd entry { master, POLLIN, 0 };
        if (poll(&entry, 1, 20) > 0 && (entry.revents & POLLHUP))
            return true;
    }
    return false;
}

void PtyPeer::close()
{
    if (master >= 0)
        ::close(master);
    // Makes a second close(), such as the destructor's after a test pulled the line, do nothing.
    master = -1;
}

void writePortMap(const std::vector<std::string> &lines)
{
    const std::filesystem::path folder = std::filesystem::path(configHome()) / "Tessaline";
    std::filesystem::create_directories(folder);
    std::ofstream file(folder / "ports.conf", std::ios::trunc);
    for (const std::string &line : lines)
        file << line << "\n";
}

} // namespace tess::test
