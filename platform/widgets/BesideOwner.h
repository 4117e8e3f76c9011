#pragma once

#include <QRect>
#include <QSize>

// Where a window goes beside the window that owns it (a help window beside the dialog that asked
// for it), in frames (title bars included) on the room of the owner's screen (the screen less
// the desktop's bars), all of it in that room: right of the owner where the room holds it whole,
// else left of it; else on the side with more room, as narrow as that room but never narrower
// than `narrowest`, at the room's edge, so that it covers as little of the owner as it can. Its
// top is the owner's as far as the room allows; a wanted size larger than the room is cut to it.
QRect besideOwner(const QRect &owner, const QSize &wanted, int narrowest, const QRect &room);
