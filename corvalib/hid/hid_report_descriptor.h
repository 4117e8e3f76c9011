#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// The report lengths of a HID device, read from its report descriptor, in the form that the
// channel's report sizes use: the longest report of a kind in bytes plus one for the report
// identifier byte (counted even where the device does not number its reports), 0 when the device
// has no report of that kind.
namespace corvalib {

// The descriptor of a device may hold at most this many bytes (the kernel's limit).
inline constexpr std::size_t reportDescriptorLimit = 4096;

struct HidReportLayout
{
    int32_t inputLength = 0;
    int32_t outputLength = 0;
    // The device numbers its reports: every report it delivers starts with its identifier.
    bool numbered = false;
};

// Parses the Report Size, Report Count, Report ID, Push and Pop items and the Input and Output
// items of a descriptor. A descriptor that ends inside an item, or nests Push deeper than a device
// needs, gives nullopt; it comes from the device and is not trusted.
std::optional<HidReportLayout> parseReportDescriptor(const uint8_t *descriptor, std::size_t size);

} // namespace corvalib
