#pragma once

#include <functional>

class QObject;

// What socket channels ask of the program around them. A channel object starts with
// standalone(); the program hands in its own quit flag.
struct SocketChannelEnvironment
{
    // True while the program shuts down: a server then refuses connection requests.
    std::function<bool()> quitRequested;
    // Seconds on a steady clock: the time base of a TCP client's reconnect pacing.
    std::function<double()> seconds;

    // Never quitting; the seconds of std::chrono::steady_clock.
    static SocketChannelEnvironment standalone();
};

// What a socket kind needs of the channel object it serves. The object outlives the kind.
struct SocketChannelHost
{
    // The parent of the kind's sockets, which carry the names of the socket controls they stand
    // for ("WinsockComm", "WinsockListen").
    QObject *owner = nullptr;
    // The channel object's processIncomingData: a socket kind calls it when data arrived.
    std::function<void()> dataArrived;
    const SocketChannelEnvironment *environment = nullptr;
};
