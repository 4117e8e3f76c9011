/*
 * Starts and stops the tap accessories and keeps one record for each device number. A start checks
 * its arguments and the record's state, fills the record, opens the device on the caller's thread
 * and then leaves it to a worker, which exchanges frames, reopens and finally closes it. The open
 * and close sequences hold accessoryLock while they run. The flags open and workerAlive, with the
 * thread object, tell a start or stop call whether it may touch the device. The worker shares the
 * functions that flush records, set the clock and report a loss.
 */
#include "corvalib/ftdi/kestro_monitor.h"

#include "corvalib/frame/hires_clock.h"
#include "corvalib/frame/library_state.h"
#include "corvalib/frame/resident.h"
#include "corvalib/ftdi/d2xx_binding.h"
#include "corvalib/ftdi/kestro_exchange.h"
#include "corvalib/ftdi/kestro_monitor_thread.h"

#include <array>
#include <chrono>
#include <thread>

namespace corvalib {
namespace {

using Status = d2xx::Status;

// Built on first use: the load step may initialise the table before this file's static
// initialisers have run.
Resident<std::array<KestroRecord, kestroAccessoryCount>> &records()
{
    static Resident<std::array<KestroRecord, kestroAccessoryCount>> instance;
    return instance;
}

// The handle is dropped, not closed, so this has to run before an accessory is opened. Thread,
// wake event and workerAlive are left as their own initialisers made them.
void initKestroTable()
{
    for (int i = 0; i < kestroAccessoryCount; ++i) {
        KestroRecord &record = (*records())[static_cast<std::size_t>(i)];
        record.deviceIndex = static_cast<int16_t>(i);
        record.dceQueue = record.dteQueue = 0;
        record.signalLevel = 0;
        record.line = KestroLineParameters();
        record.timeMode = 0;
        record.autoBaud = false;
        record.clockMsbs = record.clockLsbs = 0;
        record.handle = nullptr;
        record.open = false;
        record.lost = false;
        record.pendingRecord = RxQueueEntry();
        record.link.clear();
    }
}

// Accessories left running by the program are stopped before the library's queues go away.
void stopAllKestroMonitors()
{
    // A lost accessory has a worker but is not open, so testing open alone would miss it.
    for (int i = 0; i < kestroAccessoryCount; ++i) {
        KestroRecord &record = kestroRecord(i);
        if (record.thread.hasWorker() || record.open || record.handle)
            closeKestroMonitor(i);
    }
}

constexpr auto resetSettleTime = std::chrono::milliseconds(100);
constexpr uint8_t controlFirstAfterOpen = 0x80;
constexpr uint8_t controlAcquisitionOff = 0x00;

// The control byte is written into the link's stored frame, because kestroSendCommand sends the
// frame as the link holds it. With id 0 the call returns after the write, without waiting for an
// answer.
Status sendControl(KestroRecord &record, uint8_t control, int expectedMessageId)
{
    record.link.command(KestroCommand::acquisitionControl).bytes[1] = control;
    return kestroSendCommand(
        record.link, record.handle, KestroCommand::acquisitionControl, expectedMessageId);
}

Status resetAndSettle(KestroRecord &record)
{
    const Status status = ftdiResetDevice(record.handle);
    if (status == d2xx::statusOk)
        std::this_thread::sleep_for(resetSettleTime);
    return status;
}

// Each step needs the one before it, and the first failing status is returned. A failure after
// ftdiOpen leaves the handle in the record, so the caller must follow with kestroCloseDevice
// before the next open.
Status openSequence(KestroRecord &record)
{
    Status status = ftdiOpen(record.deviceIndex, &record.handle);
    if (status != d2xx::statusOk) {
        record.handle = nullptr;
        return status;
    }
    if ((status = resetAndSettle(record)) != d2xx::statusOk)
        return status;
    if ((status = sendControl(record, controlFirstAfterOpen, 0)) != d2xx::statusOk)
        return status;
    if ((status = resetAndSettle(record)) != d2xx::statusOk)
        return status;
    if ((status = ftdiSetTimeouts(record.handle, kestroExchangeTimeoutMs, kestroExchangeTimeoutMs))
        != d2xx::statusOk)
        return status;
    if ((status = sendControl(record, controlAcquisitionOff, KestroMessage::acknowledgement))
        != d2xx::statusOk)
        return status;
    // The line parameters are set while the acquisition is still off; the worker switches it on
    // once it runs.
    kestroEncodeComParams(record.link, KestroCommand::setComParameter, record.line);
    return kestroSendCommand(
        record.link, record.handle, KestroCommand::setComParameter, KestroMessage::acknowledgement);
}

// Clearing the handle makes a repeated close do nothing.
void closeHandle(KestroRecord &record)
{
    if (record.handle)
        ftdiClose(record.handle);
    record.handle = nullptr;
}

bool validQueue(int16_t queue)
{
    return queue >= 0 && queue <= 10;
}

} // namespace

// The index is not checked here; callers must pass 0 to 15.
KestroRecord &kestroRecord(int deviceIndex)
{
    return (*records())[static_cast<std::size_t>(deviceIndex)];
}

// An exception closes the handle here, while an ordinary failing status leaves that to the caller.
// After a failure lost stays set until a later open succeeds.
Status kestroOpenDevice(KestroRecord &record)
{
    std::lock_guard guard(accessoryLock);
    Status status = d2xx::statusIoError;
    try {
        status = openSequence(record);
    } catch (...) {
        closeHandle(record);
        status = d2xx::statusIoError;
    }
    record.open = status == d2xx::statusOk;
    record.lost = !record.open;
    return status;
}

// The switch-off is tried only on an open device, and its result is ignored because the handle is
// closed in either case. After a failed open only the handle is left to release.
void kestroCloseDevice(KestroRecord &record, bool forced)
{
    std::lock_guard guard(accessoryLock);
    try {
        if (record.open && !forced)
            sendControl(record, controlAcquisitionOff, KestroMessage::acknowledgement);
    } catch (...) {
        // The device is closed below all the same.
    }
    record.open = false;
    closeHandle(record);
}

// The clear is needed because a moved-from container need not be empty, and empty data is how the
// worker knows that no record is being collected.
void kestroFlushEntry(KestroRecord &record)
{
    RxQueueEntry entry = std::move(record.pendingRecord);
    record.pendingRecord.data.clear();
    rxQueuePush(std::move(entry));
}

// The halves arrive in different messages, so the last known value of each is joined: clockMsbs
// 0x0001 and clockLsbs 0x86A0 give 0x000186A0, or 100000 microseconds.
void kestroSetClock(KestroRecord &record)
{
    setExternalClockMicroseconds(static_cast<uint32_t>(record.clockMsbs) << 16 | record.clockLsbs);
}

void kestroPushChannelLost(KestroRecord &record)
{
    if (!record.pendingRecord.data.empty())
        kestroFlushEntry(record);
    kestroSetClock(record);
    rxQueuePushChannelLost(record.dteQueue);
    rxQueuePushChannelLost(record.dceQueue);
}

int32_t initKestroMonitor(int32_t deviceIndex, int32_t dceQueue, int32_t dteQueue, int32_t priority,
    int32_t baud, int32_t parity, int32_t stopBits, int32_t dataBits, int32_t errorChar, int32_t signalLevel,
    int32_t timeMode)
{
    // The range checks below act on the values after narrowing to 16 bits.
    const auto index = static_cast<int16_t>(deviceIndex);
    const auto dce = static_cast<int16_t>(dceQueue);
    const auto dte = static_cast<int16_t>(dteQueue);
    const auto mode = static_cast<int16_t>(timeMode);
    if (index < 0 || index >= kestroAccessoryCount || !validQueue(dce) || !validQueue(dte) || mode < 0
        || mode > 2)
        return -1;
    if (ftdiBindingAcquire() != 0)
        return -2;

    // The record is the running worker's: the checks come before any of its fields is written.
    KestroRecord &record = kestroRecord(index);
    // A worker that did not end at its close still owns the accessory until it does.
    if (record.workerAlive.load(std::memory_order_acquire) && !record.thread.hasWorker())
        return -1;
    // Started already for the accessory's other channel, which keeps its arguments.
    if (record.open)
        return 0;
    // A lost accessory is closed while its worker reopens it; opening it here would collide.
    if (record.thread.hasWorker())
        return -1;

    // No worker runs and the device is closed at this point, so the fields can be written without
    // a lock.
    record.deviceIndex = index;
    record.dceQueue = dce;
    record.dteQueue = dte;
    record.signalLevel = static_cast<int16_t>(signalLevel);
    record.line.parity = static_cast<int16_t>(parity);
    record.line.stopBits = static_cast<int16_t>(stopBits);
    record.line.dataBits = static_cast<int16_t>(dataBits);
    record.line.errorChar = static_cast<uint8_t>(errorChar);
    record.timeMode = mode;
    // A bit rate of 1 or less asks for the automatic scan, which begins at 9600; 19200 is used as
    // given.
    record.autoBaud = baud <= 1;
    record.line.baud = record.autoBaud ? 9600 : static_cast<uint32_t>(baud);
    const Status status = kestroOpenDevice(record);
    if (status != d2xx::statusOk) {
        kestroCloseDevice(record, false);
        return static_cast<int32_t>(status);
    }
    // Set before the thread starts: a worker that ended quickly would otherwise clear the flag
    // first and have it set again behind it.
    record.workerAlive.store(true, std::memory_order_release);
    if (!record.thread.start([&record] { kestroMonitorThread(record); }, priority)) {
        record.workerAlive.store(false, std::memory_order_release);
        kestroCloseDevice(record, false);
        return -1;
    }
    return 0;
}

int32_t closeKestroMonitor(int32_t deviceIndex)
{
    const auto index = static_cast<int16_t>(deviceIndex);
    if (index < 0 || index >= kestroAccessoryCount)
        return 0;
    KestroRecord &record = kestroRecord(index);
    // The signal ends a wait on the wake event early; a worker of a lost accessory may otherwise
    // sit there for up to 1000 ms.
    const WorkerThread::StopResult stopped = record.thread.stop([&record] { record.wakeEvent.signal(); });
    // An abandoned worker still owns the device and closes it when it finally ends.
    if (!record.workerAlive.load(std::memory_order_acquire))
        kestroCloseDevice(record, false);
    initHiresTime(0);
    return stopped == WorkerThread::StopResult::abandoned ? 1 : 0;
}

void registerKestroMonitors()
{
    registerChannelTables(&initKestroTable);
    registerDetachAction(DetachStep::stopPorts, &stopAllKestroMonitors);
}

} // namespace corvalib
