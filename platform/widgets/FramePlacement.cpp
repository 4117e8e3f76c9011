#include "platform/widgets/FramePlacement.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace FramePlacement {

namespace {

// Lives with the window until it stands at its place for a frame the desktop told. It looks
// when the window shows, is exposed (a window manager tells the frame by its first expose),
// and moves or is resized (the desktop may put a window where it likes, and a window shown
// maximized gets its normal place, for the frame it has then, when the desktop gives back its
// normal size: not at the change of state, when the widget may still hold the maximized one).
class FrameWatch final : public QObject
{
public:
    FrameWatch(QWidget &window, InsideFor insideFor, const QMargins &estimate)
        : QObject(&window)
        , m_window(window)
        , m_insideFor(std::move(insideFor))
        , m_estimate(estimate)
    {
        window.installEventFilter(this);
        watchSurface();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window) {
            switch (event->type()) {
            case QEvent::Show:
                watchSurface();
                check();
                break;
            case QEvent::Move:
            case QEvent::Resize:
                check();
                break;
            default:
                break;
            }
        } else if (watched == m_surface && event->type() == QEvent::Expose) {
            check();
        }
        return false;
    }

private:
    // A desktop that keeps putting the window elsewhere has the last word after these.
    static constexpr int mostPlacings = 4;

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
        if (!m_window.isVisible()
            || (m_window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
            return;
        const QMargins frame = frameMargins(m_window);
        const QRect inside = m_insideFor(frame.isNull() ? m_estimate : frame);
        // Never smaller than its contents need: the window stands there at the size it can have.
        const QRect placed(inside.topLeft(),
            inside.size().expandedTo(m_window.minimumSize()).boundedTo(m_window.maximumSize()));
        if (m_window.geometry() == placed) {
            if (!frame.isNull())
                finish();
            return;
        }
        if (++m_placings > mostPlacings) {
            finish();
            return;
        }
        m_window.setGeometry(inside);
    }

    // At once: what moves the window from here on (the user, the program) is not undone.
    void finish()
    {
        m_window.removeEventFilter(this);
        if (m_surface)
            m_surface->removeEventFilter(this);
        deleteLater();
    }

    QWidget &m_window;
    InsideFor m_insideFor;
    QMargins m_estimate;
    QPointer<QWindow> m_surface;
    int m_placings = 0;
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
    window.setGeometry(insideFor(known.isNull() ? estimate : known));
    if (known.isNull())
        new FrameWatch(window, insideFor, estimate);
}

} // namespace FramePlacement
