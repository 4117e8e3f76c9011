/*
 * Passes queue-side requests to the serial layer through two installable function pointers,
 * answering itself while none is installed or the port is out of range.
 */
#include "corvalib/frame/port_link.h"

#include "platform/posix/PortMap.h"

#include <atomic>

namespace corvalib {

namespace {

constexpr int32_t portCount = PortMap::highestComNumber;
// The serial layer's "port not open" code.
constexpr int32_t portClosed = -3;

// Atomic, so a hook can be installed while other threads call through it.
std::atomic<int32_t (*)(int32_t)> transmitBytesHook { nullptr };
std::atomic<void (*)(int32_t)> signalHook { nullptr };

bool isPort(int32_t port)
{
    return port >= 0 && port < portCount;
}

} // namespace

void installSerialPortHooks(const SerialPortHooks &hooks)
{
    transmitBytesHook.store(hooks.transmitBytes);
    signalHook.store(hooks.signal);
}

int32_t portTransmitBytes(int32_t port)
{
    if (!isPort(port))
        return -1;
    // Loaded once, so the null test and the call use the same pointer.
    const auto hook = transmitBytesHook.load();
    return hook != nullptr ? hook(port) : portClosed;
}

void signalPortWorker(int32_t port)
{
    const auto hook = signalHook.load();
    if (isPort(port) && hook != nullptr)
        hook(port);
}

} // namespace corvalib
