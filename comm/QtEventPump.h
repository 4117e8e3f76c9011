#pragma once

#include "comm/EventPump.h"

// The event pump of the running program: Qt's event dispatcher of the GUI thread. The wait is
// a nested QEventLoop ended by a precise single-shot timer, so an event that arrives during the
// wait is handled at once and the wait still lasts its full time.
class QtEventPump final : public EventPump
{
public:
    void processPending() override;
    void waitWithEvents(int32_t milliseconds) override;
    void sleep(int32_t milliseconds) override;
};
