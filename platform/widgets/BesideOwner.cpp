/*
 * Picks a side, then a width, then clamps the position into the room.
 */
#include "platform/widgets/BesideOwner.h"

#include <algorithm>

QRect besideOwner(const QRect &owner, const QSize &wanted, int narrowest, const QRect &room)
{
    const QSize size = wanted.boundedTo(room.size());
    const int roomRight = room.right() - owner.right();
    const int roomLeft = owner.left() - room.left();
    const bool right = roomRight >= size.width() || (roomLeft < size.width() && roomRight >= roomLeft);
    // Room 0 to 999, owner 300 to 699, wanted 400, narrowest 200: both sides have 300, so it goes
    // right, 300 wide, at 700.
    const int width
        = std::clamp(right ? roomRight : roomLeft, std::min(narrowest, size.width()), size.width());
    const int left = right ? owner.right() + 1 : owner.left() - width;
    return QRect(std::clamp(left, room.left(), room.right() + 1 - width),
        std::clamp(owner.top(), room.top(), room.bottom() + 1 - size.height()), width, size.height());
}
