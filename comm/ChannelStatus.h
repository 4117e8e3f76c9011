#pragma once

#include <cstdint>

// What a channel object reports about itself; the engine reads it every idle pass.
enum class ChannelStatus : int32_t {
    Closed = 0,
    Open = 1,
    IllegalSettings = 2,
    Error = 3,
    Overflow = 4, // received data were dropped
};
