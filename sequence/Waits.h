#pragma once

#include <cstdint>

// The two waits of the GUI thread: the send engine's precise delay and the idle loop's wait
// that keeps events flowing.
namespace Common_Function {

// The result of waitForObjectsWithEvents when the time ran out.
inline constexpr int32_t waitTimeout = 258;

// Blocks the calling thread for at least the given milliseconds by the steady clock and not
// much longer: it sleeps in 20 ms steps while more than 40 ms remain, yields while more than
// 20 ms remain and spins through the rest, so each call costs up to 20 ms of processor time.
// Processes no events.
void preciseWait(double milliseconds);

// Runs the event loop of the calling (GUI) thread for timeoutMs (-1: without end), so that
// every event arriving meanwhile is handled at once; the time is kept by a precise single-shot
// timer. Event handlers run inside this call. Returns waitTimeout.
int32_t waitForObjectsWithEvents(int32_t timeoutMs);

} // namespace Common_Function
