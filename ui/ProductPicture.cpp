/*
 * Paints a picture in a fixed 64 by 64 design space and scales it to the requested side, so
 * coordinates and pen widths grow together; a side of 128 doubles them.
 */
#include "ui/ProductPicture.h"

#include <QPainter>
#include <QPainterPath>

namespace ProductPicture {

QPixmap draw(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / 64.0, side / 64.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x4e, 0x79));
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    // One character on the line: start bit, data bits, stop bit.
    QPainterPath wave;
    // Ten steps of 4.8 from x = 8 end at 56, level with the end of the line below.
    const int levels[] = { 1, 0, 1, 1, 0, 1, 0, 0, 1, 1 };
    qreal x = 8;
    wave.moveTo(x, 22);
    for (const int level : levels) {
        const qreal y = level ? 22 : 42;
        // Draws the vertical edge when the level changes; x has not moved yet.
        wave.lineTo(x, y);
        x += 4.8;
        wave.lineTo(x, y);
    }
    painter.setPen(QPen(QColor(0x7f, 0xd8, 0xff), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(wave);
    painter.setPen(QPen(QColor(0xff, 0xc8, 0x4a), 2));
    painter.drawLine(QPointF(8, 52), QPointF(56, 52));
    return pixmap;
}

} // namespace ProductPicture
