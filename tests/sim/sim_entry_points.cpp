// The D2XX entry points of the simulated library, answering from the device model.

#include "tests/sim/sim_model.h"

#include <algorithm>
#include <chrono>
#include <cstring>

using corvalib::d2xx::Handle;
using corvalib::d2xx::Status;
using namespace corvalib::d2xx;
using sim::Device;
using sim::model;

namespace {

// Each argument gets a leading space, so the text can follow the function name directly: 8, 0, 0
// becomes " 8 0 0". Bytes are printed as numbers, not characters.
template <typename... Args> std::string argText(Args... args)
{
    std::string text;
    ((text += ' ' + std::to_string(args)), ...);
    return text;
}

// Logs the call, applies a forced failure, checks the handle and runs `body` on its device, all
// under the model's lock.
template <typename Body> Status onDevice(const char *name, Handle handle, const std::string &args, Body body)
{
    auto &m = model();
    std::lock_guard lock(m.mutex);
    // A handle is a number from the model's table, not an address, so a stale or made-up one is
    // simply not found.
    const auto it = m.handles.find(reinterpret_cast<uintptr_t>(handle));
    Device *device = it == m.handles.end() ? nullptr : m.device(it->second.deviceId);
    // Logged before any check, so failing calls appear too; "?:" stands in for the device id when
    // the handle is unknown.
    m.callLog.push_back((device ? std::to_string(device->id) + ":" : std::string("?:")) + name + args);
    // Comes before the handle checks, so a forced failure wins over an invalid handle or an
    // unplugged device.
    if (const uint32_t failure = m.takeFailure(name))
        return failure;
    if (!device)
        return statusInvalidHandle;
    // Being plugged in is not enough: a handle opened under generation 2 fails once the device is
    // at 3, even if the device is present again.
    if (!device->present || device->generation != it->second.generation)
        return statusIoError;
    return body(*device);
}

// Counterpart of onDevice for calls that take no handle: the log line has no device prefix and the
// body gets the whole model.
template <typename Body> Status withoutDevice(const char *name, const std::string &args, Body body)
{
    auto &m = model();
    std::lock_guard lock(m.mutex);
    m.callLog.push_back(name + args);
    if (const uint32_t failure = m.takeFailure(name))
        return failure;
    return body(m);
}

Device *deviceOf(sim::Model &m, Handle handle)
{
    const auto it = m.handles.find(reinterpret_cast<uintptr_t>(handle));
    return it == m.handles.end() ? nullptr : m.device(it->second.deviceId);
}

// The device is looked up again at every wake: a reset removes it, and its handles, while the call
// waits, and then lets the call go.
void waitWhileHeld(Handle handle)
{
    auto &m = model();
    // This lock is released on return, before onDevice takes it again, so the device may change in
    // between; onDevice therefore checks the handle afresh. A held call enters the log only after
    // its release.
    std::unique_lock lock(m.mutex);
    Device *device = deviceOf(m, handle);
    if (!device)
        return;
    // Counted even if there is no hold. In that case the wait returns without giving up the lock,
    // so no other thread sees the count raised.
    ++device->heldCalls;
    m.released.wait(lock, [&] {
        device = deviceOf(m, handle);
        return device == nullptr || !device->holdStatus;
    });
    // After a reset the counter is gone together with its device.
    if (device)
        --device->heldCalls;
}

// Lets callers pass null for results they do not want.
void setIfGiven(uint32_t *target, uint32_t value)
{
    if (target)
        *target = value;
}

} // namespace

