/*
 * Maps a virtual-key code and its modifier bits to what the window does with the key, and to the
 * code the keyboard console gets. Both functions keep no state, so carrying out the action is left
 * to the caller.
 */
#include "display/CommWindowKeys.h"

namespace {

constexpr int16_t shiftBit = 1;
constexpr int16_t ctrlBit = 2;

enum Key : int16_t {
    backspace = 8,
    tab = 9,
    insert = 45,
    del = 46,
    keyA = 65,
    keyC = 67,
    keyF = 70,
    keyV = 86,
    keyW = 87,
    keyX = 88,
    lastSwallowedWithCtrl = 111,
};

} // namespace

CommWindowKeyAction commWindowKeyAction(int16_t keyCode, int16_t modifiers, bool commRunning)
{
    // Compared whole, not as bits: Ctrl with Shift (3) or with Alt (6) is no shortcut here.
    const bool ctrl = modifiers == ctrlBit;
    const bool shift = modifiers == shiftBit;
    if ((ctrl && keyCode == keyX) || (shift && keyCode == del))
        return CommWindowKeyAction::cut;
    if (ctrl && (keyCode == keyC || keyCode == insert))
        return CommWindowKeyAction::copy;
    if ((ctrl && keyCode == keyV) || (shift && keyCode == insert))
        return CommWindowKeyAction::paste;
    if (ctrl && keyCode == keyA)
        return CommWindowKeyAction::selectAll;
    if (commRunning && modifiers == 0 && (keyCode == del || keyCode == backspace))
        return CommWindowKeyAction::swallow;
    if (ctrl && keyCode == tab)
        return CommWindowKeyAction::nextTab;
    if (ctrl && keyCode == keyW)
        return CommWindowKeyAction::clean;
    if (ctrl && keyCode == keyF)
        return CommWindowKeyAction::find;
    return CommWindowKeyAction::none;
}

int16_t consoleKeyCode(int16_t keyCode, int16_t modifiers)
{
    // Ctrl counts here even with other modifiers held. Ctrl+C (67) gives 0, Ctrl+S (83) stays 83,
    // and Ctrl+Insert (45) lies below the range and stays.
    if (!(modifiers & ctrlBit) || keyCode < keyA || keyCode > lastSwallowedWithCtrl)
        return keyCode;
    switch (keyCode) {
    case 'N':
    case 'O':
    case 'P':
    case 'S':
    case 'T':
        return keyCode;
    default:
        return 0;
    }
}
