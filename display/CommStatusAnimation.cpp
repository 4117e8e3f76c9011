/*
 * Chooses the status bar pictures and double-click commands from the arguments alone; the only
 * state changed is the caller's activity flags.
 */
#include "display/CommStatusAnimation.h"

namespace CommStatusAnimation {

int nextActivityPicture(int shownPicture, bool running, bool monitoring, std::array<bool, 2> &activity)
{
    if (!running)
        return stoppedPicture;
    // Monitoring pictures are brought back to the common numbering first: 9 becomes 4, the idle
    // picture.
    const int current = monitoring ? shownPicture - monitoringOffset : shownPicture;
    int picture = idlePicture;
    // Activity shows only after an idle or stopped picture. With both flags set, 4 leads to 1 and
    // the next tick back to 4; flags set meanwhile wait for the tick after.
    if ((activity[0] || activity[1]) && current > channel2Picture) {
        if (activity[1]) {
            picture = activity[0] ? bothPicture : channel2Picture;
            activity = { false, false };
        } else {
            picture = channel1Picture;
            activity[0] = false;
        }
    }
    return monitoring ? picture + monitoringOffset : picture;
}

int nextOverloadPicture(bool displayTooSlow, int shownPicture)
{
    if (!displayTooSlow)
        return 0;
    return shownPicture == overloadPictures[0] ? overloadPictures[1] : overloadPictures[0];
}

QString panelDoubleClickCommand(int panel, bool kestroTapMonitoring)
{
    switch (panel) {
    case 2:
        return QStringLiteral("Options");
    case 3:
    case 4:
        return QStringLiteral("ProjectSettings");
    case 5:
        return kestroTapMonitoring ? QStringLiteral("ProjectSettings") : QStringLiteral("ProjectSettings2");
    default:
        return {};
    }
}

} // namespace CommStatusAnimation
