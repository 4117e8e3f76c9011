#pragma once

#include <QPaintDevice>
#include <cmath>

// Dialog geometry given in twips (1440 per inch) in pixels at the device's logical resolution.
inline int twipsToPixels(int twips, const QPaintDevice &device)
{
    return static_cast<int>(std::lround(twips * device.logicalDpiX() / 1440.0));
}
