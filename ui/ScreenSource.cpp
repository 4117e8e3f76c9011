/*
 * Answers questions about the connected screens through one replaceable object, with a Qt-backed
 * default when none is installed. Both queries of the default take their order from the same
 * helper, so a window's screen number fits the list.
 */
#include "ui/ScreenSource.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

class QtScreenSource final : public ScreenSource
{
public:
    std::optional<QList<ScreenInfo>> screens() const override
    {
        QList<ScreenInfo> found;
        for (const QScreen *screen : orderedScreens())
            found.append({ screen->geometry(), screen->availableGeometry(), screen->logicalDotsPerInchX() });
        return found;
    }

    int screenOf(const QWidget &window) const override
    {
        return int(orderedScreens().indexOf(window.screen()));
    }

private:
    static QList<QScreen *> orderedScreens()
    {
        QList<QScreen *> screens = QGuiApplication::screens();
        QScreen *primary = QGuiApplication::primaryScreen();
        // Without a primary screen, or with one not in the list, removeOne finds nothing and Qt's
        // order stays.
        if (screens.removeOne(primary))
            screens.prepend(primary);
        return screens;
    }
};

ScreenSource *installedSource = nullptr;

} // namespace

ScreenSource &ScreenSource::current()
{
    static QtScreenSource qtSource;
    return installedSource ? *installedSource : qtSource;
}

void ScreenSource::install(ScreenSource *source)
{
    installedSource = source;
}
