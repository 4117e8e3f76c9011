#pragma once

// Text notes of the tap accessory for the program's receive loop: records under queue number
// channel + 100 holding the text's characters and a carriage return.

#include <cstdint>
#include <string>

namespace corvalib {

// Stamps the note now and pushes it; a full queue drops it.
void rxQueuePushText(int16_t channel, const std::string &text);

void kestroReportScanRunning(int16_t channel);
void kestroReportScanResult(bool isDce, int16_t channel, uint32_t baud, int32_t dataBits, int32_t parity);
void kestroReportVersion(int16_t channel, int version);

} // namespace corvalib
