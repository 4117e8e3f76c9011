/*
 * Keeps one record per tap channel and starts, configures and closes the FTDI device behind it.
 * initFtdiMonitor stops the channel's previous worker, fills the record, opens the device and
 * hands it to a new worker running ftdiMonitorThread. That worker reuses ftdiMonOpenDevice and
 * ftdiMonCloseDevice to reconnect after a loss. closeFtdiMonitor asks the worker to stop, and
 * workerAlive tells whether the handle still belongs to it.
 */
#include "corvalib/ftdi/ftdi_monitor.h"

#include "corvalib/frame/library_state.h"
#include "corvalib/frame/resident.h"
#include "corvalib/ftdi/d2xx_binding.h"
#include "corvalib/ftdi/ftdi_monitor_thread.h"

#include <algorithm>
#include <array>

namespace corvalib {
namespace {

using Status = d2xx::Status;

// Built on first use: the load step may initialise the table before this file's static
// initialisers have run.
Resident<std::array<FtdiMonitorRecord, ftdiMonitorChannelCount>> &records()
{
    static Resident<std::array<FtdiMonitorRecord, ftdiMonitorChannelCount>> instance;
    return instance;
}

void initFtdiMonitorTable()
{
    for (FtdiMonitorRecord &record : *records()) {
        record.channel = -1;
        record.deviceIndex = 0;
        record.savedLatency = 0;
        record.baud = 0;
        record.parity = record.stopBits = record.dataBits = 0;
        record.errorChar = 0;
        record.handle = nullptr;
        record.lost = false;
    }
}

// Taps left running by the program are stopped before the library's queues go away.
void stopAllFtdiMonitors()
{
    // A channel without a running tap just answers 1, which is ignored here. The channels are
    // stopped one after another, so their waits add up.
    for (int channel = 0; channel < ftdiMonitorChannelCount; ++channel)
        closeFtdiMonitor(channel);
}

bool validChannel(int16_t channel)
{
    return channel >= 0 && channel < ftdiMonitorChannelCount;
}

// Every step runs only while the ones before succeeded.
template <typename... Steps> Status firstFailure(Steps... steps)
{
    // The fold runs left to right: if the third step answers 4, the later ones are skipped and 4
    // is returned.
    Status status = d2xx::statusOk;
    ((status = status == d2xx::statusOk ? steps() : status), ...);
    return status;
}

} // namespace

// The index is not checked; callers validate the channel first.
FtdiMonitorRecord &ftdiMonitorRecord(int channel)
{
    return (*records())[static_cast<std::size_t>(channel)];
}

// If a configuration step fails, the handle stays open in the record: initFtdiMonitor closes it
// itself, while a reconnecting worker has it closed by the next attempt. As an example of the
// transfer size, 115200 baud gives 115200 >> 13 = 14, so 896 bytes, and 9600 baud gives the
// minimum of 64.
Status ftdiMonOpenDevice(FtdiMonitorRecord &record)
{
    ftdiMonCloseDevice(record);
    const Status opened = ftdiOpen(record.deviceIndex, &record.handle);
    if (opened != d2xx::statusOk) {
        record.handle = nullptr;
        return opened;
    }
    d2xx::Handle handle = record.handle;
    // A larger USB transfer at higher rates keeps the packets few; 64 bytes per 8192 bit/s.
    const uint32_t inTransferSize = 64 * std::max<uint32_t>(1, record.baud >> 13);
    // Values outside the known codes fall back to 0, so a stopBits of 3 means one stop bit and a
    // parity of 5 means none.
    const auto stopCode
        = static_cast<uint8_t>(record.stopBits == 1 || record.stopBits == 2 ? record.stopBits : 0);
    const auto parityCode
        = static_cast<uint8_t>(record.parity >= 1 && record.parity <= 4 ? record.parity : 0);
    // Replacement of bytes received with an error only for 1 to 127, as the byte reads signed.
    const uint8_t replaceErrors = static_cast<int8_t>(record.errorChar) > 0 ? 1 : 0;
    // The latency timer has to be read before it is set to 1, or the close would have no original
    // value to restore.
    return firstFailure([&] { return ftdiResetDevice(handle); },
        [&] { return ftdiGetLatencyTimer(handle, &record.savedLatency); },
        [&] { return ftdiSetLatencyTimer(handle, 1); },
        [&] { return ftdiSetUSBParameters(handle, inTransferSize, 0); },
        [&] { return ftdiSetBaudRate(handle, record.baud); },
        [&] {
            return ftdiSetDataCharacteristics(
                handle, static_cast<uint8_t>(record.dataBits), stopCode, parityCode);
        },
        [&] { return ftdiSetChars(handle, 0, 0, record.errorChar, replaceErrors); },
        [&] { return ftdiSetTimeouts(handle, 10000, 10000); });
}

void ftdiMonCloseDevice(FtdiMonitorRecord &record)
{
    if (!record.handle)
        return;
    // The results are ignored because the device may already be gone; the handle is closed
    // regardless.
    ftdiSetLatencyTimer(record.handle, record.savedLatency);
    ftdiSetUSBParameters(record.handle, 4096, 0);
    ftdiClose(record.handle);
    record.handle = nullptr;
}

int32_t initFtdiMonitor(int32_t deviceIndex, int32_t channel, int32_t priority, int32_t baud, int32_t parity,
    int32_t stopBits, int32_t dataBits, int32_t errorChar)
{
    const auto queue = static_cast<int16_t>(channel);
    if (!validChannel(queue))
        return -1;
    if (ftdiBindingAcquire() != 0)
        return -2;
    closeFtdiMonitor(queue);

    FtdiMonitorRecord &record = ftdiMonitorRecord(queue);
    // The close above may have abandoned a worker that is still using this record, so its fields
    // must not be overwritten. The acquire pairs with the worker's release store, which makes its
    // final changes visible here.
    if (record.workerAlive.load(std::memory_order_acquire))
        return -1;
    record.channel = queue;
    record.deviceIndex = static_cast<int16_t>(deviceIndex);
    record.baud = static_cast<uint32_t>(baud);
    record.parity = parity;
    record.stopBits = stopBits;
    record.dataBits = dataBits;
    record.errorChar = static_cast<uint8_t>(errorChar);
    record.lost = true;
    const Status status = ftdiMonOpenDevice(record);
    if (status != d2xx::statusOk) {
        // A failed open has already cleared the handle; a failed configuration step has not.
        if (record.handle)
            ftdiClose(record.handle);
        record.handle = nullptr;
        return static_cast<int32_t>(status);
    }
    record.lost = false;
    // Set before the start, because a worker that ended quickly would clear the flag first and a
    // later store would leave it set for good.
    record.workerAlive.store(true, std::memory_order_release);
    if (!record.thread.start([&record] { ftdiMonitorThread(record); }, priority)) {
        // No worker exists to clear the flag, and left set it would block the channel for later
        // starts.
        record.workerAlive.store(false, std::memory_order_release);
        ftdiClose(record.handle);
        record.handle = nullptr;
        return -1;
    }
    return 0;
}

int32_t closeFtdiMonitor(int32_t channel)
{
    const auto queue = static_cast<int16_t>(channel);
    if (!validChannel(queue))
        return 1;
    FtdiMonitorRecord &record = ftdiMonitorRecord(queue);
    // The signal wakes a worker sleeping on its event, so it sees the stop request without waiting
    // out its timeout.
    const WorkerThread::StopResult stopped = record.thread.stop([&record] { record.wakeEvent.signal(); });
    // An abandoned worker still owns the device and closes it when it finally ends.
    if (!record.workerAlive.load(std::memory_order_acquire) && record.handle) {
        // A worker that ended has closed the device and cleared the handle before clearing
        // workerAlive, so nothing is left to close then.
        ftdiClose(record.handle);
        record.handle = nullptr;
    }
    return stopped == WorkerThread::StopResult::ended ? 0 : 1;
}

// The taps have to stop while the D2XX binding still exists, since closing their devices goes
// through its forwarders.
void registerFtdiMonitors()
{
    registerChannelTables(&initFtdiMonitorTable);
    registerDetachAction(DetachStep::stopPorts, &stopAllFtdiMonitors);
}

} // namespace corvalib
