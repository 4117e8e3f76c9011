#pragma once

#include "display/DisplaySettings.h"

#include <QByteArray>
#include <QDate>

// The date and time a stamp shows.
struct StampTime
{
    QDate date;
    int32_t secondOfDay = 0;
    int32_t milliseconds = -1; // -1: none

    // Milliseconds since midnight.
    int32_t msOfDay() const { return secondOfDay * 1000 + (milliseconds > 0 ? milliseconds : 0); }
};

// Formats stamps: the short date and a blank when dates are stamped, then, when times are,
// "hh:mm:ss" with ".mmm" (or ".hh" hundredths) and a blank. The date text is kept for the day it
// was made, so a stream of headers formats the date once. GUI thread only.
class CommStampFormat
{
public:
    QByteArray format(const DisplaySettings &settings, const StampTime &time);

private:
    QDate m_cachedDate;
    QString m_cachedFormat;
    QByteArray m_cachedDateText;
};
