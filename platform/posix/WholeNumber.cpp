/*
 * Leaves the strictness to from_chars, which skips no blanks and ignores the locale, and then
 * requires that it consumed everything.
 */
#include "platform/posix/WholeNumber.h"

#include <charconv>

namespace WholeNumber {

std::optional<int64_t> parse(std::string_view text)
{
    int64_t value = 0;
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

} // namespace WholeNumber
