/*
 * Draws a named picture at several sizes into one icon and puts it on a window and, on request, on
 * its topmost owner.
 */
#include "ui/modIconLoader.h"

#include "ui/IconPictures.h"

#include <QWidget>

namespace modIconLoader {

QIcon programIcon(const QString &resourceName)
{
    QIcon icon;
    for (int size : { 16, 32, 48, 64 }) {
        const QPixmap picture = IconPictures::draw(resourceName, size);
        if (!picture.isNull())
            icon.addPixmap(picture);
    }
    return icon;
}

void setWindowIcons(QWidget *window, const QString &resourceName, bool includeTopOwner)
{
    if (window == nullptr)
        return;
    const QIcon icon = programIcon(resourceName);
    if (includeTopOwner) {
        QWidget *topOwner = window->window();
        // A window's parentWidget() is its owner, possibly a child widget, so window() goes on to
        // that widget's own window.
        while (topOwner->parentWidget() != nullptr)
            topOwner = topOwner->parentWidget()->window();
        topOwner->setWindowIcon(icon);
    }
    window->setWindowIcon(icon);
}

} // namespace modIconLoader
