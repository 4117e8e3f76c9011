/*
 * Translates a key press into an Action for the caller to carry out; nothing is executed here and
 * no state is kept. In user control mode 1 that mode's keys are tried first, and a key they leave
 * alone goes on to the general shortcuts. An unmatched key yields the default Action.
 */
#include "ui/KeyPreview.h"

namespace KeyPreview {
namespace {

constexpr int16_t keyTab = 9;
constexpr int16_t keyF = 70;
constexpr int16_t keyW = 87;
constexpr int16_t keyF2 = 113;
constexpr int16_t keyF3 = 114;
constexpr int16_t keyF5 = 116;
constexpr int16_t keyF6 = 117;
constexpr int16_t keyF12 = 123;
constexpr int16_t noModifier = 0;
constexpr int16_t ctrlOnly = 2;
// Same value as ctrlOnly but used as a mask: a shift of 3 passes the bit test and fails the
// comparison with ctrlOnly.
constexpr int16_t ctrlBit = 2;

Action pending(const char *command, bool consumed)
{
    return { Effect::pendingCommand, QString::fromLatin1(command), consumed };
}

Action userControlKey(int16_t keyCode, int16_t shift)
{
    if (shift == noModifier) {
        switch (keyCode) {
        case keyF6:
            return pending("Stop", true);
        case keyF5:
            return pending("Start", true);
        case keyF2:
            // Unlike Start and Stop, the two log commands are returned with consumed false.
            return pending("LogStart", false);
        case keyF3:
            return pending("LogStop", false);
        default:
            return {};
        }
    }
    if (shift == ctrlOnly && keyCode == keyF5)
        return pending("ConsoleOn", true);
    if (shift == ctrlOnly && keyCode == keyF6)
        return pending("ConsoleOff", true);
    return {};
}

} // namespace

Action keyDownAction(int16_t keyCode, int16_t shift, int32_t userControlMode)
{
    if (userControlMode == 1) {
        Action action = userControlKey(keyCode, shift);
        // Only a match ends the search, so F12 still toggles the documentation area in this mode.
        if (action.effect != Effect::none)
            return action;
    }
    if (keyCode == keyF12 && shift == noModifier)
        return { Effect::toggleDocumentationArea, QString(), true };
    if (keyCode == keyTab && (shift & ctrlBit))
        return { Effect::nextCommWindow, QString(), true };
    if (keyCode == keyW && (shift & ctrlBit))
        return pending("Clean", true);
    // The Edit menu names it; the find opens only while communication is stopped.
    if (keyCode == keyF && shift == ctrlOnly)
        return pending("Find", true);
    return {};
}

} // namespace KeyPreview
