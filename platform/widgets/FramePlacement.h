#pragma once

#include <QMargins>
#include <QRect>
#include <functional>

class QWidget;

// Places a top-level window by the frame the desktop draws around it (its title bar included).
// A desktop with a window manager adds the frame, and tells its size, only once the window
// shows; a window placed before by its inside alone can show with its title bar off the screen.
// So the window is placed at once with the frame known so far (or with an estimate while none
// is), and again when it shows with a frame of another size. GUI thread only.
namespace FramePlacement {

// The window's inside (its geometry) for a frame of these margins around it.
using InsideFor = std::function<QRect(const QMargins &frame)>;

// The frame around the window's inside as the desktop has told it; none before.
QMargins frameMargins(const QWidget &window);

// Places the window now, with its frame or, while the desktop has told none, the estimate; once
// the window shows with another frame it is placed again with that one. A window the desktop
// sizes itself by then (maximized, full screen, minimized) is left to the desktop.
void place(QWidget &window, const InsideFor &insideFor, const QMargins &estimate = {});

} // namespace FramePlacement
