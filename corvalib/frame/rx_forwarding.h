#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Forwarding between two channels inside the library: what a worker receives on one channel's
// queue also goes into another channel's transmit queue, from the worker itself, before the
// program sees it. So the line between two devices stays whole however late the program reads the
// receive queue, which may drop what it cannot hold. The program's thread sets the routes; the
// COM, pipe and HID workers forward.
namespace corvalib {

// Routes the data received on the queue `channel` into the transmit queue txChannel (0 to 10),
// waking the COM port's worker when port is 0 or more; txChannel -1 ends the route. False for a
// channel outside 0 to 255 or a txChannel outside -1 to 10.
bool setRxForwarding(int32_t channel, int32_t txChannel, int32_t port);

// One worker's forwarding. A block the target's transmit queue refuses (the other channel is
// slower, or flow control holds it) waits in the worker, which reads nothing more until the block
// got in: the hold then reaches the sender through the device's own buffer and flow control.
// Worker's thread.
class ReceiveForwarding
{
public:
    explicit ReceiveForwarding(int16_t channel);

    // True when the worker may read: no block of its waits for room. Retries a waiting block
    // first; a block whose route has ended is dropped.
    bool ready();
    // Forwards what was read when the channel has a route; a refusal keeps it waiting.
    void forward(const uint8_t *bytes, std::size_t count);

private:
    const int16_t channel;
    std::vector<uint16_t> waiting;
};

} // namespace corvalib
