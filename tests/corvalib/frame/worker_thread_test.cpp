/*
 * Exercises a worker thread from start through stop, and the wrapper that turns an exception in a
 * worker's cycle into a receive-queue record. The bodies poll stopRequested() or atomics owned by
 * the test; where a test needs the body to be running first, it waits on a counter before it stops
 * the worker.
 */
#include "corvalib/frame/rx_queue.h"
#include "corvalib/frame/worker_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

using corvalib::WorkerThread;
using namespace std::chrono_literals;

// Waits for a condition with a generous limit; no test relies on timing.
template <class Condition> bool eventually(Condition condition)
{
    const auto limit = std::chrono::steady_clock::now() + 20s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::yield();
    }
    return true;
}

TEST(WorkerThread, StopsACooperativeWorkerAfterWakingIt)
{
    WorkerThread worker;
    std::mutex lock;
    std::condition_variable wake;
    std::atomic<int> cycles { 0 };
    ASSERT_TRUE(worker.start(
        [&] {
            // The lock is held from the check of the stop flag until wait() releases it. The
            // wake-up below takes the same lock, so its notification cannot fall between check and
            // wait and be lost. This needs stop() to raise the flag before it calls the wake-up.
            std::unique_lock guard(lock);
            while (!worker.stopRequested()) {
                ++cycles;
                wake.wait(guard); // unbounded on purpose: only the wake-up ends it
            }
        },
        0));
    EXPECT_TRUE(worker.hasWorker());
    ASSERT_TRUE(eventually([&] { return cycles.load() > 0; }));
    const auto result = worker.stop([&] {
        std::lock_guard guard(lock);
        wake.notify_all();
    });
    EXPECT_EQ(result, WorkerThread::StopResult::ended);
    EXPECT_FALSE(worker.hasWorker());
    EXPECT_EQ(worker.stop(), WorkerThread::StopResult::notRunning);
}

TEST(WorkerThread, AWorkerThatDoesNotEndInTimeIsAbandonedNotKilled)
{
    WorkerThread worker;
    std::atomic<bool> release { false };
    std::atomic<bool> finished { false };
    ASSERT_TRUE(worker.start(
        [&] {
            while (!release.load())
                std::this_thread::yield();
            finished = true;
        },
        0));
    // The body ignores the stop flag, so the 20 ms limit must run out. It still refers to this
    // test's locals, which is why the test releases it and waits for finished before returning.
    EXPECT_EQ(worker.stop({}, 20ms), WorkerThread::StopResult::abandoned);
    EXPECT_FALSE(worker.hasWorker());
    EXPECT_FALSE(finished.load()) << "still running";
    release = true;
    EXPECT_TRUE(eventually([&] { return finished.load(); }));
}

TEST(WorkerThread, RestartClearsTheStopFlagAndRefusesASecondWorker)
{
    WorkerThread worker;
    std::atomic<int> starts { 0 };
    std::atomic<bool> sawStop { false };
    auto body = [&] {
        // Read before the count goes up: the test calls stop() only after it has seen the new
        // count, so a flag seen here can only be left over from an earlier run.
        sawStop = sawStop || worker.stopRequested();
        ++starts;
        while (!worker.stopRequested())
            std::this_thread::yield();
    };
    ASSERT_TRUE(worker.start(body, 0));
    EXPECT_FALSE(worker.start(body, 0));
    ASSERT_TRUE(eventually([&] { return starts.load() == 1; }));
    EXPECT_EQ(worker.stop(), WorkerThread::StopResult::ended);
    ASSERT_TRUE(worker.start(body, 0));
    ASSERT_TRUE(eventually([&] { return starts.load() == 2; }));
    EXPECT_EQ(worker.stop(), WorkerThread::StopResult::ended);
    EXPECT_FALSE(sawStop.load()) << "each start begins with the stop flag clear";
}

TEST(WorkerThread, PrioritiesTheSystemRefusesLeaveTheWorkerRunning)
{
    for (int32_t priority : { 14, -15, 2, -2, 0x7FFF, -1 }) {
        WorkerThread worker;
        std::atomic<bool> ran { false };
        ASSERT_TRUE(worker.start([&] { ran = true; }, priority)) << priority;
        // The body may have returned by itself by now; a worker that has finished but was not yet
        // stopped still counts as ended, not as notRunning.
        EXPECT_EQ(worker.stop(), WorkerThread::StopResult::ended);
        EXPECT_TRUE(ran.load()) << priority;
    }
}

TEST(WorkerThread, AnExceptionInACycleBecomesAChannelLostEntry)
{
    // The receive queue is shared by the whole process, so entries left by another test would be
    // read first.
    corvalib::rxQueueErase();
    int cycles = 0;
    for (int i = 0; i < 2; ++i) {
        corvalib::runWorkerCycle(7, [&] {
            ++cycles;
            if (i == 0)
                throw std::runtime_error("device gone");
        });
    }
    EXPECT_EQ(cycles, 2) << "the worker goes on with its next cycle";
    int16_t record[corvalib::rxRecordWordLimit] {};
    // A read returns 0 when it delivers an entry and -1 when the queue is empty.
    ASSERT_EQ(corvalib::rxQueueRead(record), 0);
    EXPECT_EQ(record[0], 7);
    EXPECT_EQ(record[8], corvalib::RxFlags::channelLost);
    EXPECT_EQ(record[9], -1);
    EXPECT_EQ(corvalib::rxQueueRead(record), -1) << "one entry per failed cycle";
}

} // namespace
