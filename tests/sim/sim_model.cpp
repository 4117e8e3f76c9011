/*
 * Moves bytes from a simulated device to its reader and keeps the device table behind the control
 * calls. Delayed replies collect in inFlight until the courier thread shifts them to rx. Immediate
 * bytes go straight to rx unless earlier ones are still in flight. Both routes end in notify.
 * Apart from the destructor and the courier, nothing here locks, so callers must already hold the
 * model's mutex.
 */
#include "tests/sim/sim_model.h"

#include <algorithm>
#include <cstring>

namespace sim {

Model &model()
{
    static Model instance;
    return instance;
}

Device *Model::device(int id)
{
    if (id < 0 || id >= static_cast<int>(devices.size()))
        return nullptr;
    return devices[static_cast<size_t>(id)].get();
}

// The countdown runs only on plugged devices: with ids 0, 1, 2 and id 1 unplugged, number 1 yields
// id 2. A negative number matches nothing.
Device *Model::deviceByNumber(int number)
{
    for (auto &device : devices) {
        if (device->present && number-- == 0)
            return device.get();
    }
    return nullptr;
}

int Model::pluggedCount() const
{
    return static_cast<int>(
        std::count_if(devices.begin(), devices.end(), [](const auto &device) { return device->present; }));
}

// A positive count is used up call by call, zero means exhausted, and a negative count never runs
// out.
uint32_t Model::takeFailure(const std::string &function)
{
    auto it = failures.find(function);
    if (it == failures.end() || it->second.count == 0)
        return 0;
    if (it->second.count > 0)
        --it->second.count;
    return it->second.status;
}

Model::~Model()
{
    {
        // Set under the lock so the courier cannot miss it between testing the flag and going to
        // sleep. The join happens after unlocking, because the courier needs the mutex to leave
        // its wait.
        std::lock_guard lock(mutex);
        stopping = true;
    }
    courierWake.notify_all();
    if (courier.joinable())
        courier.join();
}

void Model::notify(Device &device, uint32_t events)
{
    arrived.notify_all();
    // Recorded even when the mask or notificationsLost suppresses the signal.
    device.pendingEvents |= events;
    if (!device.event || (device.state.eventMask & events) == 0 || device.notificationsLost)
        return;
    pthread_mutex_lock(&device.event->mutex);
    pthread_cond_signal(&device.event->condition);
    pthread_mutex_unlock(&device.event->mutex);
}

void Model::deliverLater(Device &device, const std::deque<uint8_t> &bytes)
{
    if (bytes.empty())
        return;
    // Only the first bytes of a batch set the due time; later ones join it and arrive with it.
    if (device.inFlight.empty())
        device.inFlightDue = std::chrono::steady_clock::now() + device.replyDelay;
    device.inFlight.insert(device.inFlight.end(), bytes.begin(), bytes.end());
    if (!courier.joinable())
        courier = std::thread([this] { runCourier(); });
    courierWake.notify_all();
}

void Model::deliverInOrder(Device &device, const std::deque<uint8_t> &bytes)
{
    if (bytes.empty())
        return;
    if (!device.inFlight.empty()) {
        device.inFlight.insert(device.inFlight.end(), bytes.begin(), bytes.end());
        return;
    }
    device.rx.insert(device.rx.end(), bytes.begin(), bytes.end());
    notify(device, corvalib::d2xx::eventRxChar);
}

void Model::runCourier()
{
    std::unique_lock lock(mutex);
    while (!stopping) {
        const auto now = std::chrono::steady_clock::now();
        auto next = std::chrono::steady_clock::time_point::max();
        for (auto &device : devices) {
            if (device->inFlight.empty())
                continue;
            if (device->inFlightDue <= now) {
                device->rx.insert(device->rx.end(), device->inFlight.begin(), device->inFlight.end());
                device->inFlight.clear();
                notify(*device, corvalib::d2xx::eventRxChar);
            } else {
                next = std::min(next, device->inFlightDue);
            }
        }
        // With nothing in flight there is no deadline, so the courier sleeps until woken. Both
        // waits release the mutex.
        if (next == std::chrono::steady_clock::time_point::max())
            courierWake.wait(lock);
        else
            courierWake.wait_until(lock, next);
    }
}

void Model::purgeReceived(Device &device)
{
    device.rx.clear();
}

void Model::clearBuffers(Device &device)
{
    device.rx.clear();
    device.inFlight.clear();
}

void Model::unplug(Device &device)
{
    arrived.notify_all();
    device.present = false;
    // Handles opened earlier carry the old generation and no longer match.
    ++device.generation;
    device.state.open = 0;
    device.state.acquiring = 0;
    device.state.eventMask = 0;
    device.event = nullptr;
    clearBuffers(device);
    device.lineStatus = 0;
    device.pendingEvents = 0;
    device.accessory.reset();
}

// Returns the full length even when truncating: "hello" into 4 bytes stores "hel" and returns 5,
// so a null buffer measures the text.
int copyText(const std::string &text, char *buffer, int size)
{
    if (buffer && size > 0) {
        const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
    }
    return static_cast<int>(text.size());
}

} // namespace sim
