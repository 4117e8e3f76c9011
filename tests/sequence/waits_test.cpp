/*
 * Checks that neither wait ends early and that waitForObjectsWithEvents runs due Qt timers while
 * it waits, even with a zero time-out.
 */
#include "sequence/Waits.h"

#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <gtest/gtest.h>

using namespace Common_Function;

TEST(PreciseWait, neverEndsEarly)
{
    for (const double milliseconds : { 0.0, 1.0, 25.0, 45.0, 100.0 }) {
        const auto start = std::chrono::steady_clock::now();
        preciseWait(milliseconds);
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_GE(elapsed.count(), milliseconds);
    }
}

// An event arriving during the wait is handled at once, and the wait still lasts its full time.
TEST(WaitForObjectsWithEvents, handlesEventsAndTimesOut)
{
    QElapsedTimer sinceStart;
    // Stays -1 if the callback never runs, which the check for 0 or more then catches.
    qint64 handledAt = -1;
    QTimer::singleShot(5, [&] { handledAt = sinceStart.elapsed(); });
    sinceStart.start();

    EXPECT_EQ(waitForObjectsWithEvents(60), waitTimeout);

    const qint64 waited = sinceStart.elapsed();
    EXPECT_GE(handledAt, 0);
    EXPECT_LT(handledAt, waited);
    // elapsed() gives whole milliseconds, so one millisecond below the requested 60 is tolerated.
    EXPECT_GE(waited, 59);
}

TEST(WaitForObjectsWithEvents, zeroTimeoutStillHandlesPendingEvents)
{
    bool handled = false;
    QTimer::singleShot(0, [&] { handled = true; });

    EXPECT_EQ(waitForObjectsWithEvents(0), waitTimeout);
    EXPECT_TRUE(handled);
}
