#include "corvalib/pipe/pipe_client.h"

#include "corvalib/corvalib.h"
#include "corvalib/frame/library_state.h"
#include "corvalib/frame/resident.h"
#include "corvalib/pipe/pipe_client_thread.h"
#include "corvalib/pipe/pipe_socket.h"
#include "platform/posix/PipeFolder.h"

#include <array>
#include <optional>
#include <string>

namespace corvalib {
namespace {

// Built on first use: the load step may initialise the table before this file's static
// initialisers have run.
Resident<std::array<PipeClientRecord, pipeClientChannelCount>> &records()
{
    static Resident<std::array<PipeClientRecord, pipeClientChannelCount>> instance;
    return instance;
}

void initPipeClientTable()
{
    for (PipeClientRecord &record : *records()) {
        record.channel = -1;
        record.type = PipeType::duplex;
        record.fd = -1;
    }
}

// Workers left running by the program must end before the library's code and queues go away.
void stopAllPipeClients()
{
    for (int channel = 0; channel < pipeClientChannelCount; ++channel)
        closePipeClient(channel);
}

bool validChannel(int16_t channel)
{
    return channel >= 0 && channel < pipeClientChannelCount;
}

bool validType(int32_t type)
{
    return type >= PipeType::duplex && type <= PipeType::writeOnly;
}

} // namespace

PipeClientRecord &pipeClientRecord(int channel)
{
    return (*records())[static_cast<std::size_t>(channel)];
}

int32_t initPipeClient(const char *name, int32_t channel, int32_t type, int32_t priority)
{
    const auto queue = static_cast<int16_t>(channel);
    if (!validChannel(queue) || !validType(type))
        return CORVALIB_START_BAD_ARGUMENT;
    PipeClientRecord &record = pipeClientRecord(queue);
    // The pipe belongs to the worker while it runs; the program must close the channel first.
    if (record.workerAlive.load(std::memory_order_acquire) || record.thread.hasWorker())
        return CORVALIB_START_STILL_RUNNING;
    const std::optional<std::string> path = name != nullptr ? PipeFolder::socketPath(name) : std::nullopt;
    if (!path)
        return CORVALIB_START_BAD_NAME;
    if (!PipeFolder::isPrivate())
        return CORVALIB_START_FOLDER_NOT_PRIVATE;

    record.channel = queue;
    record.type = type;
    closePipe(record.fd);
    record.fd = connectPipe(*path);
    if (record.fd < 0)
        return CORVALIB_START_NOT_OPENED;
    record.workerAlive.store(true, std::memory_order_release);
    if (!record.thread.start([&record] { pipeClientThread(record); }, priority)) {
        record.workerAlive.store(false, std::memory_order_release);
        closePipe(record.fd);
        return CORVALIB_START_NO_THREAD;
    }
    return CORVALIB_START_OK;
}

int32_t closePipeClient(int32_t channel)
{
    const auto queue = static_cast<int16_t>(channel);
    if (!validChannel(queue))
        return -1;
    PipeClientRecord &record = pipeClientRecord(queue);
    const WorkerThread::StopResult stopped = record.thread.stop();
    // A worker that did not end in time still uses the pipe; it closes it when it ends.
    if (!record.workerAlive.load(std::memory_order_acquire))
        closePipe(record.fd);
    return stopped == WorkerThread::StopResult::ended ? 0 : 1;
}

void registerPipeClients()
{
    registerChannelTables(&initPipeClientTable);
    registerDetachAction(DetachStep::stopPorts, &stopAllPipeClients);
}

} // namespace corvalib
