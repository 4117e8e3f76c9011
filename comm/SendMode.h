#pragma once

#include <cstdint>

// How a send request of the send list wants its sequence sent.
namespace SendMode {
enum Value : int16_t { SendOnce = 0, StartRepeat = 1, StopRepeat = 2 };
} // namespace SendMode
