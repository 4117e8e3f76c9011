#pragma once

// Named-pipe channels: the program as a client of a pipe (a Unix-domain socket, see
// platform/posix/PipeFolder.h) that another program serves. One worker per channel moves what arrives into
// the receive queue and writes the channel's transmit queue into the pipe. There is no reconnection.

#include "corvalib/frame/worker_thread.h"

#include <atomic>
#include <cstdint>

namespace corvalib {

inline constexpr int pipeClientChannelCount = 11;

// What the client does with the pipe.
namespace PipeType {
inline constexpr int32_t duplex = 0;
inline constexpr int32_t readOnly = 1;
inline constexpr int32_t writeOnly = 2;
} // namespace PipeType

// One record per channel 0 to 10. Init and close of a channel come from the program's one thread.
// While a worker runs, only it touches fd; workerAlive stays set until the worker has let go of
// the record, even when a close gave up waiting for it.
struct PipeClientRecord
{
    int16_t channel = -1;
    int32_t type = PipeType::duplex;
    int fd = -1;
    WorkerThread thread; // holds the stop flag and the pauses a stop cuts short
    std::atomic<bool> workerAlive { false };
};

PipeClientRecord &pipeClientRecord(int channel);

// Program's thread. Connects to the pipe named name (with or without the "\\.\pipe\" prefix) and
// starts the channel's worker. 0 started; -1 bad channel, type or name, a worker still running on
// the channel, or no thread; -2 the pipe cannot be opened (no server, refused, busy).
int32_t initPipeClient(const char *name, int32_t channel, int32_t type, int32_t priority);

// Program's thread. Stops the channel's worker (up to 5000 ms) and closes the pipe. 0 when the
// worker ended in time; 1 when it did not (it closes the pipe itself when it ends) or none was
// running; -1 for a channel outside 0 to 10.
int32_t closePipeClient(int32_t channel);

// Joins the pipe clients to the library frame: their table and their stop at unload. Called once
// by registerLibraryModules.
void registerPipeClients();

} // namespace corvalib
