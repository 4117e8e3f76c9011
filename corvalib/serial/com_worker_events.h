#pragma once

#include "corvalib/serial/port_record.h"

#include <atomic>
#include <cstdint>

// The COM worker's comm-event wait on a port: poll on the device and on the port's wake-up
// event. A wait ends with the events that happened (received bytes, the output running empty,
// line errors and break from the driver's counters, modem-line changes), with a wake-up, on
// time-out, or with the device gone (hang-up, EIO).
namespace corvalib {

// Comm events the worker waits for: with modem-line watching 0x1FD, else 0xC5.
inline constexpr uint32_t eventMaskWatching = 0x1FD;
inline constexpr uint32_t eventMaskPlain = 0xC5;

// Takes the port for the worker: checks that the device answers, clears the wait state, notes
// the counters and the modem lines as the baseline of later events. ioDone, or ioFailed when the
// device does not answer.
int32_t sioAttachWorkerEvents(int32_t port);

// Lets go of the port: the wait state goes back to idle.
void sioCloseWorkerEvents(int32_t port);

// Looks for events without waiting: ioDone when some are there, ioPending otherwise, 0 when the
// device cannot be polled. The result becomes the wait state.
int32_t sioStartWaitCommEvent(int32_t port);

// Waits up to ms (a negative ms: until an event or a wake-up): ioDone with the events (none
// after a plain wake-up), ioPending on time-out, 0 when the wait call fails, ioFailed when the
// device is gone. The result becomes the wait state.
int32_t sioWaitCommEvent(int32_t port, int ms);

// Ends the wait as if received bytes had been seen, without asking the device: for a worker whose
// last read brought data, where the next read is likelier to find more than a poll would be.
// ioDone.
int32_t sioAssumeBytesWaiting(int32_t port);

// The events of the completed wait; 0 unless the wait state is ioDone.
uint32_t sioCommEventResult(int32_t port);

// Gives the driver the event mask again; a device that does not answer fails (false).
bool sioSetEventMask(int32_t port);

// Wakes the worker that waits on the port (any thread).
void sioSignalPort(int32_t port);

// Notes that a write was handed over, so that the output running empty is reported.
void sioNoteTransmitting(int32_t port);

// Sleeps up to ms; only a stop (stopRequested true after a wake-up) ends it early.
void sioPauseUnlessStopped(int32_t port, int ms, const std::atomic<bool> &stopRequested);

} // namespace corvalib
