#include "platform/widgets/FramePlacement.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace FramePlacement {

namespace {

// Lives with the window until it has placed it with a frame the desktop told. It looks when the
// window shows and whenever it is exposed: a window manager tells the frame by its first expose.
class FrameWatch final : public QObject
{
public:
    FrameWatch(QWidget &window, InsideFor insideFor, const QMargins &used)
        : QObject(&window)
        , m_window(window)
        , m_insideFor(std::move(insideFor))
        , m_used(used)
    {
        window.installEventFilter(this);
        watchSurface();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window && event->type() == QEvent::Show) {
            watchSurface();
            check();
        } else if (watched == m_surface && event->type() == QEvent::Expose) {
            check();
        }
        return false;
    }

private:
    // The window's surface exists once the window has been made (at the latest when it shows).
    void watchSurface()
    {
        QWindow *surface = m_window.windowHandle();
        if (surface == nullptr || surface == m_surface)
            return;
        m_surface = surface;
        surface->installEventFilter(this);
    }

    void check()
    {
        if (!m_window.isVisible())
            return;
        if (m_window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) {
            deleteLater();
            return;
        }
        const QMargins frame = frameMargins(m_window);
        if (frame != m_used) {
            m_used = frame;
            m_window.setGeometry(m_insideFor(frame));
        }
        if (!frame.isNull())
            deleteLater();
    }

    QWidget &m_window;
    InsideFor m_insideFor;
    QMargins m_used;
    QPointer<QWindow> m_surface;
};

} // namespace

QMargins frameMargins(const QWidget &window)
{
    const QRect frame = window.frameGeometry();
    const QRect inside = window.geometry();
    return QMargins(inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
        frame.bottom() - inside.bottom());
}

void place(QWidget &window, const InsideFor &insideFor, const QMargins &estimate)
{
    const QMargins known = frameMargins(window);
    const QMargins used = known.isNull() ? estimate : known;
    window.setGeometry(insideFor(used));
    if (known.isNull())
        new FrameWatch(window, insideFor, used);
}

} // namespace FramePlacement
