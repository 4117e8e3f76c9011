#pragma once

#include <QPixmap>
#include <QString>

// The program's own pictures (toolbar images, warning pictures, the program icon), drawn from
// their vector sources at any size. GUI thread only.
namespace IconPictures {

// The picture name (the source file's name without extension) drawn into a size x size pixmap;
// a null pixmap when there is no such picture.
QPixmap draw(const QString &name, int size);

} // namespace IconPictures
