#pragma once

#include "corvalib/ftdi/d2xx_api.h"

#include <cstdint>

namespace corvalib {

// An auto-reset event that a tap or accessory worker sleeps on: the D2XX library signals it when
// data or a status change arrive (it is handed to FT_SetEventNotification), and the close call
// signals it to stop the worker. It lives as long as its record, so a late signal never meets a
// destroyed object.
class D2xxWakeEvent
{
public:
    D2xxWakeEvent();
    ~D2xxWakeEvent();
    D2xxWakeEvent(const D2xxWakeEvent &) = delete;
    D2xxWakeEvent &operator=(const D2xxWakeEvent &) = delete;

    // Back to not signalled; at the start of a worker.
    void reset();
    void signal();
    // True when the event was signalled, or the D2XX library woke it, within timeoutMs; the event
    // is not signalled afterwards.
    bool wait(uint32_t timeoutMs);

    // The object to hand to FT_SetEventNotification.
    void *notificationParam() { return &handle; }

private:
    d2xx::EventHandle handle;
    bool signalled = false;
};

} // namespace corvalib
