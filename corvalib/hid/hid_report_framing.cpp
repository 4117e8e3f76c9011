/*
 * Converts between channel entries and HID reports in both directions. Outgoing bytes gather
 * behind an identifier in a local buffer that is handed to the writer whenever a report is full or
 * the entry ends; incoming reports are only measured, not copied.
 */
#include "corvalib/hid/hid_report_framing.h"

#include "corvalib/frame/rx_queue.h"

#include <algorithm>
#include <array>

namespace corvalib {

bool writeOutputReports(const uint8_t *entry, std::size_t count, uint8_t reportId, int32_t reportSize,
    const OutputReportWriter &write)
{
    // A whole entry and its identifier, for a reportSize of 0 or less.
    std::array<uint8_t, entryWordLimit + 1> report {};
    // Zero never equals fill after a byte is added, so the whole entry goes out at its last byte
    // and must fit entryWordLimit.
    const std::size_t fullLength
        = reportSize > 0 ? static_cast<std::size_t>(std::min(reportSize, outputPayloadLimit)) + 1 : 0;
    bool allOk = count > 0;
    uint8_t id = reportId;
    std::size_t fill = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (id == reportIdFromEntry) {
            id = entry[i];
            continue;
        }
        if (fill == 0)
            report[fill++] = id;
        report[fill++] = entry[i];
        const bool last = i + 1 == count;
        if (fill == fullLength || last) {
            // With reportSize 4, six payload bytes give reports of 5 and 3 bytes; the second is
            // padded to 5.
            const std::size_t length = std::max(fill, fullLength);
            std::fill(report.begin() + static_cast<std::ptrdiff_t>(fill),
                report.begin() + static_cast<std::ptrdiff_t>(length), uint8_t { 0 });
            // Calling write before testing allOk keeps an earlier failure from skipping it.
            allOk = write(report.data(), length) && allOk;
            fill = 0;
        }
    }
    return allOk;
}

InputReportData reportModeData(const uint8_t *report, std::size_t n, bool hasIdentifier)
{
    InputReportData data { 0, n };
    if (hasIdentifier && n > 0) {
        data.start = 1;
        data.count = n - 1;
    }
    while (data.count > 1 && report[data.start + data.count - 1] == 0)
        --data.count;
    return data;
}

} // namespace corvalib
