/*
 * Turns the screen list of ScreenSource into numbered monitors and answers which of them holds a
 * window or a point. monitorFromRect goes from a rectangle to a handle, screenOfHandle from a
 * handle back to a screen, and both count from 1. The desktop bounds and the lookups ask
 * ScreenSource at the call, while m_monitors keeps what the last Refresh stored. Refresh itself
 * runs on those lookups: it probes points across the desktop and adds an entry for a handle it has
 * not met yet.
 */
#include "ui/clsMonitors.h"

#include "ui/ScreenSource.h"

#include <QWidget>
#include <algorithm>
#include <optional>

namespace {

constexpr int32_t probeWidth = 640;
constexpr int32_t probeHeight = 480;

QRect desktopOf(const QList<ScreenInfo> &screens)
{
    // A default QRect is null, and united() with a null one returns the other, so the first screen
    // enters unchanged. Screens 1920 wide at x -1920 and 0 give x -1920 and width 3840; an empty
    // list gives zeros.
    QRect desktop;
    for (const ScreenInfo &screen : screens)
        desktop = desktop.united(screen.geometry);
    return desktop;
}

// Squared distance from the rectangle to the screen, 0 when they meet.
qint64 distance(const QRect &rect, const QRect &screen)
{
    // QRect::right() is the last pixel inside. A screen from 0 to 1919 and a rectangle starting at
    // 2000 give dx 81; when the spans overlap, both differences are at most 0 and the 0LL wins.
    const qint64 dx
        = std::max({ qint64(screen.left()) - rect.right(), qint64(rect.left()) - screen.right(), 0LL });
    const qint64 dy
        = std::max({ qint64(screen.top()) - rect.bottom(), qint64(rect.top()) - screen.bottom(), 0LL });
    return dx * dx + dy * dy;
}

// The handle of the screen that rect meets; for none, as flags say.
int32_t monitorFromRect(const QList<ScreenInfo> &screens, const QRect &rect, int32_t flags)
{
    for (int i = 0; i < screens.size(); ++i) {
        if (screens[i].geometry.intersects(rect))
            return i + 1;
    }
    // An empty list ends here whatever the flags, so the search for the nearest can start from
    // screen 0.
    if (screens.isEmpty() || flags == clsMonitors::defaultToNull)
        return 0;
    if (flags == clsMonitors::defaultToPrimary)
        return 1;
    int nearest = 0;
    for (int i = 1; i < screens.size(); ++i) {
        if (distance(rect, screens[i].geometry) < distance(rect, screens[nearest].geometry))
            nearest = i;
    }
    return nearest + 1;
}

std::optional<ScreenInfo> screenOfHandle(int32_t handle)
{
    const std::optional<QList<ScreenInfo>> screens = ScreenSource::current().screens();
    if (!screens || handle < 1 || handle > screens->size())
        return std::nullopt;
    return (*screens)[handle - 1];
}

clsMonitor monitorOf(int32_t handle, const std::optional<ScreenInfo> &screen)
{
    clsMonitor monitor;
    monitor.Handle = handle;
    if (!screen)
        return monitor;
    const QRect &full = screen->geometry;
    const QRect &work = screen->available;
    monitor.Left = full.x();
    monitor.Top = full.y();
    // x + width, not QRect::right(), which is one less: a screen at 0 of width 1920 gets Right
    // 1920, and Right - Left is then the true width.
    monitor.Right = full.x() + full.width();
    monitor.Bottom = full.y() + full.height();
    monitor.WorkLeft = work.x();
    monitor.WorkTop = work.y();
    monitor.WorkRight = work.x() + work.width();
    monitor.WorkBottom = work.y() + work.height();
    monitor.Height = monitor.Bottom - monitor.Top;
    monitor.Width = monitor.Right - monitor.Left;
    return monitor;
}

} // namespace

clsMonitors::clsMonitors()
{
    Refresh();
}

int32_t clsMonitors::DesktopLeft() const
{
    const std::optional<QList<ScreenInfo>> screens = ScreenSource::current().screens();
    return screens ? desktopOf(*screens).x() : 0;
}

int32_t clsMonitors::DesktopTop() const
{
    const std::optional<QList<ScreenInfo>> screens = ScreenSource::current().screens();
    return screens ? desktopOf(*screens).y() : 0;
}

int32_t clsMonitors::DesktopWidth() const
{
    const std::optional<QList<ScreenInfo>> screens = ScreenSource::current().screens();
    return screens ? desktopOf(*screens).width() : 0;
}

int32_t clsMonitors::DesktopHeight() const
{
    const std::optional<QList<ScreenInfo>> screens = ScreenSource::current().screens();
    return screens ? desktopOf(*screens).height() : 0;
}

int32_t clsMonitors::GetMonitorFromWindow(const QWidget &window, int32_t flags) const
{
    const std::optional<QList<ScreenInfo>> screens = ScreenSource::current().screens();
    if (!screens)
        return 0;
    const int index = ScreenSource::current().screenOf(window);
    // The source's own answer comes first; flags count only when it gives no screen for the
    // window.
    if (index >= 0)
        return index + 1;
    return monitorFromRect(*screens, window.frameGeometry(), flags);
}

int32_t clsMonitors::GetMonitorFromXYPoint(int32_t x, int32_t y, int32_t flags) const
{
    const std::optional<QList<ScreenInfo>> screens = ScreenSource::current().screens();
    if (!screens)
        return -1;
    return monitorFromRect(*screens, QRect(x, y, 1, 1), flags);
}

void clsMonitors::Refresh()
{
    m_monitors.clear();
    const int32_t left = DesktopLeft();
    const int32_t top = DesktopTop();
    const int32_t width = DesktopWidth();
    const int32_t height = DesktopHeight();
    for (int32_t y = top; y <= height; y += probeHeight) {
        for (int32_t x = left; x <= width; x += probeWidth) {
            const int32_t handle
                = GetMonitorFromXYPoint(x + probeWidth / 2, y + probeHeight / 2, defaultToNull);
            // A lookup the desktop could not answer (-1) is no monitor.
            if (handle <= 0)
                continue;
            const QString key = QString::number(handle);
            // A monitor larger than a grid cell is met repeatedly: a single 1920 x 1080 screen at
            // (0, 0) is hit by six probes (x 320, 960, 1600; y 240, 720) and must be listed once.
            const bool known = std::any_of(m_monitors.cbegin(), m_monitors.cend(),
                [&key](const QPair<QString, clsMonitor> &entry) { return entry.first == key; });
            if (!known)
                m_monitors.append({ key, monitorOf(handle, screenOfHandle(handle)) });
        }
    }
}

void clsMonitors::CenterFormOnMonitor(QWidget &window, const QWidget *reference)
{
    const clsMonitors monitors;
    const int32_t handle = reference ? monitors.GetMonitorFromWindow(*reference, defaultToPrimary)
                                     : monitors.GetMonitorFromXYPoint(1, 1, defaultToPrimary);
    const std::optional<ScreenInfo> screen = screenOfHandle(handle);
    if (!screen)
        return;
    // The origin is the monitor's, the room its work area's.
    const QRect frame = window.frameGeometry();
    // move() places the frame's corner, so the frame's size is what gets centred: a room of 1920 x
    // 1040 and a frame of 800 x 600 give offsets 560 and 220.
    window.move(screen->geometry.x() + (screen->available.width() - frame.width()) / 2,
        screen->geometry.y() + (screen->available.height() - frame.height()) / 2);
}
