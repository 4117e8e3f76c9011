/*
 * Puts time limits on conditions, polled on the caller's thread, and on calls, run on a separate
 * one.
 */
#include "tests/common/waiting.h"

#include <future>
#include <memory>
#include <thread>

namespace tess::test {

bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the deadline, so even a zero limit gives it one chance.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool returnsWithin(const std::function<void()> &call, std::chrono::milliseconds limit)
{
    // Shared ownership keeps the promise alive for a detached thread that finishes after this
    // function has returned.
    auto finished = std::make_shared<std::promise<void>>();
    std::future<void> done = finished->get_future();
    std::thread runner([call, finished] {
        call();
        finished->set_value();
    });
    if (done.wait_for(limit) == std::future_status::ready) {
        runner.join();
        return true;
    }
    runner.detach();
    return false;
}

} // namespace tess::test
