#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QRectF>

class frmMain;

// Where the main window reopens: position and size (of the window's inside, in twips of the
// virtual desktop), maximized or not, the three splitter positions and whether the
// documentation area shows, kept in section "Settings" of the settings store. The inside is
// stored because it is what the window is given back: a desktop may add its frame only once
// the window shows. Saved bounds count only while they still lie on a connected monitor. GUI
// thread only.
namespace ProgramSettings {

struct MainWindowPlacement
{
    bool maximized = false;
    QRectF bounds;
    double vSplitt = 0;
    double hSplitt = 0;
    double dSplitt = 0;
    bool docAreaVisible = true;
};

// The stored placement checked against the monitors; without usable bounds the window goes
// to the middle of the primary screen at two thirds of its size, and the splitters to their
// defaults (from currentSize, the window's size before it is placed, and the screen).
MainWindowPlacement readWindowPlacement(const QSizeF &currentSize);

// The window's inside (pixels) moved, and made smaller where it must, so that its frame, of
// these margins around it, lies on the screens' work areas: unchanged when it does; else on the
// work area that shows most of it (the first one when none does), at its own size where that
// fits and at the area's size where not.
QRect fitOntoScreens(const QRect &inside, const QMargins &frameMargins, const QList<QRect> &workAreas);

// Places the window, its splitters and its areas as stored (when it loads).
void loadWindowPlacement(frmMain &window);
// Stores the placement of the window in its normal state; nothing while it is minimized.
void saveWindowPlacement(frmMain &window);

} // namespace ProgramSettings
