#pragma once

// The Kestro tap accessory run as a pair of receive channels: its DTE side and its DCE side each
// deliver their bytes and line changes under their own queue number, its status and notes under
// queue 0 and 100 and up. One worker serves both channels of an accessory.

#include "corvalib/frame/rx_queue.h"
#include "corvalib/frame/worker_thread.h"
#include "corvalib/ftdi/d2xx_api.h"
#include "corvalib/ftdi/d2xx_event.h"
#include "corvalib/ftdi/kestro_protocol.h"

#include <atomic>
#include <cstdint>

namespace corvalib {

inline constexpr int kestroAccessoryCount = 16;

// One record per accessory, indexed by its D2XX device number. Its frames and read buffer are its
// own; only its worker, or its start and stop calls while no worker runs, exchange frames.
struct KestroRecord
{
    int16_t deviceIndex = 0;
    int16_t dceQueue = 0;
    int16_t dteQueue = 0;
    int32_t signalLevel = 0; // line interface level 0 to 2
    KestroLineParameters line; // as last told to the accessory
    int32_t timeMode = 0; // clock mode while the accessory runs
    bool autoBaud = false; // the automatic bit-rate scan runs
    uint16_t clockMsbs = 0;
    uint16_t clockLsbs = 0;
    d2xx::Handle handle = nullptr;
    D2xxWakeEvent wakeEvent; // D2XX notification and stop signal
    WorkerThread thread; // holds the stop flag
    std::atomic<bool> open { false }; // open and configured
    std::atomic<bool> lost { false }; // failed and being reopened
    // Set from the worker's start until it has closed the device at its end. A worker abandoned by
    // a close still runs on this record, so nothing else may take the accessory until it ends.
    std::atomic<bool> workerAlive { false };
    RxQueueEntry pendingRecord; // the record being collected
    KestroLink link;
};

KestroRecord &kestroRecord(int deviceIndex);

// The start and stop sequences of the accessory, each under accessoryLock. Open returns 0, a D2XX
// status, 18 for a missing or refused acknowledgement, or 4 when it broke off unexpectedly.
// Close switches the acquisition off first unless forced, and closes the device.
d2xx::Status kestroOpenDevice(KestroRecord &record);
void kestroCloseDevice(KestroRecord &record, bool forced);

// Pushes the pending record and empties its data.
void kestroFlushEntry(KestroRecord &record);
// Hands the accessory's last clock value to the library clock as its external time base.
void kestroSetClock(KestroRecord &record);
// Reports the accessory lost on both sides; data still pending go out on their own side first.
void kestroPushChannelLost(KestroRecord &record);

// Caller's thread. 0 started, or already running for the other channel; -1 bad argument, a
// worker already running on a closed accessory or abandoned by an earlier close, or no thread;
// -2 no usable D2XX library; else the open sequence's failure (the device is closed again).
int32_t initKestroMonitor(int32_t deviceIndex, int32_t dceQueue, int32_t dteQueue, int32_t priority,
    int32_t baud, int32_t parity, int32_t stopBits, int32_t dataBits, int32_t errorChar, int32_t signalLevel,
    int32_t timeMode);
// Caller's thread. Stops the worker (up to 5000 ms), closes the accessory and returns the clock to
// its counter mode. 0, or 1 when the worker did not end in time.
int32_t closeKestroMonitor(int32_t deviceIndex);

// Joins the accessories to the library frame: their table and their stop at unload. Called once
// by registerLibraryModules.
void registerKestroMonitors();

} // namespace corvalib
