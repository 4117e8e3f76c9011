#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <string>
#include <thread>
#include <vector>

namespace tess::test {

// The far end of a serial line: the master of a pseudo-terminal pair, whose slave the library
// opens as a COM port once the port map points the COM number at it.
class PtyPeer
{
public:
    PtyPeer();
    PtyPeer(const PtyPeer &) = delete;
    PtyPeer &operator=(const PtyPeer &) = delete;
    ~PtyPeer();

    const std::string &slavePath() const { return slave; }

    // Writes all bytes, waiting while the line's buffer is full; throws when they cannot go out.
    void write(const std::vector<uint8_t> &bytes);
    void write(const std::string &text) { write(std::vector<uint8_t>(text.begin(), text.end())); }

    // Writes what the line takes now; when it takes nothing, waits up to `wait` for room and
    // returns 0. Throws when the write fails for another reason than a full buffer.
    std::size_t writeSome(const uint8_t *bytes, std::size_t count, std::chrono::milliseconds wait);

    // Reads until count bytes arrived or the limit passed; returns what arrived.
    std::vector<uint8_t> read(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10));
    std::string readText(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10));

    // Waits until the slave side has no opener left (the library closed the port).
    bool waitForSlaveClosed(std::chrono::milliseconds limit = std::chrono::seconds(10));

    // Closes the master: the slave side hangs up, as a USB adapter that is pulled out.
    void close();

private:
    int master = -1;
    std::string slave;
};

// Writes into a peer on a thread of its own, so that a line held back (flow control, a full
// buffer) holds neither the case nor the program that reads the other end.
class PtyWriter
{
public:
    PtyWriter(PtyPeer &line, std::vector<uint8_t> bytes)
        : thread([&line, bytes = std::move(bytes), this] {
            try {
                line.write(bytes);
            } catch (const std::exception &) {
                failed = true;
            }
        })
    {
    }
    PtyWriter(PtyPeer &line, const std::string &text)
        : PtyWriter(line, std::vector<uint8_t>(text.begin(), text.end()))
    {
    }
    PtyWriter(const PtyWriter &) = delete;
    PtyWriter &operator=(const PtyWriter &) = delete;
    ~PtyWriter() { thread.join(); }
    std::atomic<bool> failed { false };

private:
    std::thread thread;
};

// Writes ports.conf of the private configuration folder with the given "COMn=/path" lines.
void writePortMap(const std::vector<std::string> &lines);

} // namespace tess::test
