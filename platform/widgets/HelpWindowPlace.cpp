#include "platform/widgets/HelpWindowPlace.h"

#include "platform/widgets/BesideOwner.h"

#include <algorithm>

namespace {

constexpr QSize designedSize(760, 600);
// The narrowest the help window is made to stay beside its owner: a page still reads well.
constexpr int narrowestPage = 400;

} // namespace

QRect helpWindowPlace(const QRect &owner, const QMargins &frame, const QSize &minimum, const QRect &room)
{
    const QSize wanted = designedSize.expandedTo(minimum).grownBy(frame);
    if (owner.isNull()) {
        QRect place(QPoint(0, 0), wanted.boundedTo(room.size()));
        place.moveCenter(room.center());
        return place.marginsRemoved(frame);
    }
    const int narrowest = std::max(narrowestPage, minimum.width()) + frame.left() + frame.right();
    return besideOwner(owner, wanted, narrowest, room).marginsRemoved(frame);
}
