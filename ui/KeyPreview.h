#pragma once

#include <QString>
#include <cstdint>

// The main window's own keys, looked at before the focused control sees them: which command a
// key (virtual-key code, modifier bits Shift 1, Ctrl 2, Alt 4) leaves or runs, and whether the
// key then goes no further than the keyboard console.
namespace KeyPreview {

enum class Effect {
    none,
    pendingCommand, // leaves `command` for the end of the idle pass
    toggleDocumentationArea,
    nextCommWindow,
};

struct Action
{
    Effect effect = Effect::none;
    QString command;
    // The focused control does not get the key; the console sees it as already taken.
    bool consumed = false;
};

// The first row of the window's key table that the key matches. F2, F3, F5 and F6 (plain) and
// Ctrl+F5, Ctrl+F6 count only in user-control mode 1; F12, Ctrl+Tab, Ctrl+W and Ctrl+F always.
Action keyDownAction(int16_t keyCode, int16_t shift, int32_t userControlMode);

} // namespace KeyPreview
