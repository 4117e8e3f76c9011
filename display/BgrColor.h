#pragma once

#include <QColor>
#include <cstdint>

// A colour as the program stores it (blue-green-red, red in the low byte) as a QColor. Never
// QColor::fromRgb(uint) on such a value: that reads red from the high byte.
inline QColor colorFromBgr(int32_t bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}
