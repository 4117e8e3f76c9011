#pragma once

// Conveniences over the simulation's control calls for test code.

#include "tests/sim/ftd2xx_sim.h"

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace sim {

inline std::vector<std::string> splitLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// The text grows while workers run, so what was copied is cut at its NUL.
template <typename Fetch> std::string fetchText(Fetch fetch)
{
    std::string text(static_cast<size_t>(fetch(nullptr, 0)) + 1, '\0');
    fetch(text.data(), static_cast<int>(text.size()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

inline std::vector<std::string> callLog()
{
    return splitLines(fetchText(&simFtCallLog));
}

inline std::vector<std::string> accessoryCommands(int id)
{
    return splitLines(
        fetchText([id](char *buffer, int size) { return simFtAccessoryCommands(id, buffer, size); }));
}

inline SimFtDeviceState deviceState(int id)
{
    SimFtDeviceState state {};
    simFtDeviceState(id, &state);
    return state;
}

inline void injectText(int id, const std::string &text, uint8_t lineStatus = 0)
{
    simFtInjectBytes(
        id, reinterpret_cast<const uint8_t *>(text.data()), static_cast<uint32_t>(text.size()), lineStatus);
}

} // namespace sim
