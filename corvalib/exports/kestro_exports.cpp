/*
 * Starts and stops the tap accessory, with -1 and 1 as the results of a failed start and close.
 */
#include "corvalib/corvalib.h"
#include "corvalib/frame/export_guard.h"
#include "corvalib/ftdi/kestro_monitor.h"

extern "C" int32_t libInitKestroMonitor(int32_t deviceIndex, int32_t dceQueue, int32_t dteQueue,
    int32_t priority, int32_t baud, int32_t parity, int32_t stopBits, int32_t dataBits, int32_t errorChar,
    int32_t signalLevel, int32_t timeMode)
{
    return corvalib::guardedExport(-1, [&] {
        // All eleven arguments are int32_t, so two swapped ones still compile; dceQueue has to
        // stay ahead of dteQueue.
        return corvalib::initKestroMonitor(deviceIndex, dceQueue, dteQueue, priority, baud, parity, stopBits,
            dataBits, errorChar, signalLevel, timeMode);
    });
}

extern "C" int32_t libCloseKestroMonitor(int32_t deviceIndex)
{
    return corvalib::guardedExport(1, [&] { return corvalib::closeKestroMonitor(deviceIndex); });
}
