#pragma once

#include <cstdint>
#include <string>

namespace tess::test {

// What the tests look at of a tty's settings, read with termios2 so any rate shows.
struct SlaveLine
{
    uint32_t speed = 0;
    uint8_t minimumBytes = 0;
    uint8_t tenthsOfSecond = 0;
    bool canonical = false;
    bool xonXoff = false;
};

// Reads the settings of a tty nobody else holds open; false when it cannot be opened.
bool readSlaveLine(const std::string &path, SlaveLine &line);

// Sets a cooked line at the given rate with the given read time-outs, as another program would
// leave it.
bool primeSlaveLine(const std::string &path, uint32_t speed, uint8_t minimumBytes, uint8_t tenthsOfSecond);

} // namespace tess::test
