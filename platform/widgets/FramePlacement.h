#pragma once

#include <QMargins>
#include <QRect>
#include <functional>

class QWidget;

// Places a top-level window by the frame the desktop draws around it (its title bar included).
// A desktop with a window manager adds the frame, and tells its size, only once the window
// shows; a window placed before by its inside alone can show with its title bar off the screen.
// So the window is placed at once with the frame known so far (or with an estimate while none
// is), and again once it shows, whenever the desktop tells the frame. GUI thread only.
namespace FramePlacement {

// The window's inside (its geometry) for a frame of these margins around it.
using InsideFor = std::function<QRect(const QMargins &frame)>;

// The frame around the window's inside as the desktop has told it; none before.
QMargins frameMargins(const QWidget &window);

// Places the window now, with its frame or, while the desktop has told none, the estimate. Until
// it shows with a frame told, and stands where it belongs for that frame, it is placed again
// whenever it shows, moves or is resized (a few times at most: a desktop that insists has the
// last word). A window the desktop sizes itself (maximized, full screen, minimized) is placed
// when it comes back to its normal state.
void place(QWidget &window, const InsideFor &insideFor, const QMargins &estimate = {});

} // namespace FramePlacement
