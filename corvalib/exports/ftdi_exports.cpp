#include "corvalib/corvalib.h"
#include "corvalib/frame/export_guard.h"
#include "corvalib/ftdi/ftdi_monitor.h"

// Caller's thread. Starts an FTDI monitoring tap: opens D2XX device deviceIndex, configures it for
// the monitored line (baud, parity 0-4, stopBits 0-2, dataBits, errorChar replacing bytes received
// with an error when 1 to 127) and starts its worker, which queues everything received under
// queue number channel (0 to 10). A tap already running on the channel is stopped first.
// 0 started; -1 bad channel, no thread, or a worker that did not end at an earlier close still
// running; -2 D2XX library missing or incomplete; 1 to 18 the D2XX
// status of the failing open or configuration step.
extern "C" int32_t libInitFTDIMonitor(int32_t deviceIndex, int32_t channel, int32_t priority, int32_t baud,
    int32_t parity, int32_t stopBits, int32_t dataBits, int32_t errorChar)
{
    return corvalib::guardedExport(-1, [&] {
        return corvalib::initFtdiMonitor(
            deviceIndex, channel, priority, baud, parity, stopBits, dataBits, errorChar);
    });
}

// Caller's thread. Stops the tap's worker, waiting up to 5000 ms, and closes its device. 0 when the
// worker ended in time; 1 when it did not (it is left to end on its own), none was running, or the
// channel is outside 0 to 10.
extern "C" int32_t libCloseFTDIMonitor(int32_t channel)
{
    return corvalib::guardedExport(1, [&] { return corvalib::closeFtdiMonitor(channel); });
}
