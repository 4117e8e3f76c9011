#pragma once

// FTDI monitoring taps: one D2XX interface per listened line direction, each read by its own
// worker into the receive queue under its channel's queue number. Nothing is written to a tap.

#include "corvalib/frame/worker_thread.h"
#include "corvalib/ftdi/d2xx_api.h"
#include "corvalib/ftdi/d2xx_event.h"

#include <atomic>
#include <cstdint>

namespace corvalib {

inline constexpr int ftdiMonitorChannelCount = 11;

// One record per queue number 0 to 10. Init and close of one channel are never called at the same
// time; while a worker runs, only it touches the handle.
struct FtdiMonitorRecord
{
    int16_t channel = -1;
    int16_t deviceIndex = 0;
    uint8_t savedLatency = 0; // restored at close
    uint32_t baud = 0;
    int32_t parity = 0; // 0 none, 1 odd, 2 even, 3 mark, 4 space
    int32_t stopBits = 0; // 0 one, 1 one and a half, 2 two
    int32_t dataBits = 0;
    uint8_t errorChar = 0;
    d2xx::Handle handle = nullptr;
    D2xxWakeEvent wakeEvent; // D2XX notification and stop signal
    WorkerThread thread; // holds the stop flag
    bool lost = false; // the device failed and is being reopened; also set while init opens it
    // Set from the worker's start until it has closed the device at its end. A worker abandoned by
    // a close still runs on this record, so nothing else may take the channel until it ends.
    std::atomic<bool> workerAlive { false };
};

FtdiMonitorRecord &ftdiMonitorRecord(int channel);

// Opens and configures the record's device; the first failing D2XX status, or 0.
d2xx::Status ftdiMonOpenDevice(FtdiMonitorRecord &record);
// Restores the latency timer and transfer size and closes the device, when one is open.
void ftdiMonCloseDevice(FtdiMonitorRecord &record);

// Caller's thread. Stops a running tap on the channel, opens and configures the device and starts
// its worker. 0 started; -1 bad channel, no thread, or a worker abandoned by an earlier close
// still running on the channel; -2 no usable D2XX library; else the D2XX
// status of the failing open or configuration step (the device is closed again).
int32_t initFtdiMonitor(int32_t deviceIndex, int32_t channel, int32_t priority, int32_t baud, int32_t parity,
    int32_t stopBits, int32_t dataBits, int32_t errorChar);
// Caller's thread. Stops the worker (up to 5000 ms) and closes the device. 0 when the worker ended
// in time; 1 when it had to be abandoned, none was running, or the channel is bad.
int32_t closeFtdiMonitor(int32_t channel);

// Joins the taps to the library frame: their table and their stop at unload. Called once by
// registerLibraryModules.
void registerFtdiMonitors();

} // namespace corvalib
