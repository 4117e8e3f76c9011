/*
 * Turns the accessory's notes into receive records, one per note, so that they reach the program
 * through the same queue as the data.
 */
#include "corvalib/ftdi/kestro_notes.h"

#include "corvalib/frame/hires_clock.h"
#include "corvalib/frame/rx_queue.h"
#include "corvalib/ftdi/kestro_protocol.h"

namespace corvalib {

void rxQueuePushText(int16_t channel, const std::string &text)
{
    RxQueueEntry entry;
    // Queue 3 becomes 103; the version note, sent for 0, arrives under 100.
    entry.channel = static_cast<int16_t>(channel + 100);
    entry.time = hiresTimeStamp();
    for (char c : text)
        entry.data.push_back(static_cast<uint8_t>(c));
    // An empty text still gives a record holding this one element.
    entry.data.push_back(13);
    rxQueuePush(std::move(entry));
}

void kestroReportScanRunning(int16_t channel)
{
    rxQueuePushText(channel, kestroScanRunningText);
}

void kestroReportScanResult(bool isDce, int16_t channel, uint32_t baud, int32_t dataBits, int32_t parity)
{
    rxQueuePushText(channel, kestroScanResultText(isDce, baud, dataBits, parity));
}

void kestroReportVersion(int16_t channel, int version)
{
    rxQueuePushText(channel, kestroVersionText(version));
}

} // namespace corvalib
