#pragma once

#include <QTimer>
#include <cstdint>
#include <ctime>
#include <functional>

// The single-shot timer and steady clock an output file flushes by; tests put in one they
// drive themselves. GUI thread only.
class FlushTimer
{
public:
    virtual ~FlushTimer() = default;

    // Milliseconds of a steady clock (never goes back, no midnight).
    virtual int64_t nowMs() const = 0;
    // (Re)starts the timer: onTimeout runs once, intervalMs from now, unless stopped first.
    virtual void start(int32_t intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    std::function<void()> onTimeout;
};

// A QTimer: its tick arrives as an event of the GUI thread's event processing.
class QtFlushTimer final : public FlushTimer
{
public:
    QtFlushTimer()
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (onTimeout)
                onTimeout();
        });
    }

    // Asked at every write: the coarse clock is enough for seconds and costs next to nothing.
    int64_t nowMs() const override
    {
        timespec now {};
        clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
        return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    }
    void start(int32_t intervalMs) override { m_timer.start(intervalMs); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};
