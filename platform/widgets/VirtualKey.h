#pragma once

#include <Qt>
#include <cstdint>

class QKeyEvent;

// Key codes and modifier bits in the form that stored shortcuts and key handlers use: Windows
// virtual-key codes (65 'A', 13 Enter, 112 F1, ...) with the bits 1 Shift, 2 Ctrl, 4 Alt. The one
// place where a Qt key becomes such a code, so stored shortcuts stay valid.
struct VirtualKeyPress
{
    int16_t keyCode = 0; // 0: a key without a virtual-key code
    int16_t modifiers = 0;
};

VirtualKeyPress virtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers);
VirtualKeyPress virtualKeyFromEvent(const QKeyEvent &event);
