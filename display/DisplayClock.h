#pragma once

#include <QDateTime>

// The time that stamps and headers take when the engine hands over none: the engine's time
// base once communication runs, the system clock otherwise; tests set it. GUI thread only.
class DisplayClock
{
public:
    virtual ~DisplayClock() = default;

    // Local date and time of day with milliseconds.
    virtual QDateTime currentDateTime() = 0;
};

// The system's local time.
class SystemDisplayClock final : public DisplayClock
{
public:
    QDateTime currentDateTime() override { return QDateTime::currentDateTime(); }
};
