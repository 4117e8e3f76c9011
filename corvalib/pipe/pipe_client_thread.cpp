/*
 * Runs one pipe channel by polling: each cycle first moves arrived bytes into the receive queue,
 * then writes at most one transmit entry. The cycle's result decides whether the loop goes on at
 * once, sleeps briefly or reports a loss and pauses. The loop ends on the stop request, after
 * which the worker gives up the pipe and the record, in that order.
 */
#include "corvalib/pipe/pipe_client_thread.h"

#include "corvalib/frame/hires_clock.h"
#include "corvalib/frame/rx_forwarding.h"
#include "corvalib/frame/rx_queue.h"
#include "corvalib/frame/tx_queues.h"
#include "corvalib/pipe/pipe_client.h"
#include "corvalib/pipe/pipe_socket.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

namespace corvalib {
namespace {

constexpr std::size_t chunkBytes = entryWordLimit;
constexpr std::chrono::milliseconds idlePause { 1 };
constexpr std::chrono::milliseconds lostPause { 500 };

enum class CycleResult { idle, busy, failed };

class PipeWorker
{
public:
    explicit PipeWorker(PipeClientRecord &record)
        : record(record)
    {
    }

    void run()
    {
        while (!stopped()) {
            // Stays failed unless cycle returns and replaces it.
            CycleResult result = CycleResult::failed;
            const bool completed = runWorkerCycle(record.channel, [&] { result = cycle(); });
            if (!completed) {
                // runWorkerCycle has reported the channel as lost.
                record.thread.pause(lostPause);
            } else if (result == CycleResult::failed && !stopped()) {
                rxQueuePushChannelLost(record.channel);
                record.thread.pause(lostPause);
            } else if (result == CycleResult::idle) {
                std::this_thread::sleep_for(idlePause);
            }
        }
        txQueueErase(record.channel);
        closePipe(record.fd);
        // Must come last: once this is false, initPipeClient may reuse the record, and its acquire
        // load then sees the closed fd.
        record.workerAlive.store(false, std::memory_order_release);
    }

private:
    bool stopped() const { return record.thread.stopRequested(); }

    CycleResult cycle()
    {
        bool error = false;
        bool idle = true;
        // A write-only client never reads, so it notices a vanished peer only when a write fails.
        if (record.type != PipeType::writeOnly && !receive(idle))
            error = true;
        // A failed receive does not skip this step, and an entry taken here is not put back if its
        // write fails.
        if (txQueueTakeFront(record.channel, buffer.data(), buffer.size(), pending)) {
            idle = false;
            if (!send())
                error = true;
        }
        if (error)
            return CycleResult::failed;
        return idle ? CycleResult::idle : CycleResult::busy;
    }

    // Reads only what has arrived, so it never waits; bytes arriving meanwhile wait for the next
    // cycle. False when the pipe is gone or a read failed.
    bool receive(bool &idle)
    {
        int64_t waiting = pipeBytesWaiting(record.fd);
        if (waiting < 0)
            return false;
        // While the other channel has no room for the last chunk, the bytes stay in the socket.
        while (waiting > 0 && forwarding.ready()) {
            // With 10000 bytes waiting, the chunks are 8192 and 1808. Subtracting the size asked
            // for, not the size read, bounds the loop even when a read returns less.
            const auto chunk = static_cast<std::size_t>(std::min<int64_t>(waiting, chunkBytes));
            waiting -= static_cast<int64_t>(chunk);
            const int64_t n = readPipe(record.fd, buffer.data(), chunk);
            if (n < 0)
                return false;
            if (n > 0) {
                // Stamped before forwarding, so that the time forwarding takes does not delay the
                // entry's stamp.
                const CorvalibSystemTime now = hiresTimeStamp();
                forwarding.forward(buffer.data(), static_cast<std::size_t>(n));
                rxQueuePushBytes(record.channel, 0, now, buffer.data(), static_cast<std::size_t>(n));
                idle = false;
            }
        }
        return true;
    }

    bool send()
    {
        if (record.type == PipeType::readOnly)
            return false;
        return writePipe(record.fd, buffer.data(), pending, [this] { return stopped(); });
    }

    PipeClientRecord &record;
    // Shared by both directions, so receiving must be finished before a transmit entry is taken.
    std::array<uint8_t, chunkBytes> buffer {};
    std::size_t pending = 0;
    ReceiveForwarding forwarding { record.channel };
};

} // namespace

void pipeClientThread(PipeClientRecord &record)
{
    PipeWorker(record).run();
}

} // namespace corvalib
