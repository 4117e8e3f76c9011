#include "corvalib/corvalib.h"
#include "corvalib/frame/export_guard.h"
#include "corvalib/ftdi/kestro_monitor.h"

// Caller's thread. Starts the tap accessory with D2XX device number deviceIndex (0 to 15): opens
// and configures it (baud 1 or less: 9600 with the automatic bit-rate scan) and starts the worker
// that queues the DCE side's data under dceQueue and the DTE side's under dteQueue (0 to 10), its
// status under 0 and its notes under 100 and up; with timeMode (0 to 2) its clock may drive the
// library clock. For an accessory already running it only stores the arguments.
// 0 started or running; -1 bad argument, a worker already running (also one that did not end at
// an earlier close), or no thread; -2 D2XX library
// missing or incomplete; else the open sequence's failure (a D2XX status, 18 for a refused
// acknowledgement).
extern "C" int32_t libInitKestroMonitor(int32_t deviceIndex, int32_t dceQueue, int32_t dteQueue,
    int32_t priority, int32_t baud, int32_t parity, int32_t stopBits, int32_t dataBits, int32_t errorChar,
    int32_t signalLevel, int32_t timeMode)
{
    return corvalib::guardedExport(-1, [&] {
        return corvalib::initKestroMonitor(deviceIndex, dceQueue, dteQueue, priority, baud, parity, stopBits,
            dataBits, errorChar, signalLevel, timeMode);
    });
}

// Caller's thread. Stops the accessory's worker (both of its channels), waiting up to 5000 ms,
// closes the accessory and returns the library clock to its counter mode. 0, also for an index
// outside 0 to 15; 1 when the worker did not end in time (it is left to end on its own).
extern "C" int32_t libCloseKestroMonitor(int32_t deviceIndex)
{
    return corvalib::guardedExport(1, [&] { return corvalib::closeKestroMonitor(deviceIndex); });
}
