/*
 * Turns left-button drags on a strip into pointer offsets, with a grey bar shown meanwhile. A
 * press places and shows the bar and sets m_dragging, moves emit dragMoved only while that flag is
 * set, and the release clears it.
 */
#include "ui/LayoutSplitter.h"

#include "platform/widgets/Twips.h"
#include "ui/MainWindowLayout.h"

#include <QFrame>
#include <QMouseEvent>

LayoutSplitter::LayoutSplitter(
    Qt::Orientation orientation, const QString &name, const QString &barName, QWidget *parent)
    : QWidget(parent)
    , m_orientation(orientation)
    , m_bar(new QFrame(parent))
{
    setObjectName(name);
    setCursor(orientation == Qt::Vertical ? Qt::SplitHCursor : Qt::SplitVCursor);
    m_bar->setObjectName(barName);
    // Without this the palette's grey background would not be painted.
    m_bar->setAutoFillBackground(true);
    QPalette grey = m_bar->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    m_bar->setPalette(grey);
    m_bar->hide();
}

void LayoutSplitter::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int thickness = twipsToPixels(MainWindowLayout::dragBarThickness, *this);
    // In the parent's coordinates, which suit the bar because it is a sibling.
    const QRect image = geometry();
    if (m_orientation == Qt::Vertical)
        m_bar->setGeometry(image.x(), image.y(), thickness, image.height() - twipsToPixels(20, *this));
    else
        m_bar->setGeometry(image.x(), image.y(), image.width(), thickness);
    m_bar->raise();
    m_bar->show();
    m_dragging = true;
}

void LayoutSplitter::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    // Relative to the splitter itself, so negative once the pointer is left of or above it.
    const QPoint at = event->position().toPoint();
    emit dragMoved(m_orientation == Qt::Vertical ? at.x() : at.y());
}

void LayoutSplitter::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing another button leaves the drag running.
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_bar->hide();
    m_dragging = false;
}
