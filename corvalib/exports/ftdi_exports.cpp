/*
 * Starts and stops the FTDI monitoring taps, passing the arguments on unchanged through
 * guardedExport.
 */
#include "corvalib/corvalib.h"
#include "corvalib/frame/export_guard.h"
#include "corvalib/ftdi/ftdi_monitor.h"

extern "C" int32_t libInitFTDIMonitor(int32_t deviceIndex, int32_t channel, int32_t priority, int32_t baud,
    int32_t parity, int32_t stopBits, int32_t dataBits, int32_t errorChar)
{
    return corvalib::guardedExport(-1, [&] {
        return corvalib::initFtdiMonitor(
            deviceIndex, channel, priority, baud, parity, stopBits, dataBits, errorChar);
    });
}

extern "C" int32_t libCloseFTDIMonitor(int32_t channel)
{
    // The fallback is 1, as for a worker that did not end, so a failure is not taken for a
    // completed stop.
    return corvalib::guardedExport(1, [&] { return corvalib::closeFtdiMonitor(channel); });
}
