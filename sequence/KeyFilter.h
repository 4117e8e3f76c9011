#pragma once

#include <cstdint>

namespace Common_Function {

// Key-press filter of numeric text boxes: keeps codes up to 32 (control keys and the blank),
// the digits, and the characters of the locale's text of -0.1 (minus sign and decimal
// separator); sets any other key code to 0 (swallowed) and beeps (Beeper). GUI thread.
void numericKeyPressFilter(int16_t &keyAscii);

} // namespace Common_Function
