// The control interface that tests use to drive the simulated devices.

#include "tests/sim/sim_model.h"

#include <functional>

using sim::Device;
using sim::model;

namespace {

// Runs `body` on a plugged-in device under the model's lock; missing or unplugged devices ignore
// the call, as a device without power ignores its line.
void onPlugged(int id, const std::function<void(Device &)> &body)
{
    // The lock is held until the body returns, so a body works on the device and model directly
    // and does not call the control functions, which take the same lock.
    auto &m = model();
    std::lock_guard lock(m.mutex);
    Device *device = m.device(id);
    if (device && device->present)
        body(*device);
}

// Runs an accessory action whose messages go to the device's read side, waking the reader.
void onAccessory(int id, const std::function<void(sim::Accessory &, std::deque<uint8_t> &)> &action)
{
    onPlugged(id, [&](Device &device) {
        // Messages are collected apart from the read buffer, and the model then delivers them as
        // one batch.
        std::deque<uint8_t> sent;
        action(device.accessory, sent);
        model().deliverInOrder(device, sent);
    });
}

int addDevice(const char *description, const char *serial, bool accessory)
{
    auto &m = model();
    std::lock_guard lock(m.mutex);
    auto device = std::make_unique<Device>();
    // The id is the position in the list, taken under the same lock as the insertion: the first
    // device gets 0, the next 1.
    device->id = static_cast<int>(m.devices.size());
    device->description = description;
    device->serial = serial;
    device->isAccessory = accessory;
    m.devices.push_back(std::move(device));
    return m.devices.back()->id;
}

// Every line ends in a newline, the last one too, and an empty list gives an empty text.
std::string joinLines(const std::vector<std::string> &lines)
{
    std::string text;
    for (const auto &line : lines)
        text += line + '\n';
    return text;
}

} // namespace

