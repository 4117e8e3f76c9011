/*
 * Emits resized once QWidget has handled the resize event.
 */
#include "ui/ClientArea.h"

void ClientArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    emit resized();
}
