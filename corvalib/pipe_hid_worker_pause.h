#pragma once

#include "corvalib/worker_thread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace corvalib {

// The long pauses of the pipe and HID workers (after a lost channel, between reopen attempts),
// cut short when the worker is told to stop, so that a close does not wait them out.
class WorkerPause
{
public:
    // Worker's thread. Waits up to duration, or until the thread's stop flag is set and wake runs.
    void pause(const WorkerThread &thread, std::chrono::milliseconds duration)
    {
        std::unique_lock guard(lock);
        woken.wait_for(guard, duration, [&thread] { return thread.stopRequested(); });
    }

    // Stopping thread, after setting the stop flag.
    void wake()
    {
        std::lock_guard guard(lock);
        woken.notify_all();
    }

private:
    std::mutex lock;
    std::condition_variable woken;
};

} // namespace corvalib
