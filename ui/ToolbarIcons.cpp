/*
 * Draws the pixmaps of one toolbar icon set and does the arithmetic that fits a set to the screen.
 * The list from imageKeys decides what setImageSize draws, so a key outside it gives a null
 * picture and an empty icon.
 */
#include "ui/ToolbarIcons.h"

#include "project/settings/ProgramSettings.h"
#include "ui/IconPictures.h"
#include "ui/ToolbarMenuStates.h"

namespace ToolbarIcons {

const QStringList &imageKeys()
{
    static const QStringList keys = [] {
        QStringList all;
        for (const ToolbarMenuStates::ToolbarButton &button : ToolbarMenuStates::toolbarButtons())
            all.append(QLatin1String(button.imageKey));
        for (const char *key : overloadImageKeys)
            all.append(QLatin1String(key));
        return all;
    }();
    return keys;
}

int iconSetFor(double twipsPerPixel)
{
    // The limit itself still gives set 0: 15 twips per pixel gives set 0, 12 gives set 1.
    return twipsPerPixel < denseScreenTwipsPerPixel ? 1 : 0;
}

int rescaledImageSize(int imageWidth, double twipsPerPixel)
{
    // A 16 pixel image at 12 twips per pixel becomes 16 x 15 / 12 = 20 pixels.
    return int(ProgramSettings::roundHalfEven(imageWidth * standardTwipsPerPixel / twipsPerPixel));
}

} // namespace ToolbarIcons

ToolbarIconSet::ToolbarIconSet(int imageSize)
{
    setImageSize(imageSize);
}

void ToolbarIconSet::setImageSize(int size)
{
    m_imageSize = size;
    m_pictures.clear();
    for (const QString &key : ToolbarIcons::imageKeys())
        m_pictures.insert(key, IconPictures::draw(key, size));
}

QIcon ToolbarIconSet::icon(const QString &key) const
{
    const QPixmap shown = picture(key);
    return shown.isNull() ? QIcon() : QIcon(shown);
}
