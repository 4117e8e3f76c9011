#pragma once

#include "corvalib/frame/rx_queue.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

// The start and stop protocol shared by every worker type (COM port, FTDI tap, tap accessory, pipe,
// HID). A worker runs until it sees its stop flag; every wait it makes is bounded or can be woken.
// Stopping sets the flag, wakes the worker, and waits up to 5000 ms; a worker that does not end in
// time is detached and reported, never killed.
namespace corvalib {

inline constexpr std::chrono::milliseconds workerStopLimit { 5000 };

class WorkerThread
{
public:
    enum class StopResult {
        notRunning, // there was no worker
        ended, // the worker ended within the limit and was joined
        abandoned, // the worker did not end in time and was detached
    };

    WorkerThread() = default;
    WorkerThread(const WorkerThread &) = delete;
    WorkerThread &operator=(const WorkerThread &) = delete;
    // A worker still running is stopped (and, past the limit, abandoned) first.
    ~WorkerThread();

    // Clears the stop flag and runs body on a new thread. The priority (16-bit signed, a relative
    // thread priority -2 to 2) lowers or raises the thread's nice value where the system allows;
    // any other value, or one the system refuses, leaves it at normal priority. False when the
    // system cannot create a thread, or a worker is already running.
    bool start(std::function<void()> body, int32_t priority);

    // Whether a worker was started and not yet stopped (it may have ended on its own).
    bool hasWorker() const { return state != nullptr; }

    bool stopRequested() const { return stopFlag.load(std::memory_order_acquire); }
    void requestStop() { stopFlag.store(true, std::memory_order_release); }

    // Worker's thread. Waits up to duration; a stop cuts it short, so that a close does not wait
    // out the long pauses after a lost channel or between reopen attempts.
    void pause(std::chrono::milliseconds duration);

    // Sets the stop flag, ends a pause, runs wake (if any) and waits for the worker up to limit.
    StopResult stop(
        const std::function<void()> &wake = {}, std::chrono::milliseconds limit = workerStopLimit);

private:
    struct Completion;

    std::atomic<bool> stopFlag { false };
    std::mutex pauseLock;
    std::condition_variable pauseWoken;
    std::shared_ptr<Completion> state;
};

// Runs one loop cycle of a worker. An exception escaping it is reported as a channel-lost entry of
// the worker's channel, and the worker goes on with its next cycle. True when the cycle ran to its
// end.
template <class Cycle> bool runWorkerCycle(int16_t channel, Cycle &&cycle) noexcept
{
    try {
        cycle();
        return true;
    } catch (...) {
        try {
            rxQueuePushChannelLost(channel);
        } catch (...) {
            // Out of memory while reporting: the next cycle tries again.
        }
    }
    return false;
}

} // namespace corvalib
