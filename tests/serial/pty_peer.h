#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace tess::test {

// The far end of a serial line: the master of a pseudo-terminal pair, whose slave the library
// opens as a COM port.
class PtyPeer
{
public:
    PtyPeer();
    PtyPeer(const PtyPeer &) = delete;
    PtyPeer &operator=(const PtyPeer &) = delete;
    ~PtyPeer();

    const std::string &slavePath() const { return slave; }

    void write(const std::vector<uint8_t> &bytes);
    void write(const std::string &text) { write(std::vector<uint8_t>(text.begin(), text.end())); }

    // Reads until count bytes arrived or the limit passed; returns what arrived.
    std::vector<uint8_t> read(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10));

    // Waits until the slave side has no opener left (the library closed the port).
    bool waitForSlaveClosed(std::chrono::milliseconds limit = std::chrono::seconds(10));

    // Closes the master: the slave side hangs up, as a USB adapter that is pulled out.
    void close();

private:
    int master = -1;
    std::string slave;
};

// Writes ports.conf of the private configuration folder with the given "COMn=/path" lines.
void writePortMap(const std::vector<std::string> &lines);

} // namespace tess::test
