#pragma once

// A checked byte stream through a pseudo-terminal, shared by the benchmarks that feed a line: the
// pattern a peer writes, the writer, and the rate of a plain reader of the line (the raw rate the
// program's paths are measured against).

#include "tests/common/pty_peer.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace tess::bench {

// The pattern is made once as a table of 64 MiB, more than one run moves, so that the writer costs
// no more than its write calls and the reader's rate is what is measured. Its bytes repeat every
// 64256 (251 * 256): a lost or doubled stretch shows unless its length is a multiple of that, and
// the records that lose bytes on these paths hold at most 8192.
constexpr uint64_t patternLength = uint64_t { 64 } << 20;

inline const std::vector<uint8_t> &patternTable()
{
    static const std::vector<uint8_t> table = [] {
        std::vector<uint8_t> bytes(patternLength);
        for (uint64_t i = 0; i < patternLength; ++i)
            bytes[i] = static_cast<uint8_t>((i * 131 + i / 251) & 0xFF);
        return bytes;
    }();
    return table;
}

inline uint8_t patternByte(uint64_t index)
{
    return patternTable()[index % patternLength];
}

// Writes count pattern bytes from index first to the line in blocks of at most block bytes; before
// each block it waits while mustPause(bytes sent so far) says so.
template <class Pause>
void sendPattern(tess::test::PtyPeer &line, uint64_t first, uint64_t count, const std::atomic<bool> &abandon,
    Pause &&mustPause, uint64_t block = 65536)
{
    const std::vector<uint8_t> &pattern = patternTable();
    uint64_t sent = 0;
    while (sent < count && !abandon.load()) {
        const uint64_t at = (first + sent) % patternLength;
        const auto n = static_cast<std::size_t>(std::min({ block, count - sent, patternLength - at }));
        while (mustPause(sent) && !abandon.load())
            std::this_thread::yield();
        std::size_t written = 0;
        while (written < n && !abandon.load())
            written
                += line.writeSome(pattern.data() + at + written, n - written, std::chrono::milliseconds(10));
        sent += written;
    }
}

// The rate of a plain reader of the line, in bytes per second, every byte checked; 0 when the line
// cannot be read or a byte is wrong. Called while nothing else has the line open.
inline double rawReadRate(tess::test::PtyPeer &line, uint64_t count)
{
    const int fd = ::open(line.slavePath().c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    // One call per read: it returns with what has arrived, or after 10 s without any byte.
    termios raw {};
    tcgetattr(fd, &raw);
    cfmakeraw(&raw);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 100;
    tcsetattr(fd, TCSANOW, &raw);
    patternTable();
    std::atomic<bool> abandon { false };
    const auto start = std::chrono::steady_clock::now();
    std::thread writer([&] { sendPattern(line, 0, count, abandon, [](uint64_t) { return false; }); });
    std::vector<uint8_t> buffer(8192);
    uint64_t next = 0;
    bool intact = true;
    while (next < count && intact) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n && intact; ++i)
            intact = buffer[static_cast<std::size_t>(i)] == patternByte(next + static_cast<uint64_t>(i));
        next += static_cast<uint64_t>(n);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    abandon = true;
    writer.join();
    ::close(fd);
    return intact && next == count ? static_cast<double>(count) / took.count() : 0;
}

} // namespace tess::bench