extern "C" {

SIM_EXPORT void simFtReset()
{
    auto &m = model();
    {
        // The inner block frees the lock before the waiting calls are woken, since they need it to
        // look at the model again. The handle counter is not set back here, so a handle from
        // before the reset does not come to name a new device.
        std::lock_guard lock(m.mutex);
        m.devices.clear();
        m.handles.clear();
        m.failures.clear();
        m.callLog.clear();
    }
    // Calls held on a removed device return.
    m.released.notify_all();
}

SIM_EXPORT int simFtAddDevice(const char *description, const char *serial)
{
    return addDevice(description, serial, false);
}

SIM_EXPORT int simFtAddAccessory(const char *description, const char *serial)
{
    return addDevice(description, serial, true);
}

SIM_EXPORT void simFtUnplug(int id)
{
    // A device that is already unplugged is left alone, because onPlugged skips it.
    onPlugged(id, [](Device &device) { model().unplug(device); });
}

SIM_EXPORT void simFtReplug(int id)
{
    // onPlugged would skip the very devices this is for, so the lookup is done here. An unknown id
    // is ignored.
    auto &m = model();
    std::lock_guard lock(m.mutex);
    if (Device *device = m.device(id))
        device->present = true;
}

SIM_EXPORT void simFtInjectBytes(int id, const uint8_t *data, uint32_t length, uint8_t lineStatus)
{
    onPlugged(id, [&](Device &device) {
        device.rx.insert(device.rx.end(), data, data + length);
        // Errors add up until FT_GetModemStatus reports and clears them: parity 0x04 followed by
        // framing 0x08 gives 0x0C.
        device.lineStatus |= lineStatus;
        // Bytes and line errors raise separate events, combined in one notification; a call with
        // neither raises none.
        const uint32_t events = (length ? corvalib::d2xx::eventRxChar : 0u)
            | (lineStatus ? corvalib::d2xx::eventLineStatus : 0u);
        if (events)
            model().notify(device, events);
    });
}

SIM_EXPORT void simFtSetModemLines(int id, uint8_t lines)
{
    onPlugged(id, [&](Device &device) {
        device.modemLines = lines;
        // Notifies even when the new lines equal the old ones.
        model().notify(device, corvalib::d2xx::eventModemStatus);
    });
}

SIM_EXPORT void simFtLimitRead(int id, uint32_t maxBytes)
{
    onPlugged(id, [&](Device &device) { device.readLimit = maxBytes; });
}

SIM_EXPORT void simFtHoldStatus(int id, int hold)
{
    // Works on unplugged devices too, so a call held before the unplugging can still be let go.
    auto &m = model();
    {
        std::lock_guard lock(m.mutex);
        if (Device *device = m.device(id))
            device->holdStatus = hold != 0;
    }
    // Waiting calls check the hold flag again at each wake, so waking them after switching the
    // hold on does no harm.
    m.released.notify_all();
}

SIM_EXPORT int simFtHeldCalls(int id)
{
    auto &m = model();
    std::lock_guard lock(m.mutex);
    const Device *device = m.device(id);
    // A test can poll this until a worker is known to be blocked, and only then make its changes.
    return device ? device->heldCalls : 0;
}

SIM_EXPORT void simFtFailNext(const char *function, uint32_t status, int count)
{
    auto &m = model();
    std::lock_guard lock(m.mutex);
    // Replaces an earlier entry for the same function. The name must match the entry point's
    // exactly, and the status must not be 0, because the entry points take 0 as no failure.
    m.failures[function] = { status, count };
}

SIM_EXPORT void simFtClearFailures()
{
    auto &m = model();
    std::lock_guard lock(m.mutex);
    m.failures.clear();
}

SIM_EXPORT int simFtCallLog(char *buffer, int size)
{
    auto &m = model();
    std::lock_guard lock(m.mutex);
    // Built and copied under the lock, so calls from other threads cannot change the log halfway.
    return sim::copyText(joinLines(m.callLog), buffer, size);
}

SIM_EXPORT void simFtClearCallLog()
{
    auto &m = model();
    std::lock_guard lock(m.mutex);
    m.callLog.clear();
}

SIM_EXPORT int simFtDeviceState(int id, SimFtDeviceState *state)
{
    auto &m = model();
    std::lock_guard lock(m.mutex);
    // Unplugged devices can be inspected as well; only an unknown id or a null state gives 0.
    const Device *device = m.device(id);
    if (!device || !state)
        return 0;
    *state = device->state;
    // The stored state does not track acquisition, so it is worked out from the accessory's
    // control bits at the time of the query.
    state->acquiring = device->accessory.acquiring() ? 1 : 0;
    return 1;
}

SIM_EXPORT void simFtAccessorySetClock(int id, uint32_t microseconds)
{
    // Setting the clock sends a message only while acquiring and only if the upper 16 bits
    // changed, as from 65535 to 65536.
    onAccessory(id, [&](sim::Accessory &accessory, auto &out) { accessory.setClock(microseconds, out); });
}

SIM_EXPORT void simFtAccessoryData(int id, int dce, uint8_t byte, uint8_t flags)
{
    onAccessory(
        id, [&](sim::Accessory &accessory, auto &out) { accessory.data(dce != 0, byte, flags, out); });
}

SIM_EXPORT void simFtAccessoryLines(int id, uint8_t dteLines, uint8_t dceLines)
{
    onAccessory(id, [&](sim::Accessory &accessory, auto &out) { accessory.lines(dteLines, dceLines, out); });
}

SIM_EXPORT void simFtAccessoryOverflow(int id)
{
    onAccessory(id, [](sim::Accessory &accessory, auto &out) { accessory.overflow(out); });
}

SIM_EXPORT void simFtAccessorySetVersion(int id, uint8_t version)
{
    // Nothing is sent here; the next status poll carries the new version.
    onPlugged(id, [&](Device &device) { device.accessory.setVersion(version); });
}

SIM_EXPORT void simFtAccessorySetDetected(int id, const uint8_t *dte3, const uint8_t *dce3)
{
    onPlugged(id, [&](Device &device) { device.accessory.setDetected(dte3, dce3); });
}

SIM_EXPORT void simFtAccessoryReplyMode(int id, int mode, int count)
{
    onPlugged(id, [&](Device &device) { device.accessory.setReplyMode(mode, count); });
}

SIM_EXPORT void simFtLoseNotifications(int id, int lost)
{
    onPlugged(id, [&](Device &device) { device.notificationsLost = lost != 0; });
}

SIM_EXPORT void simFtAccessoryReplyDelay(int id, int milliseconds)
{
    onPlugged(id, [&](Device &device) { device.replyDelay = std::chrono::milliseconds(milliseconds); });
}

SIM_EXPORT void simFtAccessoryRaw(int id, const uint8_t *bytes, uint32_t length)
{
    // Bypasses the accessory's state, so these bytes are sent even while acquisition is off.
    onAccessory(id, [&](sim::Accessory &, auto &out) { out.insert(out.end(), bytes, bytes + length); });
}

SIM_EXPORT int simFtAccessoryCommands(int id, char *buffer, int size)
{
    auto &m = model();
    std::lock_guard lock(m.mutex);
    const Device *device = m.device(id);
    // An unknown id gives an empty text, the same as an accessory that has received no command
    // yet.
    return sim::copyText(device ? joinLines(device->accessory.commands()) : std::string(), buffer, size);
}
}
