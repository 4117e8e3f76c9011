#pragma once

#include <cstdint>
#include <optional>

// The D2XX library's FT_ListDevices, the only D2XX entry point the program calls itself. The
// library is loaded by name at the first call (TESSALINE_D2XX_LIBRARY when set, else
// "libftd2xx.so") and kept; while it cannot be loaded, every call tries again.
namespace FtdiListDevicesBinding {

// The D2XX status of FT_ListDevices(arg1, arg2, flags), or nothing when the library or its entry
// point cannot be found.
std::optional<uint32_t> listDevices(void *arg1, void *arg2, uint32_t flags);

// Unloads the library, so that the next call loads it again by name: tests switch between
// simulated libraries and a missing one.
void reset();

} // namespace FtdiListDevicesBinding
