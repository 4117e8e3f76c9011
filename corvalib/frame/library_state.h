#pragma once

#include <cstdint>
#include <mutex>

// Process-wide frame of the library: its version, its four locks, the once-only initialisation of
// the channel tables, and the load and unload steps. Modules that own tables (serial ports, FTDI
// taps, tap accessories, pipes, HID devices) join the frame through the registrations below.
//
// Lock rule: no code path holds two of the four locks at once. Take a time stamp before entering
// rxQueueLock; wake a worker only after leaving txQueueLock.
namespace corvalib {

// Version 2.4.11 packed as major * 65536 + minor * 256 + build.
inline constexpr int32_t LIBRARY_VERSION = 132107;

// The receive queue and its word count.
extern std::mutex rxQueueLock;
// All eleven transmit queues and their word counts.
extern std::mutex txQueueLock;
// The clock state and the external clock value.
extern std::mutex clockLock;
// The tap accessory's device access.
extern std::mutex accessoryLock;

using TableInitialiser = void (*)();
using DetachAction = void (*)();

// When a module's detach action runs relative to the others.
enum class DetachStep {
    stopPorts, // stop the workers (every COM port's, closing its port) and release their devices
    releaseBindings, // unload libraries the library loaded itself (the D2XX binding)
};

// Adds a module's table initialiser. initChannelTables runs it once; a module that registers after
// the tables were initialised has its initialiser run at once. Returns false only when more
// modules register than the frame has room for. The library's modules register through
// registerLibraryModules (corvalib/library_modules.h), which the first initChannelTables calls.
bool registerChannelTables(TableInitialiser initialiser);

// Adds an action of the detach step. Tables such an action touches must not have a static
// destructor (keep them in a Resident, or make their records trivially destructible).
bool registerDetachAction(DetachStep step, DetachAction action);

// Registers the library's modules (once per process), then initialises every registered channel
// table once per process; later calls return at once.
// Called by the attach step, libInit and SioGetReg, whichever comes first.
void initChannelTables();

// The library's load step: runs the table initialisation.
void processAttach();

// The library's unload step: runs the detach actions (ports first, then bindings) and releases
// the queues. Nothing of the library may be used afterwards. While a worker abandoned by a stop
// still runs, only the ports are stopped: what that worker uses stays.
void processDetach();

// Called by every start just before it starts a worker: makes exit() stop the workers (the
// stopPorts step) before the static destructors of the process, and of the libraries loaded so
// far, tear down what the workers use. The unload step alone runs after those destructors.
void stopWorkersAtExit();

// For a worker that did not end within its stop limit and was left running: the library is
// kept loaded for good, so that its code and everything it uses outlive the worker.
void keepLoadedForAbandonedWorker();
// An abandoned worker has ended at last.
void abandonedWorkerEnded();

} // namespace corvalib
