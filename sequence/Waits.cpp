/*
 * Lets time pass in two ways: one holds the thread and watches the steady clock, the other gives
 * it to a nested event loop until a timer quits that loop.
 */
#include "sequence/Waits.h"

#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <thread>

namespace Common_Function {

void preciseWait(double milliseconds)
{
    using Clock = std::chrono::steady_clock;
    using namespace std::chrono_literals;
    const auto start = Clock::now();
    const auto target = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double, std::milli>(milliseconds));
    // For 50 ms it sleeps once for 20 ms, yields from about 30 ms down to 20 ms and spins through
    // the rest. The reserve absorbs a sleep that overruns. A negative time skips the loop.
    for (auto elapsed = Clock::now() - start; elapsed <= target; elapsed = Clock::now() - start) {
        const auto remaining = target - elapsed;
        if (remaining > 40ms)
            std::this_thread::sleep_for(20ms);
        else if (remaining > 20ms)
            std::this_thread::yield();
    }
}

int32_t waitForObjectsWithEvents(int32_t timeoutMs)
{
    QEventLoop loop;
    if (timeoutMs >= 0) {
        // With the loop as receiver, the timer cannot call quit on a loop that is already
        // destroyed.
        QTimer::singleShot(std::chrono::milliseconds(timeoutMs), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    }
    loop.exec();
    return waitTimeout;
}

} // namespace Common_Function
