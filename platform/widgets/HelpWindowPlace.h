#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

// Where the help window goes, as its inside (pixels) for a frame of these margins around it, on
// the room of a screen (the screen less the desktop's bars): beside the window that asked for
// it (`owner`, its frame, title bar included; a null rectangle for none), else in the middle of
// the room. It is never smaller than its `minimum` inside, nor narrower than a page still reads
// well, and its whole frame lies in the room wherever the room can hold it.
QRect helpWindowPlace(const QRect &owner, const QMargins &frame, const QSize &minimum, const QRect &room);
