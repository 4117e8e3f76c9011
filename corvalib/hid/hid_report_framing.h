#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// How the byte stream of a HID channel maps onto the device's reports.
namespace corvalib {

// reportId value that takes the identifier from the transmit entry itself: its leading bytes are
// consumed as identifiers while the identifier is 255, and the last of them is used.
inline constexpr uint8_t reportIdFromEntry = 255;

// Largest payload per output report that a channel uses.
inline constexpr int32_t outputPayloadLimit = 8191;

using OutputReportWriter = std::function<bool(const uint8_t *report, std::size_t length)>;

// Cuts one transmit entry into output reports and hands each to write: the report identifier,
// then reportSize payload bytes, the last report of the entry padded with zero bytes to
// reportSize + 1 bytes. A reportSize of 0 or less sends the entry as one report. Every report is
// written even after one failed. False when the entry is empty or a write failed.
bool writeOutputReports(const uint8_t *entry, std::size_t count, uint8_t reportId, int32_t reportSize,
    const OutputReportWriter &write);

// The part of an input report of n bytes that becomes a receive entry, in report mode: without
// its leading report identifier (when hasIdentifier) and without trailing zero bytes, of which
// one is kept when nothing else is left.
struct InputReportData
{
    std::size_t start = 0;
    std::size_t count = 0;
};
InputReportData reportModeData(const uint8_t *report, std::size_t n, bool hasIdentifier);

} // namespace corvalib
