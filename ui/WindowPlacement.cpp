#include "ui/WindowPlacement.h"

#include "platform/widgets/Twips.h"
#include "project/settings/ProgramSettings.h"
#include "ui/ScreenSource.h"
#include "ui/clsMonitors.h"
#include "ui/frmMain.h"

#include <QMargins>
#include <cmath>
#include <optional>

namespace ProgramSettings {

namespace {

const QString section = QStringLiteral("Settings");

struct PrimaryScreen
{
    QRectF twips;
    double twipsPerPixel = 15;
};

PrimaryScreen primaryScreen()
{
    const std::optional<QList<ScreenInfo>> screens = ScreenSource::current().screens();
    if (!screens || screens->isEmpty())
        return {};
    const ScreenInfo &primary = screens->first();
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
    int32_t found = lookUp(bounds.left(), bounds.top());
    if (found > 0)
        found = lookUp(bounds.left() + bounds.width() * 0.05, bounds.top() + bounds.height() * 0.05);
    return found != 0;
}

} // namespace

MainWindowPlacement readWindowPlacement(const QSizeF &currentSize)
{
    MainWindowPlacement placement;
    placement.maximized = getBoolSetting(section, QStringLiteral("MainMaximized"), false);
    const QRectF stored(readNumber(QStringLiteral("MainLeft"), 0), readNumber(QStringLiteral("MainTop"), 0),
        readNumber(QStringLiteral("MainWidth"), 0), readNumber(QStringLiteral("MainHeight"), 0));
    placement.docAreaVisible = getBoolSetting(section, QStringLiteral("dSplittVisible"), true);

    const PrimaryScreen screen = primaryScreen();
    // A window of no size, or of a negative one, is no placement to go back to.
    const bool accepted
        = stored.width() > 0 && stored.height() > 0 && onAMonitor(stored, screen.twipsPerPixel);
    placement.bounds = accepted ? stored
                                : QRectF(screen.twips.left() + screen.twips.width() / 6,
                                    screen.twips.top() + screen.twips.height() / 6,
                                    screen.twips.width() * 0.667, screen.twips.height() * 0.667);

    placement.vSplitt = 0.3 * currentSize.width();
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

void loadWindowPlacement(frmMain &window)
{
    const double perPixel = primaryScreen().twipsPerPixel;
    // Made now, the window knows the frame the desktop will give it.
    window.winId();
    const QRect frame = window.frameGeometry();
    const MainWindowPlacement placement
        = readWindowPlacement(QSizeF(frame.width() * perPixel, frame.height() * perPixel));

    const QMargins frameMargins(window.geometry().left() - frame.left(),
        window.geometry().top() - frame.top(), frame.right() - window.geometry().right(),
        frame.bottom() - window.geometry().bottom());
    const QRectF &bounds = placement.bounds;
    const QRect outer(int(std::lround(bounds.left() / perPixel)), int(std::lround(bounds.top() / perPixel)),
        int(std::lround(bounds.width() / perPixel)), int(std::lround(bounds.height() / perPixel)));
    window.setGeometry(outer.marginsRemoved(frameMargins));
    // Laid out at its new size before the stored splitters are put in: they are not scaled.
    window.Form_Resize();

    MainWindowLayout::Form &layout = window.layoutForm();
    layout.VimgSplitter.left = placement.vSplitt;
    layout.HimgSplitter.top = placement.hSplitt;
    window.setDocAndScriptVisibility(placement.docAreaVisible);
    layout.ScriptImgSplitter.top = placement.dSplitt;
    window.setSequenceVisibility(true);
    if (placement.maximized)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void saveWindowPlacement(frmMain &window)
{
    if (window.isMinimized())
        return;
    const bool maximized = window.isMaximized();
    saveBoolSetting(section, QStringLiteral("MainMaximized"), maximized);
    // The normal bounds, also while maximized: the frame around the normal geometry.
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    const QRect normal = maximized ? window.normalGeometry() : inner;
    const QRect outer = normal.marginsAdded(QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
        frame.right() - inner.right(), frame.bottom() - inner.bottom()));
    const double perPixel = primaryScreen().twipsPerPixel;
    const MainWindowLayout::Form &layout = window.layoutForm();
    const std::pair<const char *, double> values[] = {
        { "MainLeft", outer.x() * perPixel },
        { "MainTop", outer.y() * perPixel },
        { "MainWidth", outer.width() * perPixel },
        { "MainHeight", outer.height() * perPixel },
        { "vSplitt", layout.VimgSplitter.left },
        { "hSplitt", layout.HimgSplitter.top },
        { "dSplitt", layout.ScriptImgSplitter.top },
    };
    for (const auto &[key, value] : values)
        saveSettingValue(section, QLatin1String(key), numberText(value));
    saveBoolSetting(section, QStringLiteral("dSplittVisible"), window.docAreaVisible());
}

} // namespace ProgramSettings
