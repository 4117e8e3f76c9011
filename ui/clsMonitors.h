#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>

class QWidget;

// One monitor in pixels of the virtual desktop; right and bottom are the first pixel outside.
struct clsMonitor
{
    int32_t Handle = 0;
    int32_t Height = 0;
    int32_t Width = 0;
    int32_t Left = 0;
    int32_t Right = 0;
    int32_t Top = 0;
    int32_t Bottom = 0;
    int32_t WorkLeft = 0;
    int32_t WorkRight = 0;
    int32_t WorkTop = 0;
    int32_t WorkBottom = 0;
};

// The monitors of the virtual desktop (through ScreenSource): its bounds, which monitor lies
// under a point or a window, and centring a window on a monitor. A monitor's handle is its
// position in the source's list plus one, the primary monitor 1. The list is the one found by
// the last Refresh; the desktop bounds are asked for at each call. Nothing here reports an
// error: a lookup the desktop cannot answer gives -1. GUI thread only.
class clsMonitors
{
public:
    // Lookup flags: what a point or window on no monitor gives.
    static constexpr int32_t defaultToNull = 0;
    static constexpr int32_t defaultToPrimary = 1;
    static constexpr int32_t defaultToNearest = 2;

    // Runs Refresh.
    clsMonitors();

    // The monitors by their handle written in decimal, in the order Refresh found them.
    const QList<QPair<QString, clsMonitor>> &Monitors() const { return m_monitors; }

    int32_t DesktopLeft() const;
    int32_t DesktopTop() const;
    int32_t DesktopWidth() const;
    int32_t DesktopHeight() const;

    // The monitor that shows most of the window; for none, as flags say.
    int32_t GetMonitorFromWindow(const QWidget &window, int32_t flags) const;
    // The monitor that holds pixel (x, y); for none, as flags say; -1 when the desktop cannot
    // answer.
    int32_t GetMonitorFromXYPoint(int32_t x, int32_t y, int32_t flags) const;
    // Centres window on the work area of reference's monitor, or without reference on the
    // monitor that holds pixel (1, 1) (the primary one); the origin is the monitor's full
    // rectangle. Stays where it is when the desktop cannot answer.
    static void CenterFormOnMonitor(QWidget &window, const QWidget *reference = nullptr);

    // Probes the desktop on a grid of 640 x 480 pixels and lists each monitor met.
    void Refresh();

private:
    QList<QPair<QString, clsMonitor>> m_monitors;
};
