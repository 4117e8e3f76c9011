#pragma once

#include <string_view>

// Which HID device paths a channel may name: one rule for the program (which tells a path from
// vendor and product identifiers in channel settings) and the library (which opens the device).
namespace HidrawPath {

// "/dev/hidraw" followed by decimal digits only: the paths hidapi's hidraw backend hands out.
bool isDevicePath(std::string_view path);

} // namespace HidrawPath
