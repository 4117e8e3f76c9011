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

// The program's clock: while communication runs, a fresh reading of the engine's time base (the
// clock the received and sent data are stamped with, the outside driver's while it is attached),
// so that reports and log lines of "now" fit between the data around them; the system's local
// time while communication is stopped or the time base cannot be read.
class EngineDisplayClock final : public DisplayClock
{
public:
    QDateTime currentDateTime() override;
};
