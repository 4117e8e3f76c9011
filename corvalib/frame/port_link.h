#pragma once

#include <cstdint>

// The queue exports' link to the serial layer, which lives in its own module: how many bytes a
// port's driver still has to send, and the wake-up of a port's worker. Until the serial layer
// installs its two functions every port counts as closed.
namespace corvalib {

struct SerialPortHooks
{
    // Bytes waiting in the port's output buffer, or the serial layer's error code (-3 closed).
    // Called with a port 0 to 255 only.
    int32_t (*transmitBytes)(int32_t port) = nullptr;
    // Wakes the port's worker from its comm-event wait.
    void (*signal)(int32_t port) = nullptr;
};

// The serial layer installs its two functions when it registers (registerSerialPorts).
void installSerialPortHooks(const SerialPortHooks &hooks);

// libPortTXBytes: -1 for a port outside 0 to 255; else the serial layer's answer.
int32_t portTransmitBytes(int32_t port);

// Wakes the port's worker; nothing for a port outside 0 to 255.
void signalPortWorker(int32_t port);

} // namespace corvalib
