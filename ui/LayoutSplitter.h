#pragma once

#include <QWidget>

class QFrame;

// One of the main window's splitters: an invisible strip with a resize pointer that the window
// places itself, and a grey drag bar shown on it while it is dragged. The window moves the bar
// and lays itself out as the pointer moves; the splitter only reports where the pointer is.
// A disabled splitter takes no mouse events. GUI thread only.
class LayoutSplitter final : public QWidget
{
    Q_OBJECT

public:
    // The bar is a sibling of the splitter, named barName, hidden until a drag starts.
    LayoutSplitter(Qt::Orientation orientation, const QString &name, const QString &barName, QWidget *parent);

    QFrame *dragBar() const { return m_bar; }
    bool dragging() const { return m_dragging; }

signals:
    // While dragging: the pointer's distance from the splitter's left (vertical splitter) or
    // top edge, in pixels.
    void dragMoved(int offset);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Qt::Orientation m_orientation;
    QFrame *m_bar;
    bool m_dragging = false;
};
