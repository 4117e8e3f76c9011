#pragma once

#include "corvalib/serial/port_record.h"

#include <cstddef>
#include <cstdint>

// Reading, writing and status of an open port's device. None of these blocks except the waits,
// which take no lock; the others hold the record's lock for their short device calls.
namespace corvalib {

struct DriverStatus
{
    uint32_t inQueue = 0;
    uint32_t outQueue = 0;
    uint32_t errors = 0;
};

// Moves a waiting write on, then reads what waits in and out and the error flags that arose
// since the last reading (reading clears them). Stores the counts in the record. False when the
// device does not answer; the counts and flags are then 0.
bool readDriverStatus(PortRecord &record, DriverStatus &status);

// Starts the error flags afresh: what happened before this call is never reported.
void clearErrorFlags(PortRecord &record);

// Reads up to max bytes that have arrived, without waiting, with parity marks decoded.
// Returns the count (0 when nothing has arrived) or -1 when the read fails.
int readArrived(PortRecord &record, uint8_t *buffer, std::size_t max);

// The COM worker's receive step: the error flags (into lastErrors) and the output backlog as
// readDriverStatus takes them, then what has arrived, up to max bytes. With as few device calls
// as it can: a plain read needs no count of waiting bytes first (a read that finds nothing says
// so), and while the worker sends nothing the kernel's output queue is empty. The count, 0 when
// nothing arrived, -1 when the read fails.
int readArrivedForWorker(PortRecord &record, uint8_t *buffer, std::size_t max);

// Drops what was read ahead and any half-decoded mark (a purge, an open, a close).
void dropArrived(PortRecord &record);

// Notes whether the kernel now marks errored bytes; called after every change of the settings.
void refreshMarking(PortRecord &record);

// Applies line settings to the device and, only once it took them, stores them in the record: a
// refused change leaves the stored settings (those a reopen restores) as they were. 0 or the
// errno of the refusal.
int applyAndStoreSettings(PortRecord &record, const LineSettings &settings);

// The stored settings, read under the record's lock.
LineSettings storedSettings(PortRecord &record);

// Copies the data and hands as much of it to the device as it takes now: ioDone when all of
// it went, ioPending when the rest waits in the library, ioFailed (nothing kept) when the
// device refuses it.
int32_t startWrite(PortRecord &record, const uint8_t *data, std::size_t length);

// Hands more of a waiting write to the device: ioDone when nothing waits, ioPending, ioFailed.
int32_t moveWriteOn(PortRecord &record);

// Moves a waiting write on for up to ms: ioDone, ioPending on time-out, ioFailed.
int32_t waitWrite(PortRecord &record, int ms);

// Bytes of the current write the device has not taken yet.
std::size_t waitingWriteBytes(PortRecord &record);

// Drops whatever of the current write has not gone out and frees its copy.
void abortWrite(PortRecord &record);

} // namespace corvalib
