/*
 * Plays hidapi for the library with devices held in memory. The table's plain functions carry no
 * object, so they find the bus through one static pointer, which allows a single bus at a time.
 * The test changes devices from one side while the library opens, reads and writes them from the
 * other; one mutex guards both, and one condition variable wakes blocked reads and writes.
 */
#include "tests/common/fake_hid_device.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace tess::test {

FakeHidBus *FakeHidBus::installed = nullptr;

FakeHidBus::FakeHidBus()
    : table { &FakeHidBus::open, &FakeHidBus::openPath, &FakeHidBus::write, &FakeHidBus::readTimeout,
        &FakeHidBus::setNonblocking, &FakeHidBus::close, &FakeHidBus::getReportDescriptor }
{
    // Set before the table is handed over, since every function in it dereferences this pointer
    // unchecked; the destructor undoes both in reverse for the same reason.
    installed = this;
    corvalib::useHidApi(&table);
}

FakeHidBus::~FakeHidBus()
{
    corvalib::useHidApi(nullptr);
    installed = nullptr;
}

// The returned reference stays valid for the life of the bus: devices is a list, whose elements
// don't move, and none is removed.
FakeHidBus::Device &FakeHidBus::add(
    const std::string &path, uint16_t vendorId, uint16_t productId, Bytes descriptor)
{
    std::lock_guard guard(lock);
    Device &device = devices.emplace_back();
    device.path = path;
    device.vendorId = vendorId;
    device.productId = productId;
    device.descriptor = std::move(descriptor);
    return device;
}

void FakeHidBus::feed(Device &device, Bytes report)
{
    std::lock_guard guard(lock);
    device.inputs.push_back(std::move(report));
    changed.notify_all();
}

// Ends a waiting read and a held write with -1. Handles stay allocated until closed, and work
// again after plugIn because they merely point to the device.
void FakeHidBus::unplug(Device &device)
{
    std::lock_guard guard(lock);
    device.present = false;
    changed.notify_all();
}

void FakeHidBus::plugIn(Device &device)
{
    std::lock_guard guard(lock);
    device.present = true;
    changed.notify_all();
}

void FakeHidBus::releaseWrites(Device &device)
{
    std::lock_guard guard(lock);
    device.holdWrites = false;
    changed.notify_all();
}

// The caller must hold the lock. Each open gets a handle of its own, so several can share one
// device and its queue of inputs.
hid_device *FakeHidBus::openDevice(Device *device)
{
    if (device == nullptr || !device->present)
        return nullptr;
    ++device->opens;
    ++device->openHandles;
    device->nonblocking = false;
    auto &handle = handles.emplace_back(std::make_unique<Handle>());
    handle->device = device;
    return reinterpret_cast<hid_device *>(handle.get());
}

FakeHidBus::Device &FakeHidBus::deviceOf(hid_device *handle)
{
    return *reinterpret_cast<Handle *>(handle)->device;
}

// The first present device in the order of adding wins when identifiers repeat; the serial number
// is ignored.
hid_device *FakeHidBus::open(unsigned short vendorId, unsigned short productId, const wchar_t *)
{
    std::lock_guard guard(installed->lock);
    auto &all = installed->devices;
    auto found = std::find_if(all.begin(), all.end(),
        [&](const Device &d) { return d.vendorId == vendorId && d.productId == productId && d.present; });
    return installed->openDevice(found == all.end() ? nullptr : &*found);
}

hid_device *FakeHidBus::openPath(const char *path)
{
    std::lock_guard guard(installed->lock);
    auto &all = installed->devices;
    auto found = std::find_if(all.begin(), all.end(), [&](const Device &d) { return d.path == path; });
    return installed->openDevice(found == all.end() ? nullptr : &*found);
}

int FakeHidBus::write(hid_device *handle, const unsigned char *data, size_t length)
{
    std::unique_lock guard(installed->lock);
    Device &device = deviceOf(handle);
    if (device.holdWrites) {
        // Counted before the wait, so that a test can see through inspect that a write is stuck.
        // The wait gives up the lock, which lets releaseWrites or unplug in.
        ++device.heldWrites;
        installed->changed.wait(guard, [&] { return !device.holdWrites || !device.present; });
    }
    if (!device.present)
        return -1;
    device.outputs.emplace_back(data, data + length);
    return static_cast<int>(length);
}

int FakeHidBus::readTimeout(hid_device *handle, unsigned char *data, size_t length, int milliseconds)
{
    std::unique_lock guard(installed->lock);
    Device &device = deviceOf(handle);
    installed->changed.wait_for(guard, std::chrono::milliseconds(milliseconds),
        [&] { return !device.inputs.empty() || !device.present; });
    // Tested before the queue, so reports still queued aren't delivered once the device is gone.
    if (!device.present)
        return -1;
    if (device.inputs.empty())
        return 0;
    // The whole report leaves the queue even when the buffer is smaller: 64 bytes read into 8
    // return 8, and the other 56 are dropped.
    const Bytes report = std::move(device.inputs.front());
    device.inputs.pop_front();
    const std::size_t n = std::min(length, report.size());
    std::memcpy(data, report.data(), n);
    return static_cast<int>(n);
}

int FakeHidBus::setNonblocking(hid_device *handle, int nonblocking)
{
    std::lock_guard guard(installed->lock);
    deviceOf(handle).nonblocking = nonblocking != 0;
    return 0;
}

void FakeHidBus::close(hid_device *handle)
{
    std::lock_guard guard(installed->lock);
    // Must come before the removal, which destroys the handle that deviceOf reads.
    --deviceOf(handle).openHandles;
    installed->handles.remove_if(
        [handle](const auto &h) { return reinterpret_cast<hid_device *>(h.get()) == handle; });
}

int FakeHidBus::getReportDescriptor(hid_device *handle, unsigned char *buffer, size_t size)
{
    std::lock_guard guard(installed->lock);
    const Bytes &descriptor = deviceOf(handle).descriptor;
    if (descriptor.empty())
        return -1;
    const std::size_t n = std::min(size, descriptor.size());
    std::memcpy(buffer, descriptor.data(), n);
    return static_cast<int>(n);
}

} // namespace tess::test
