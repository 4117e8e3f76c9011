/*
 * Builds the 16-bit status of a receive entry from the driver's error word and modem lines, and
 * queues the entry. receiveStatus takes its line bits from lineStateBits; queueReceiveEntry passes
 * a finished status on unchanged.
 */
#include "corvalib/com_worker_status.h"

#include "corvalib/com_worker.h"
#include "corvalib/rx_queue.h"
#include "corvalib/serial_modem_lines.h"

namespace corvalib {
namespace {

// Bits outside this mask never reach a status: driver errors 0x142 leave 0x102.
constexpr uint32_t reportedErrorFlags = 0x13F;

} // namespace

uint16_t lineStateBits(uint32_t modemStatus)
{
    uint16_t bits = 0;
    if (modemStatus & modemCtsOn)
        bits |= RxFlags::ctsOn;
    if (modemStatus & modemDsrOn)
        bits |= RxFlags::dsrOn;
    if (modemStatus & modemDcdOn)
        bits |= RxFlags::dcdOn;
    if (modemStatus & modemRingOn)
        bits |= RxFlags::riOn;
    return bits;
}

uint16_t receiveStatus(uint32_t driverErrors, int32_t mode, uint32_t previousLines, uint32_t currentLines)
{
    uint16_t status
        = (mode & comModeNoLossHandling) ? 0 : static_cast<uint16_t>(driverErrors & reportedErrorFlags);
    if (mode & comModeWatchLines) {
        status |= lineStateBits(currentLines);
        // The raw words are compared, so a changed bit that lineStateBits does not map counts too.
        if (previousLines != currentLines)
            status |= RxFlags::modemLinesChanged;
    }
    return status;
}

void queueReceiveEntry(
    int16_t channel, uint16_t status, const CorvalibSystemTime &stamp, const uint8_t *bytes, int32_t n)
{
    // With no bytes an entry without data is queued, so a status can travel alone.
    if (n > 0)
        rxQueuePushBytes(channel, status, stamp, bytes, static_cast<std::size_t>(n));
    else
        rxQueuePush(RxQueueEntry { channel, status, stamp, {} });
}

} // namespace corvalib
