// The receive loop: each idle pass drains the library's receive queue for about a second at most,
// record by record, and gives the receive sequences their pause ticks while nothing arrives.
#include "comm/MdCommunication.h"

#include "comm/CommDisplay.h"
#include "comm/TimeBase.h"

#include <cmath>

namespace {

constexpr int32_t rxQueueFull = 2;
// How far the time base may drift from the system clock while no data flow.
constexpr double clockDriftLimitMs = 500.0;

} // namespace

bool MdCommunication::receiveLoop()
{
    stopRequested = false;
    bool idle = true;
    // Nothing is read until the PROXY has a peer and its client side is connected.
    if ((proxyOnChannel1 || proxyOnChannel2) && !proxyPairConnected)
        return true;
    markCycleStart();
    // No user action runs before the loop returns: the receive sequences stay as they are.
    const ReceiveMatchIndexScope indexed(*this);
    bool queueEmpty = false;
    CommDisplay &display = CommDisplay::current();
    do {
        if (rxQueueStatus() == rxQueueFull) {
            idle = false;
            eraseFullRxQueue();
        } else {
            const int32_t dataWords = rxQueueRead(rxRecordBuffer);
            queueEmpty = dataWords < 0;
            if (queueEmpty) {
                giveRxPauseTicks();
            } else {
                idle = false;
                handleRxRecord(dataWords);
            }
        }
        if (stopRequested)
            stopCommunication();
    } while (!cycleTooLong() && !stopRequested && !queueEmpty && !display.snapshotFull());
    followRxOverflow(queueEmpty);
    display.flushLineBuffers(false);
    stopWhenSnapshotFull();
    updateLoadMonitor();
    if (idle)
        followSystemClock();
    return idle;
}

// One tick per direction that has data (channel 1's only in Monitoring mode), so that a
// sequence ending in a gap completes although nothing more arrives.
void MdCommunication::giveRxPauseTicks()
{
    constexpr int32_t now = -1;
    if (monitoringMode())
        matchReceivedCharacter(SpecialCharacter::Delay, sequenceEndMarker, 0, now);
    matchReceivedCharacter(SpecialCharacter::Delay, sequenceEndMarker, 1, now);
    outputRxComments(true);
}

void MdCommunication::followSystemClock()
{
    const double systemMs = TimeBase::current().secondsOfDay() * 1000.0;
    if (std::abs(systemMs - msOfDay) > clockDriftLimitMs)
        updateTimeBase(false);
}
