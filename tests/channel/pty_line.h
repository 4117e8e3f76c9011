#pragma once

#include <chrono>
#include <string>

namespace tess::test {

// The far end of a serial line: the master of a pseudo-terminal pair, whose slave the library opens
// as a COM port once the port map points the COM number at it.
class PtyLine
{
public:
    PtyLine();
    PtyLine(const PtyLine &) = delete;
    PtyLine &operator=(const PtyLine &) = delete;
    ~PtyLine();

    const std::string &slavePath() const { return slave; }

    void write(const std::string &bytes);
    // Reads until count bytes came or the limit passed; what came.
    std::string read(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Whether the slave side has no opener left (the library closed the port); waits up to the limit.
    bool slaveClosed(std::chrono::milliseconds limit = std::chrono::seconds(10));

private:
    int master = -1;
    std::string slave;
};

// Writes the port map of the private configuration folder: "COMn=/path" per line.
void writePortMap(const std::string &lines);

} // namespace tess::test
