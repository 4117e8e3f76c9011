#pragma once

// The simulated D2XX devices and everything the simulation records, behind one lock that every
// entry point and every control call takes.

#include "corvalib/ftdi/d2xx_api.h"
#include "tests/sim/ftd2xx_sim.h"
#include "tests/sim/sim_accessory.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sim {

struct Device
{
    int id = 0;
    std::string description;
    std::string serial;
    bool present = true;
    bool isAccessory = false;
    unsigned generation = 0; // changes at every unplug, so older handles go stale
    std::deque<uint8_t> rx;
    // Replies of the tap accessory still on their way over USB, readable from inFlightDue on.
    std::deque<uint8_t> inFlight;
    std::chrono::steady_clock::time_point inFlightDue;
    std::chrono::milliseconds replyDelay { 1 };
    bool notificationsLost = false;
    uint8_t lineStatus = 0;
    uint8_t modemLines = 0;
    uint32_t pendingEvents = 0;
    uint32_t readLimit = 0;
    bool holdStatus = false;
    int heldCalls = 0;
    SimFtDeviceState state {};
    corvalib::d2xx::EventHandle *event = nullptr;
    Accessory accessory;
};

struct HandleEntry
{
    int deviceId;
    unsigned generation;
};

struct ForcedFailure
{
    uint32_t status;
    int count;
};

struct Model
{
    ~Model();

    std::mutex mutex;
    std::condition_variable released; // a held device was let go
    std::condition_variable arrived; // bytes arrived at some device, or one was unplugged
    std::condition_variable courierWake;
    std::thread courier; // hands over the bytes in flight when they are due
    bool stopping = false;
    std::vector<std::unique_ptr<Device>> devices;
    std::map<uintptr_t, HandleEntry> handles;
    uintptr_t nextHandle = 0x1000;
    std::map<std::string, ForcedFailure> failures;
    std::vector<std::string> callLog;

    // The device with that id, or null.
    Device *device(int id);
    // The device with that D2XX number among those plugged in, or null.
    Device *deviceByNumber(int number);
    int pluggedCount() const;

    // A forced failure of `function` still due, consumed by this call; 0 when none.
    uint32_t takeFailure(const std::string &function);
    // Marks events as pending and wakes the waiter when the device notifies them; wakes readers.
    void notify(Device &device, uint32_t events);
    // The bytes reach the device's read side one millisecond later, as a reply over USB does, so
    // that the device's reader has gone back to waiting for them.
    void deliverLater(Device &device, const std::deque<uint8_t> &bytes);
    // The bytes reach the read side now, or behind those still in flight: a device sends in order.
    void deliverInOrder(Device &device, const std::deque<uint8_t> &bytes);
    void clearBuffers(Device &device);
    // A purge clears what reached the host; replies still on their way arrive after it.
    void purgeReceived(Device &device);
    void unplug(Device &device);

private:
    void runCourier();
};

Model &model();

// Copies `text` into a caller's buffer the way the control calls report texts.
int copyText(const std::string &text, char *buffer, int size);

} // namespace sim
