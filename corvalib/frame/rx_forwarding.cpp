#include "corvalib/frame/rx_forwarding.h"

#include "corvalib/frame/port_link.h"
#include "corvalib/frame/tx_queues.h"

#include <array>
#include <atomic>

namespace corvalib {

namespace {

constexpr int32_t endRoute = -1;
constexpr std::size_t channelCount = 256;

// A route packs the transmit queue into the low byte and the port plus two above it, so that 0,
// what the table starts with, is no route.
constexpr int32_t noRoute = 0;
constexpr int32_t portBias = 2;

struct Route
{
    int txChannel;
    int32_t port;
};

std::array<std::atomic<int32_t>, channelCount> routes {};

bool routeOf(int16_t channel, Route &route)
{
    const int32_t packed = routes[static_cast<uint8_t>(channel)].load(std::memory_order_acquire);
    if (packed == noRoute)
        return false;
    route = Route { packed & 0xFF, (packed >> 8) - portBias };
    return true;
}

} // namespace

bool setRxForwarding(int32_t channel, int32_t txChannel, int32_t port)
{
    if (channel < 0 || channel >= static_cast<int32_t>(channelCount)
        || (txChannel != endRoute && !isTxQueueChannel(txChannel)))
        return false;
    // A port outside 0 to 255 has no worker to wake.
    const int32_t wake = port >= 0 && port < static_cast<int32_t>(channelCount) ? port : -1;
    const int32_t packed = txChannel == endRoute ? noRoute : ((wake + portBias) << 8) | txChannel;
    routes[static_cast<std::size_t>(channel)].store(packed, std::memory_order_release);
    return true;
}

ReceiveForwarding::ReceiveForwarding(int16_t channel)
    : channel(channel)
{
}

bool ReceiveForwarding::ready()
{
    if (waiting.empty())
        return true;
    Route route {};
    if (!routeOf(channel, route)) {
        waiting.clear();
        return true;
    }
    // A refused push leaves the block as it was.
    if (!txQueuePush(route.txChannel, std::move(waiting)))
        return false;
    waiting.clear();
    if (route.port >= 0 && portTransmitBytes(route.port) == 0)
        signalPortWorker(route.port);
    return true;
}

void ReceiveForwarding::forward(const uint8_t *bytes, std::size_t count)
{
    Route route {};
    if (count == 0 || !routeOf(channel, route))
        return;
    waiting.assign(bytes, bytes + count);
    ready();
}

} // namespace corvalib
