#pragma once

#include <cstdint>

// What a key pressed in the selected communication window does; key codes are virtual-key codes
// with the modifier bits 1 Shift, 2 Ctrl, 4 Alt.
enum class CommWindowKeyAction {
    none, // the key goes on as it is
    cut,
    copy,
    paste,
    selectAll,
    swallow, // editing keys while communication runs
    nextTab,
    clean, // pending command "Clean"
    find, // pending command "Find"
};

CommWindowKeyAction commWindowKeyAction(int16_t keyCode, int16_t modifiers, bool commRunning);

// The key code as it goes to the keyboard console: with Ctrl held, the codes 65 to 111 become 0
// (swallowed) except the letters N, O, P, S and T.
int16_t consoleKeyCode(int16_t keyCode, int16_t modifiers);
