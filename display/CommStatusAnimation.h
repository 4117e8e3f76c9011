#pragma once

#include <QString>
#include <array>

// The status bar's view of the communication: the activity picture of panel 1 (pictures 1 to 5
// of the animation list, 6 to 9 while running in Monitoring mode), the overload blink of panel 2, and
// what a double click on a panel asks for. Advanced by the main window's animation timer (603 ms).
namespace CommStatusAnimation {

inline constexpr int stoppedPicture = 5;
inline constexpr int idlePicture = 4;
inline constexpr int bothPicture = 1;
inline constexpr int channel1Picture = 2;
inline constexpr int channel2Picture = 3;
inline constexpr int monitoringOffset = 5;
inline constexpr std::array<int, 2> overloadPictures = { 30, 31 };

// The picture for the next tick. An activity picture (1 both directions, 2 direction 0, 3
// direction 1) alternates with the idle picture while data flow, so activity blinks; the
// direction flags shown are cleared (activity is by direction, set by the engine).
int nextActivityPicture(int shownPicture, bool running, bool monitoring, std::array<bool, 2> &activity);

// The overload picture for the next tick while the display is too slow: the other one of the
// two than the picture shown (the first when neither shows), so that the warning blinks; 0 while
// the display keeps up, which leaves the panel as it is.
int nextOverloadPicture(bool displayTooSlow, int shownPicture);

// The pending command a double click on a status panel (1 to 5) leaves; "" for panel 1, which
// starts or stops the communication itself.
QString panelDoubleClickCommand(int panel, bool kestroTapMonitoring);

} // namespace CommStatusAnimation
