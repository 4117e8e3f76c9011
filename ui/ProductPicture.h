#pragma once

#include <QPixmap>

// The product picture of the about dialog: a serial line's waveform on a rounded plate, drawn
// at the given side in pixels.
namespace ProductPicture {

QPixmap draw(int side);

} // namespace ProductPicture
