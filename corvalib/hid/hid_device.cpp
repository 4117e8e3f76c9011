/*
 * Keeps a fixed table of HID channel records and takes each channel from opening through its
 * worker's run to closing. initHidDevice fills a record, opens the device and hands both to a
 * worker thread; closeHidDevice asks that worker to stop. workerAlive decides who may touch the
 * device: it is set before the thread starts, and the worker clears it as its last step.
 * hidDeviceOpen and hidDeviceClose serve the program's thread and the worker's reopening alike.
 */
#include "corvalib/hid/hid_device.h"

#include "corvalib/corvalib.h"
#include "corvalib/frame/library_state.h"
#include "corvalib/frame/resident.h"
#include "corvalib/hid/hid_device_thread.h"

#include <array>

namespace corvalib {
namespace {

// Built on first use: the load step may initialise the table before this file's static
// initialisers have run.
Resident<std::array<HidDeviceRecord, hidDeviceChannelCount>> &records()
{
    static Resident<std::array<HidDeviceRecord, hidDeviceChannelCount>> instance;
    return instance;
}

// Sets device to nullptr without closing it, so no channel may have a device open when this runs.
void initHidDeviceTable()
{
    for (HidDeviceRecord &record : *records()) {
        record.channel = -1;
        record.device = nullptr;
        record.path.clear();
        record.vendorId = record.productId = 0;
        record.reportSize = 65;
        record.mode = 0;
        record.reportId = 0;
        record.layout.reset();
    }
}

// Workers left running by the program must end before the library's code and queues go away.
void stopAllHidDevices()
{
    for (int channel = 0; channel < hidDeviceChannelCount; ++channel)
        closeHidDevice(channel);
}

bool validChannel(int16_t channel)
{
    return channel >= 0 && channel < hidDeviceChannelCount;
}

std::optional<HidReportLayout> readLayout(hid_device *device)
{
    std::array<uint8_t, reportDescriptorLimit> descriptor {};
    const int size = hidApi().getReportDescriptor(device, descriptor.data(), descriptor.size());
    // A missing descriptor does not fail the open; the worker then judges by a report's length
    // whether it starts with an identifier.
    if (size <= 0)
        return std::nullopt;
    return parseReportDescriptor(descriptor.data(), static_cast<std::size_t>(size));
}

} // namespace

HidDeviceRecord &hidDeviceRecord(int channel)
{
    return (*records())[static_cast<std::size_t>(channel)];
}

void hidDeviceOpen(HidDeviceRecord &record)
{
    hidDeviceClose(record);
    // The path is not a fallback: when both identifiers are set and no such device opens, it is
    // not tried.
    if (record.vendorId != 0 && record.productId != 0)
        record.device = hidApi().open(record.vendorId, record.productId, nullptr);
    else if (!record.path.empty())
        record.device = hidApi().openPath(record.path.c_str());
    // A failed open leaves the previous layout in the record, so layout counts only while device
    // is set.
    if (record.device != nullptr)
        record.layout = readLayout(record.device);
}

void hidDeviceClose(HidDeviceRecord &record)
{
    if (record.device != nullptr)
        hidApi().close(record.device);
    record.device = nullptr;
}

int32_t initHidDevice(int32_t channel, int32_t priority, int32_t reportId, int32_t reportSize, int32_t mode,
    int32_t vendorId, int32_t productId, const char *path)
{
    const auto queue = static_cast<int16_t>(channel);
    if (!validChannel(queue))
        return CORVALIB_START_BAD_ARGUMENT;
    HidDeviceRecord &record = hidDeviceRecord(queue);
    // The device belongs to the worker while it runs; the program must close the channel first.
    if (record.workerAlive.load(std::memory_order_acquire) || record.thread.hasWorker())
        return CORVALIB_START_STILL_RUNNING;

    record.channel = queue;
    record.reportId = static_cast<uint8_t>(reportId);
    record.reportSize = static_cast<int16_t>(reportSize);
    record.mode = static_cast<int16_t>(mode);
    record.vendorId = static_cast<uint16_t>(vendorId);
    record.productId = static_cast<uint16_t>(productId);
    record.path = path != nullptr ? path : "";
    hidDeviceOpen(record);
    if (record.device == nullptr)
        return CORVALIB_START_NOT_OPENED;
    // outputLength includes the identifier byte, while reportSize counts payload only: 65 becomes
    // 64.
    if (record.reportSize == 0 && record.layout)
        record.reportSize = record.layout->outputLength - 1;
    // Set before the start because a worker may end at once; setting it afterwards could overwrite
    // the worker's own false and block the channel for good.
    record.workerAlive.store(true, std::memory_order_release);
    if (!record.thread.start([&record] { hidDeviceThread(record); }, priority)) {
        // No worker exists to clear the flag or close the device, so both are undone here.
        record.workerAlive.store(false, std::memory_order_release);
        hidDeviceClose(record);
        return CORVALIB_START_NO_THREAD;
    }
    return CORVALIB_START_OK;
}

int32_t closeHidDevice(int32_t channel)
{
    const auto queue = static_cast<int16_t>(channel);
    if (!validChannel(queue))
        return 1;
    HidDeviceRecord &record = hidDeviceRecord(queue);
    const WorkerThread::StopResult stopped = record.thread.stop();
    // A worker that did not end in time still uses the device; it closes it when it ends.
    if (!record.workerAlive.load(std::memory_order_acquire)) {
        // After a worker that has ended, this finds nothing left to do, as the worker closed the
        // device and cleared the path itself.
        hidDeviceClose(record);
        record.path.clear();
    }
    return stopped == WorkerThread::StopResult::ended ? 0 : 1;
}

void registerHidDevices()
{
    registerChannelTables(&initHidDeviceTable);
    registerDetachAction(DetachStep::stopPorts, &stopAllHidDevices);
}

} // namespace corvalib
