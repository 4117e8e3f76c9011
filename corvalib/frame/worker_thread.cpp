#include "corvalib/frame/worker_thread.h"

#include "corvalib/frame/library_state.h"

#include <cerrno>
#include <system_error>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

namespace corvalib {

// Shared by the thread and its owner, so a worker that was abandoned can still finish safely.
struct WorkerThread::Completion
{
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    bool abandoned = false; // left running by a stop; the library stays loaded for it
    std::thread thread;
};

namespace {

// Windows relative priorities -2 (lowest) to 2 (highest) as steps of the thread's nice value.
constexpr int lowestRelativePriority = -2;
constexpr int highestRelativePriority = 2;
constexpr int niceStepPerPriority = 5;

// Applied by the worker to itself; raising needs privileges, and a refusal is simply ignored.
void applyPriority(int16_t priority)
{
    if (priority == 0 || priority < lowestRelativePriority || priority > highestRelativePriority)
        return;
    const auto thread = static_cast<id_t>(gettid());
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, thread);
    if (errno != 0)
        return;
    setpriority(PRIO_PROCESS, thread, current - priority * niceStepPerPriority);
}

} // namespace

WorkerThread::~WorkerThread()
{
    stop();
}

bool WorkerThread::start(std::function<void()> body, int32_t priority)
{
    if (state != nullptr)
        return false;
    stopFlag.store(false, std::memory_order_release);
    auto completion = std::make_shared<Completion>();
    const auto relativePriority = static_cast<int16_t>(priority);
    try {
        completion->thread = std::thread([completion, body = std::move(body), relativePriority]() {
            applyPriority(relativePriority);
            try {
                body();
            } catch (...) {
                // A worker reports its own failures; nothing may escape its thread.
            }
            bool wasAbandoned = false;
            {
                std::lock_guard guard(completion->lock);
                completion->done = true;
                wasAbandoned = completion->abandoned;
                completion->finished.notify_all();
            }
            if (wasAbandoned)
                abandonedWorkerEnded();
        });
    } catch (const std::system_error &) {
        return false;
    }
    state = std::move(completion);
    stopWorkersAtExit();
    return true;
}

void WorkerThread::pause(std::chrono::milliseconds duration)
{
    std::unique_lock guard(pauseLock);
    pauseWoken.wait_for(guard, duration, [this] { return stopRequested(); });
}

WorkerThread::StopResult WorkerThread::stop(
    const std::function<void()> &wake, std::chrono::milliseconds limit)
{
    requestStop();
    {
        std::lock_guard guard(pauseLock);
        pauseWoken.notify_all();
    }
    if (wake)
        wake();
    if (state == nullptr)
        return StopResult::notRunning;
    std::shared_ptr<Completion> completion = std::move(state);
    bool ended = false;
    {
        std::unique_lock guard(completion->lock);
        ended = completion->finished.wait_for(guard, limit, [&] { return completion->done; });
        if (!ended) {
            completion->abandoned = true;
            keepLoadedForAbandonedWorker();
        }
    }
    if (ended) {
        completion->thread.join();
        return StopResult::ended;
    }
    completion->thread.detach();
    return StopResult::abandoned;
}

} // namespace corvalib
