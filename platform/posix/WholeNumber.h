#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// How a number typed or stored by hand is read where only a whole decimal number will do (channel
// settings strings, the port map): an optional "-" and decimal digits, the whole text and nothing
// else, so that a text another notation would read as a number ("1.5", "3e3", " 7", "+2") is
// refused rather than rounded or converted.
namespace WholeNumber {

// The value; nothing for any other text and for a value beyond 64 bits.
std::optional<int64_t> parse(std::string_view text);

} // namespace WholeNumber
