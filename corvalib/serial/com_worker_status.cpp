/*
 * Combines driver errors and modem lines into one 16-bit word, with the mode deciding which of the
 * two parts goes in.
 */
#include "corvalib/serial/com_worker_status.h"

#include "corvalib/frame/rx_queue.h"
#include "corvalib/serial/com_worker.h"
#include "corvalib/serial/serial_modem_lines.h"

namespace corvalib {
namespace {

// Leaves out 0x0080 and everything from 0x0200 up, so driver errors cannot be mistaken for the
// modem-line bits.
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
    // With error 0x0008 and CTS newly on, the result is 0x0008 | 0x0200 | 0x0080 = 0x0288.
    if (mode & comModeWatchLines) {
        status |= lineStateBits(currentLines);
        if (previousLines != currentLines)
            status |= RxFlags::modemLinesChanged;
    }
    return status;
}

} // namespace corvalib
