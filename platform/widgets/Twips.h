#pragma once

#include <QPaintDevice>
#include <cmath>

// Geometry given in twips (1440 per inch) in pixels at the device's logical resolution.
inline int twipsToPixels(double twips, const QPaintDevice &device)
{
    return static_cast<int>(std::lround(twips * device.logicalDpiX() / 1440.0));
}

// Pixels at the device's logical resolution in twips.
inline double pixelsToTwips(int pixels, const QPaintDevice &device)
{
    return pixels * 1440.0 / device.logicalDpiX();
}