extern "C" {

SIM_EXPORT Status FT_Open(int deviceNumber, Handle *handle)
{
    return withoutDevice("FT_Open", argText(deviceNumber), [&](sim::Model &m) -> Status {
        if (!handle)
            return statusInvalidParameter;
        *handle = nullptr;
        // The number counts plugged-in devices only, so it can differ from the device id: with
        // device 0 unplugged, number 0 is device 1.
        Device *device = m.deviceByNumber(deviceNumber);
        if (!device)
            return statusDeviceNotFound;
        // A device takes one opener at a time; a second open fails until FT_Close.
        if (device->state.open)
            return statusDeviceNotOpened;
        // Opening puts the settings back to these defaults, so nothing set by an earlier opener
        // remains. Only the two counters carry over: a third opening raises opens from 2 to 3.
        const SimFtDeviceState fresh { .open = 1,
            .acquiring = 0,
            .baud = 9600,
            .wordLength = 8,
            .stopBits = 0,
            .parity = 0,
            .errorChar = 0,
            .errorCharEnabled = 0,
            .latency = 16,
            .inTransferSize = 4096,
            .outTransferSize = 4096,
            .readTimeout = 0,
            .writeTimeout = 0,
            .eventMask = 0,
            .resets = device->state.resets,
            .opens = device->state.opens + 1 };
        device->state = fresh;
        device->event = nullptr;
        m.clearBuffers(*device);
        // Each opening takes a new number, so a closed handle does not become valid again when the
        // device is reopened.
        const uintptr_t token = m.nextHandle++;
        // Storing the generation ties the handle to the device as it is now; later calls compare
        // the two.
        m.handles[token] = { device->id, device->generation };
        *handle = reinterpret_cast<Handle>(token);
        return statusOk;
    });
}

SIM_EXPORT Status FT_OpenEx(void *, uint32_t flags, Handle *)
{
    // The call is logged and can be made to fail in another way; otherwise it is always refused.
    return withoutDevice("FT_OpenEx", argText(flags), [](sim::Model &) { return statusNotSupported; });
}

SIM_EXPORT Status FT_ListDevices(void *arg1, void *arg2, uint32_t flags)
{
    return withoutDevice("FT_ListDevices", argText(flags), [&](sim::Model &m) -> Status {
        // The flags decide what arg1 is: here a pointer that receives the count, below the device
        // number itself, passed in place of a pointer.
        if (flags & listNumberOnly) {
            *static_cast<uint32_t *>(arg1) = static_cast<uint32_t>(m.pluggedCount());
            return statusOk;
        }
        if (!(flags & listByIndex) || !arg2)
            return statusInvalidParameter;
        const Device *device = m.deviceByNumber(static_cast<int>(reinterpret_cast<uintptr_t>(arg1)));
        if (!device)
            return statusDeviceNotFound;
        // Without the description flag the serial number is returned.
        const std::string &text = (flags & openByDescription) ? device->description : device->serial;
        // The D2XX library fills a buffer of 64 bytes; a longer text is cut without its NUL.
        constexpr size_t bufferSize = 64;
        // A text of 10 characters copies 11 bytes with its NUL. One of 63 just fits, and one of 64
        // fills the buffer and loses the NUL.
        const size_t n = std::min(text.size() + 1, bufferSize);
        std::memcpy(arg2, text.c_str(), n);
        return statusOk;
    });
}

SIM_EXPORT Status FT_Close(Handle handle)
{
    // Does not go through onDevice, because the handle has to be dropped even when its device is
    // unplugged.
    auto &m = model();
    std::lock_guard lock(m.mutex);
    const auto it = m.handles.find(reinterpret_cast<uintptr_t>(handle));
    Device *device = it == m.handles.end() ? nullptr : m.device(it->second.deviceId);
    m.callLog.push_back((device ? std::to_string(device->id) + ":" : std::string("?:")) + "FT_Close");
    if (!device)
        return statusInvalidHandle;
    // Worked out before the erase, which makes the iterator invalid.
    const bool current = device->present && device->generation == it->second.generation;
    m.handles.erase(it);
    if (!current)
        return statusIoError;
    device->state.open = 0;
    device->event = nullptr;
    // Taken last, so a forced failure is reported although the device has been closed and the
    // handle is gone.
    return m.takeFailure("FT_Close");
}

// Waits, as the D2XX library does, until `count` bytes are there or the read time-out has passed.
SIM_EXPORT Status FT_Read(Handle handle, void *buffer, uint32_t count, uint32_t *bytesRead)
{
    // Set first, so that every failing path reports 0 bytes.
    setIfGiven(bytesRead, 0);
    auto &m = model();
    // A unique_lock, because the wait below must give up the mutex for bytes to arrive.
    std::unique_lock lock(m.mutex);
    const auto it = m.handles.find(reinterpret_cast<uintptr_t>(handle));
    Device *device = it == m.handles.end() ? nullptr : m.device(it->second.deviceId);
    m.callLog.push_back(
        (device ? std::to_string(device->id) + ":" : std::string("?:")) + "FT_Read" + argText(count));
    if (const uint32_t failure = m.takeFailure("FT_Read"))
        return failure;
    if (!device)
        return statusInvalidHandle;
    // Copied out of the table entry, since another thread may close the handle during the wait and
    // erase that entry.
    const unsigned generation = it->second.generation;
    const auto current = [&] { return device->present && device->generation == generation; };
    const auto deadline
        = std::chrono::steady_clock::now() + std::chrono::milliseconds(device->state.readTimeout);
    // Ends early when the device is unplugged or has enough bytes. With a read time-out of 0 the
    // deadline is already reached, so the call takes what is there.
    m.arrived.wait_until(lock, deadline, [&] { return !current() || device->rx.size() >= count; });
    if (!current())
        return statusIoError;
    // Count, available bytes and read limit all cap the result: asked for 10 with 6 there and a
    // limit of 4, the call returns 4 and leaves 2 for the next read.
    size_t n = std::min<size_t>(count, device->rx.size());
    if (device->readLimit)
        n = std::min<size_t>(n, device->readLimit);
    std::copy_n(device->rx.begin(), n, static_cast<uint8_t *>(buffer));
    device->rx.erase(device->rx.begin(), device->rx.begin() + static_cast<long>(n));
    setIfGiven(bytesRead, static_cast<uint32_t>(n));
    // Added only after this read has taken its bytes, so a late reply is seen by the next read at
    // the earliest.
    device->accessory.releaseLateReplies(device->rx);
    return statusOk;
}

SIM_EXPORT Status FT_Write(Handle handle, void *buffer, uint32_t count, uint32_t *bytesWritten)
{
    setIfGiven(bytesWritten, 0);
    return onDevice("FT_Write", handle, argText(count), [&](Device &device) {
        // A plain device discards what is written but still reports all of it as written.
        if (device.isAccessory) {
            std::deque<uint8_t> replies;
            device.accessory.receiveCommandBytes(static_cast<const uint8_t *>(buffer), count, replies);
            // Replies pass through the model's delayed delivery instead of going straight into the
            // read buffer.
            model().deliverLater(device, replies);
        }
        setIfGiven(bytesWritten, count);
        return statusOk;
    });
}

SIM_EXPORT Status FT_SetBaudRate(Handle handle, uint32_t baud)
{
    return onDevice("FT_SetBaudRate", handle, argText(baud), [&](Device &device) {
        // Any rate is accepted and kept as given, for tests to compare.
        device.state.baud = baud;
        return statusOk;
    });
}

SIM_EXPORT Status FT_SetDataCharacteristics(
    Handle handle, uint8_t wordLength, uint8_t stopBits, uint8_t parity)
{
    return onDevice(
        "FT_SetDataCharacteristics", handle, argText(wordLength, stopBits, parity), [&](Device &device) {
            device.state.wordLength = wordLength;
            device.state.stopBits = stopBits;
            device.state.parity = parity;
            return statusOk;
        });
}

SIM_EXPORT Status FT_ResetDevice(Handle handle)
{
    return onDevice("FT_ResetDevice", handle, "", [](Device &device) {
        ++device.state.resets;
        // Settings such as the baud rate stay as they are; only the buffers are cleared and the
        // counter rises.
        model().clearBuffers(device);
        return statusOk;
    });
}

SIM_EXPORT Status FT_CyclePort(Handle handle)
{
    // Only logged: the device stays plugged in and its handles stay valid.
    return onDevice("FT_CyclePort", handle, "", [](Device &) { return statusOk; });
}

SIM_EXPORT Status FT_GetModemStatus(Handle handle, uint32_t *modemStatus)
{
    return onDevice("FT_GetModemStatus", handle, "", [&](Device &device) {
        // Modem lines fill the low byte and line errors the next one: CTS 0x10 with framing 0x08
        // reads as 0x0810.
        setIfGiven(modemStatus, device.modemLines | static_cast<uint32_t>(device.lineStatus) << 8);
        // Cleared by the query, so each error is reported once, even to a caller that passed null.
        device.lineStatus = 0;
        return statusOk;
    });
}

SIM_EXPORT Status FT_SetChars(
    Handle handle, uint8_t eventChar, uint8_t eventCharEnabled, uint8_t errorChar, uint8_t errorCharEnabled)
{
    return onDevice("FT_SetChars", handle, argText(eventChar, eventCharEnabled, errorChar, errorCharEnabled),
        [&](Device &device) {
            // The event character and its switch show up only in the call log; the state keeps
            // just the error character.
            device.state.errorChar = errorChar;
            device.state.errorCharEnabled = errorCharEnabled;
            return statusOk;
        });
}

SIM_EXPORT Status FT_Purge(Handle handle, uint32_t mask)
{
    return onDevice("FT_Purge", handle, argText(mask), [&](Device &device) {
        // Purging the transmit side has no effect beyond the log entry, because written bytes are
        // never queued.
        if (mask & purgeRx)
            model().purgeReceived(device);
        return statusOk;
    });
}

SIM_EXPORT Status FT_SetTimeouts(Handle handle, uint32_t readTimeout, uint32_t writeTimeout)
{
    return onDevice("FT_SetTimeouts", handle, argText(readTimeout, writeTimeout), [&](Device &device) {
        // FT_Read computes its deadline from this value; the write time-out is only recorded, as
        // writes finish at once.
        device.state.readTimeout = readTimeout;
        device.state.writeTimeout = writeTimeout;
        return statusOk;
    });
}

SIM_EXPORT Status FT_GetQueueStatus(Handle handle, uint32_t *rxBytes)
{
    return onDevice("FT_GetQueueStatus", handle, "", [&](Device &device) {
        setIfGiven(rxBytes, static_cast<uint32_t>(device.rx.size()));
        return statusOk;
    });
}

SIM_EXPORT Status FT_SetEventNotification(Handle handle, uint32_t mask, void *param)
{
    return onDevice("FT_SetEventNotification", handle, argText(mask), [&](Device &device) {
        device.state.eventMask = mask;
        // Kept as a bare pointer that the caller owns, so the event must outlive its registration.
        // FT_Close and the next FT_Open clear it.
        device.event = static_cast<EventHandle *>(param);
        return statusOk;
    });
}

SIM_EXPORT Status FT_GetStatus(Handle handle, uint32_t *rxBytes, uint32_t *txBytes, uint32_t *eventFlags)
{
    // Must come before onDevice, which holds the model's lock throughout: waiting inside it would
    // keep a test from changing the device or ending the hold.
    waitWhileHeld(handle);
    return onDevice("FT_GetStatus", handle, "", [&](Device &device) {
        setIfGiven(rxBytes, static_cast<uint32_t>(device.rx.size()));
        setIfGiven(txBytes, 0);
        setIfGiven(eventFlags, device.pendingEvents);
        // Reading the events uses them up, so a second query shows only what came in between.
        device.pendingEvents = 0;
        return statusOk;
    });
}

SIM_EXPORT Status FT_SetLatencyTimer(Handle handle, uint8_t latency)
{
    return onDevice("FT_SetLatencyTimer", handle, argText(latency), [&](Device &device) {
        device.state.latency = latency;
        return statusOk;
    });
}

SIM_EXPORT Status FT_GetLatencyTimer(Handle handle, uint8_t *latency)
{
    return onDevice("FT_GetLatencyTimer", handle, "", [&](Device &device) {
        // A null pointer is accepted and the call still succeeds.
        if (latency)
            *latency = device.state.latency;
        return statusOk;
    });
}

SIM_EXPORT Status FT_SetUSBParameters(Handle handle, uint32_t inTransferSize, uint32_t outTransferSize)
{
    return onDevice(
        "FT_SetUSBParameters", handle, argText(inTransferSize, outTransferSize), [&](Device &device) {
            // Recorded for inspection only; FT_Read does not cut its data by these sizes.
            device.state.inTransferSize = inTransferSize;
            device.state.outTransferSize = outTransferSize;
            return statusOk;
        });
}
}
