#pragma once

#include "display/FlushTimer.h"

#include <vector>

namespace displaytest {

// A flush timer on a clock the test sets; it fires only when the test says so.
class FakeFlushTimer final : public FlushTimer
{
public:
    int64_t now = 0;
    bool active = false;
    std::vector<int64_t> startedAt;

    int64_t nowMs() const override { return now; }
    void start(int32_t) override
    {
        active = true;
        startedAt.push_back(now);
    }
    void stop() override { active = false; }
    bool isActive() const override { return active; }

    // The timer's interval has passed: it fires when it runs.
    void fire()
    {
        if (active) {
            active = false;
            onTimeout();
        }
    }
};

} // namespace displaytest
