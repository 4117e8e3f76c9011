/*
 * Paints each icon anew on a transparent square canvas, with lines in the palette's text colour.
 * Both padlocks come from one routine, which shifts the shackle for the open state.
 */
#include "ui/DocumentationSymbols.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

namespace {

constexpr int side = 32; // drawn large, scaled down by the buttons

QPixmap canvas()
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QColor ink()
{
    // Read at drawing time: an icon already made keeps its old colour after a palette change and
    // has to be requested again.
    return QGuiApplication::palette().color(QPalette::WindowText);
}

QIcon padlock(bool open)
{
    QPixmap pixmap = canvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink(), 3.5));
    // The shackle: lifted and swung aside when open.
    QPainterPath shackle;
    const qreal lift = open ? 6 : 0;
    shackle.moveTo(9, 15 - lift);
    shackle.lineTo(9, 10 - lift);
    // Starts at the left and sweeps clockwise over the top, from (9, 10) to (23, 10) when closed.
    // The open shackle has no right leg, and its left foot ends at (17, 9), clear of the body's
    // top edge at 15.
    shackle.arcTo(9, 3 - lift, 14, 14, 180, -180);
    if (!open)
        shackle.lineTo(23, 15);
    painter.drawPath(shackle.translated(open ? 8 : 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(open ? QColor(0x2e, 0x8b, 0x57) : QColor(0xc0, 0x8a, 0x1e));
    // Drawn after the shackle so that the body covers the ends of its legs.
    painter.drawRoundedRect(QRectF(5, 15, 22, 15), 3, 3);
    painter.setBrush(ink());
    painter.drawEllipse(QPointF(16, 21.5), 2.5, 2.5);
    return QIcon(pixmap);
}

} // namespace

namespace DocumentationSymbols {

QIcon locked()
{
    return padlock(false);
}

QIcon unlocked()
{
    return padlock(true);
}

QIcon back()
{
    QPixmap pixmap = canvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink(), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath arrow;
    arrow.moveTo(26, 26);
    arrow.lineTo(26, 16);
    arrow.quadTo(26, 10, 20, 10);
    arrow.lineTo(7, 10);
    painter.drawPath(arrow);
    painter.drawPolyline(QPolygonF({ QPointF(13, 4), QPointF(7, 10), QPointF(13, 16) }));
    return QIcon(pixmap);
}

} // namespace DocumentationSymbols
