#pragma once

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <array>

// The toolbar's two icon sets: the same pictures under the same keys, drawn 16 pixels square in
// set 0 and 20 in set 1, for screens of higher density; and the arithmetic that picks a set and
// scales it to the screen.
namespace ToolbarIcons {

inline constexpr std::array<int, 2> designedImageSize { 16, 20 };
// Twips per pixel of the standard screen density (96 pixels per inch).
inline constexpr double standardTwipsPerPixel = 15;
// Below this many twips per pixel the window takes set 1.
inline constexpr double denseScreenTwipsPerPixel = 13;

// Every key a set holds: the buttons' images and the two overload warning pictures that
// alternate in status panel 2.
const QStringList &imageKeys();
inline constexpr std::array<const char *, 2> overloadImageKeys { "overload1", "overload2" };

// The set for a screen with that many twips per pixel horizontally.
int iconSetFor(double twipsPerPixel);
// An image width scaled from the standard density to the screen's: width x 15 / twips per
// pixel, rounded to the nearest pixel.
int rescaledImageSize(int imageWidth, double twipsPerPixel);

} // namespace ToolbarIcons

// One icon set: every picture drawn at the set's image size.
class ToolbarIconSet
{
public:
    explicit ToolbarIconSet(int imageSize);

    int imageSize() const { return m_imageSize; }
    // Draws every picture again, size pixels square.
    void setImageSize(int size);
    // The picture under key; null for a key the set does not hold.
    QPixmap picture(const QString &key) const { return m_pictures.value(key); }
    QIcon icon(const QString &key) const;

private:
    int m_imageSize = 0;
    QHash<QString, QPixmap> m_pictures;
};
