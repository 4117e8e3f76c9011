#pragma once

#include <QList>
#include <QRect>
#include <optional>

class QWidget;

// One connected screen in device-independent pixels of the virtual desktop.
struct ScreenInfo
{
    QRect geometry;
    // The screen less the bars the desktop keeps for itself.
    QRect available;
    double logicalDpi = 96;
};

// The connected screens as the desktop reports them. The program installs the one that asks
// Qt (QScreen); tests may install a scripted one for set-ups the offscreen platform cannot
// give (work areas, a desktop that cannot answer). GUI thread only.
class ScreenSource
{
public:
    virtual ~ScreenSource() = default;

    // The screens, the primary one first; nothing when the desktop cannot tell.
    virtual std::optional<QList<ScreenInfo>> screens() const = 0;
    // The position in screens() of the screen that shows most of the window; -1 for none.
    virtual int screenOf(const QWidget &window) const = 0;

    static ScreenSource &current();
    // Non-owning; nullptr restores the one that asks Qt.
    static void install(ScreenSource *source);
};
