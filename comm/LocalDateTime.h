#pragma once

#include <QDateTime>

// Sets target to the local date-time of date and time (whole seconds) unless it holds it
// already. Making a local QDateTime asks the system's time zone (a look-up of /etc/localtime
// when TZ is not set); the clock readings that the engine turns into date-times come many times
// a second but change only once a second, so the date-time made last is kept.
inline void setLocalDateTime(QDateTime &target, QDate date, QTime time)
{
    if (target.isValid() && target.date() == date && target.time() == time)
        return;
    target = QDateTime(date, time);
}
