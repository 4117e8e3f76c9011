#pragma once

#include "sequence/modShortcutManagement.h"

#include <QString>
#include <cstdint>
#include <vector>

// What the keyboard console sends for a key: the character codes, before they become a sequence
// on channel 1. Keys are virtual-key codes with modifier bits (Shift 1, Ctrl 2, Alt 4).
namespace KeyboardConsole {

// The key going down: a user shortcut sends its character, Enter sends CR LF and Esc sends 27;
// any of them takes the key (keyCode becomes 0). A key already taken (0) sends nothing.
std::vector<int16_t> keyDownCodes(
    int16_t &keyCode, int16_t shift, const modShortcutManagement::ShortcutTable &table);

// The characters the key typed (text), as ANSI codes: only printable ones (32 and above). Keys
// held with Alt but not Ctrl type nothing (they are menu access keys), nor does Delete.
std::vector<int16_t> keyPressCodes(const QString &text, int16_t keyCode, int16_t shift);

} // namespace KeyboardConsole
