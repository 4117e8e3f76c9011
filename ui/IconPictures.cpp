#include "ui/IconPictures.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

// The resources are compiled into this static library; a program links them only when asked.
static void initIconResources()
{
    Q_INIT_RESOURCE(icons);
}

namespace IconPictures {

QPixmap draw(const QString &name, int size)
{
    static const bool resourcesReady = (initIconResources(), true);
    Q_UNUSED(resourcesReady);
    const QString file = QStringLiteral(":/icons/") + name + QStringLiteral(".svg");
    if (size <= 0 || !QFile::exists(file))
        return {};
    QSvgRenderer source(file);
    if (!source.isValid())
        return {};
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    source.render(&painter);
    return picture;
}

} // namespace IconPictures
