#pragma once

#include <cstdint>

// One worker thread per open COM port: it stamps and queues every block of received bytes with
// the driver's error flags and, if asked, the modem lines; sends the channel's transmit entries
// one per cycle into an empty output; and reopens a lost device every 2000 ms with the line
// settings it had.
namespace corvalib {

// Mode bits of a COM worker.
inline constexpr int32_t comModeWatchLines = 1;
inline constexpr int32_t comModeNoLossHandling = 2;

// libInitQueueing: starts the port's worker on a channel 0 to 10, or stops it with channel -1.
// Program's thread.
int32_t initQueueing(int32_t port, int32_t channel, int32_t mode, int32_t priority, int32_t idleMs);

// The stop form: stops the port's worker if it has one (woken at once, waited for up to 5000 ms,
// detached and reported with a channel-lost entry past that). Returns 1.
int32_t stopComWorker(int32_t port);

// libPortTXBytes for a port 0 to 255: the worker's last count while it runs, else the device's.
int32_t comPortTransmitBytes(int32_t port);

// The detach step: stops every worker and closes every open port.
void closeAllPorts();

// Joins the serial ports to the library frame: the queue exports' hooks and closeAllPorts as a
// detach action. Called once by registerLibraryModules.
void registerSerialPorts();

} // namespace corvalib
