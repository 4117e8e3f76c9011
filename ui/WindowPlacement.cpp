/*
 * Carries the main window's bounds, maximized state and splitter positions between the settings,
 * kept in twips, and the window, placed in pixels. Loading reads the stored values, replaces
 * bounds that lie on no monitor with a default on the primary screen, moves the frame onto the
 * work areas and only then sets the splitters. Saving writes the same keys back, converted with
 * the primary screen's density as in loading, so the two must change together.
 */
#include "ui/WindowPlacement.h"

#include "platform/widgets/FramePlacement.h"
#include "platform/widgets/Twips.h"
#include "project/settings/ProgramSettings.h"
#include "project/settings/SettingsStore.h"
#include "ui/ScreenSource.h"
#include "ui/clsMonitors.h"
#include "ui/frmMain.h"

#include <QMargins>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <optional>

namespace ProgramSettings {

namespace {

const QString section = QStringLiteral("Settings");

struct PrimaryScreen
{
    QRectF twips;
    // Stands when no screen can be read, so the divisions by this value still have a usable
    // divisor.
    double twipsPerPixel = 15;
};

PrimaryScreen primaryScreen()
{
    const std::optional<QList<ScreenInfo>> screens = ScreenSource::current().screens();
    if (!screens || screens->isEmpty())
        return {};
    const ScreenInfo &primary = screens->first();
    // A twip is 1/1440 inch: 96 dots per inch give 15 twips per pixel, 120 give 12.
    const double perPixel = 1440.0 / primary.logicalDpi;
    const QRect &pixels = primary.geometry;
    return { QRectF(pixels.x() * perPixel, pixels.y() * perPixel, pixels.width() * perPixel,
                 pixels.height() * perPixel),
        perPixel };
}

double readNumber(const QString &key, double defaultValue)
{
    const std::optional<double> number = settingNumber(getSettingValue(section, key, QString()));
    return number ? *number : defaultValue;
}

// Single precision, as the values are kept: "4800", "19209.6".
QString numberText(double value)
{
    // Seven significant digits match what a float holds. A width of 1334 pixels at 14.4 twips each
    // is written as "19209.6", without the digits the float cannot represent.
    return QString::number(double(float(value)), 'g', 7);
}

// The bounds stand while the monitor that holds their corner also holds a point 5 % inside;
// a lookup the desktop cannot answer rejects nothing.
bool onAMonitor(const QRectF &bounds, double twipsPerPixel)
{
    const clsMonitors monitors;
    const auto lookUp = [&monitors, twipsPerPixel](double x, double y) {
        return monitors.GetMonitorFromXYPoint(int32_t(std::lround(x / twipsPerPixel)),
            int32_t(std::lround(y / twipsPerPixel)), clsMonitors::defaultToNull);
    };
    // Zero means no monitor and rejects the bounds; a negative result skips the second lookup and
    // lets them pass. For bounds at 0, 0 of 12000 x 9000 twips at 15 per pixel, the second point
    // is 600, 450 twips, or pixel 40, 30.
    int32_t found = lookUp(bounds.left(), bounds.top());
    if (found > 0)
        found = lookUp(bounds.left() + bounds.width() * 0.05, bounds.top() + bounds.height() * 0.05);
    return found != 0;
}

QList<QRect> workAreas()
{
    QList<QRect> areas;
    // Without a screen list the result is empty, which fitOntoScreens takes as nothing to fit to.
    for (const ScreenInfo &screen : ScreenSource::current().screens().value_or(QList<ScreenInfo>()))
        areas.append(screen.available);
    return areas;
}

} // namespace

MainWindowPlacement readWindowPlacement(const QSizeF &currentSize)
{
    MainWindowPlacement placement;
    placement.maximized = getBoolSetting(section, QStringLiteral("MainMaximized"), false);
    // The defaults of 0 make a missing width or height fail the size test below, so a first start
    // takes the default bounds.
    const QRectF stored(readNumber(QStringLiteral("MainLeft"), 0), readNumber(QStringLiteral("MainTop"), 0),
        readNumber(QStringLiteral("MainWidth"), 0), readNumber(QStringLiteral("MainHeight"), 0));
    placement.docAreaVisible = getBoolSetting(section, QStringLiteral("dSplittVisible"), true);

    const PrimaryScreen screen = primaryScreen();
    // A window of no size, or of a negative one, is no placement to go back to.
    const bool accepted
        = stored.width() > 0 && stored.height() > 0 && onAMonitor(stored, screen.twipsPerPixel);
    // The default leaves a sixth of the primary screen free at the left and top and takes about
    // two thirds of its size. For 1920 x 1080 pixels at 15 twips that is left 4800, top 2700,
    // width 19209.6 and height 10805.4.
    placement.bounds = accepted ? stored
                                : QRectF(screen.twips.left() + screen.twips.width() / 6,
                                    screen.twips.top() + screen.twips.height() / 6,
                                    screen.twips.width() * 0.667, screen.twips.height() * 0.667);

    // These three are complete defaults, so a splitter missing from the settings below keeps its
    // own value here. hSplitt derives from the size the caller passed in, not from the bounds just
    // chosen.
    placement.vSplitt = MainWindowLayout::defaultVerticalSplit(placement.bounds.width());
    placement.hSplitt = 0.4 * currentSize.height();
    placement.dSplitt = 0.7 * screen.twips.height();
    // Splitters stored with bounds that were not taken belong to another window.
    if (accepted) {
        placement.vSplitt = readNumber(QStringLiteral("vSplitt"), placement.vSplitt);
        placement.hSplitt = readNumber(QStringLiteral("hSplitt"), placement.hSplitt);
        placement.dSplitt = readNumber(QStringLiteral("dSplitt"), placement.dSplitt);
    }
    return placement;
}

QRect fitOntoScreens(const QRect &inside, const QMargins &frameMargins, const QList<QRect> &workAreas)
{
    const QRect frame = inside.marginsAdded(frameMargins);
    if (workAreas.isEmpty())
        return inside;
    // Subtracting every area from the frame lets a window that spans two adjoining monitors stay
    // where it is, though neither holds it alone.
    QRegion uncovered(frame);
    for (const QRect &area : workAreas)
        uncovered -= area;
    if (uncovered.isEmpty())
        return inside;
    const auto shown = [&frame](const QRect &area) {
        const QRect common = frame.intersected(area);
        // The product is taken in 64 bits so that a large area cannot overflow an int. A frame
        // that misses the area gives 0.
        return int64_t(common.width()) * common.height();
    };
    // On a tie the first area wins, so a frame that touches none of them goes to the first in the
    // list.
    const QRect target = *std::max_element(workAreas.begin(), workAreas.end(),
        [&shown](const QRect &a, const QRect &b) { return shown(a) < shown(b); });
    // Limiting the size first keeps the upper bound of each clamp from falling below the lower
    // one, which std::clamp requires.
    const QSize size = frame.size().boundedTo(target.size());
    // QRect::right() is left + width - 1, hence the + 1. On an area from 0 to 1919, a frame 800
    // wide may start at 1120 at most, so a left edge of 1500 becomes 1120.
    const int left = std::clamp(frame.left(), target.left(), target.right() + 1 - size.width());
    const int top = std::clamp(frame.top(), target.top(), target.bottom() + 1 - size.height());
    return QRect(QPoint(left, top), size).marginsRemoved(frameMargins);
}

void loadWindowPlacement(frmMain &window)
{
    const double perPixel = primaryScreen().twipsPerPixel;
    const QRect designed = window.geometry();
    const MainWindowPlacement placement
        = readWindowPlacement(QSizeF(designed.width() * perPixel, designed.height() * perPixel));

    const QRectF &bounds = placement.bounds;
    const QRect inside(int(std::lround(bounds.left() / perPixel)), int(std::lround(bounds.top() / perPixel)),
        int(std::lround(bounds.width() / perPixel)), int(std::lround(bounds.height() / perPixel)));
    // The whole frame must lie on the screens, title bar included; a window manager tells it
    // only once the window shows, and the window is placed again then.
    const QList<QRect> areas = workAreas();
    // The lambda holds copies of inside and areas because it can run again after this function has
    // returned, once the real frame margins are known.
    FramePlacement::place(
        window, [inside, areas](const QMargins &frame) { return fitOntoScreens(inside, frame, areas); });
    // Laid out at its new size before the stored splitters are put in: they are not scaled.
    window.Form_Resize();

    MainWindowLayout::Form &layout = window.layoutForm();
    layout.VimgSplitter.left = placement.vSplitt;
    layout.HimgSplitter.top = placement.hSplitt;
    window.setDocAndScriptVisibility(placement.docAreaVisible);
    layout.ScriptImgSplitter.top = placement.dSplitt;
    window.setSequenceVisibility(true);
    // Comes last, so the window already has its normal bounds to return to; the other window state
    // flags are kept.
    if (placement.maximized)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void saveWindowPlacement(frmMain &window)
{
    // A minimized window writes nothing, and the values saved earlier stay in force.
    if (window.isMinimized())
        return;
    // Lives until the function returns, so all the saves below fall within it.
    const SettingsStore::Batch batch;
    const bool maximized = window.isMaximized();
    saveBoolSetting(section, QStringLiteral("MainMaximized"), maximized);
    // The inside in the normal state, also while maximized, as loading gives it back.
    const QRect inside = maximized ? window.normalGeometry() : window.geometry();
    const double perPixel = primaryScreen().twipsPerPixel;
    const MainWindowLayout::Form &layout = window.layoutForm();
    // The keys must match those readWindowPlacement asks for. Only the four bounds are converted
    // from pixels; the splitters are stored as the layout holds them and are put back unscaled.
    const std::pair<const char *, double> values[] = {
        { "MainLeft", inside.x() * perPixel },
        { "MainTop", inside.y() * perPixel },
        { "MainWidth", inside.width() * perPixel },
        { "MainHeight", inside.height() * perPixel },
        { "vSplitt", layout.VimgSplitter.left },
        { "hSplitt", layout.HimgSplitter.top },
        { "dSplitt", layout.ScriptImgSplitter.top },
    };
    for (const auto &[key, value] : values)
        saveSettingValue(section, QLatin1String(key), numberText(value));
    saveBoolSetting(section, QStringLiteral("dSplittVisible"), window.docAreaVisible());
}

} // namespace ProgramSettings
