#pragma once

#include <cstdint>

// The three ways the idle pass lets time pass on the GUI thread. The program uses the Qt
// implementation (QtEventPump); tests record the calls with a fake, so an idle pass runs in a
// plain test without a display. GUI thread only.
class EventPump
{
public:
    virtual ~EventPump() = default;

    // Handles every event waiting now (user input, timers, socket notifications) and delivers
    // the deferred deletes they left; returns without waiting when there is none.
    virtual void processPending() = 0;
    // Handles events as they arrive and returns once at least milliseconds have passed.
    virtual void waitWithEvents(int32_t milliseconds) = 0;
    // Blocks the thread for milliseconds; no event is handled meanwhile.
    virtual void sleep(int32_t milliseconds) = 0;
};
