/*
 * Judges a device path by its text alone, without touching the file system.
 */
#include "platform/posix/HidrawPath.h"

#include <algorithm>

namespace HidrawPath {

bool isDevicePath(std::string_view path)
{
    constexpr std::string_view prefix = "/dev/hidraw";
    // The bare prefix is refused here because all_of accepts an empty rest.
    if (!path.starts_with(prefix) || path.size() == prefix.size())
        return false;
    path.remove_prefix(prefix.size());
    return std::all_of(path.begin(), path.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace HidrawPath
