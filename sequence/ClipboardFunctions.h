#pragma once

#include <QString>
#include <cstdint>

// The clipboard as the program's callers use it, with the toolkit's format codes. Every
// failure is swallowed: a busy clipboard or an unknown format gives "" or false.
namespace Common_Function {

inline constexpr int16_t clipboardFormatText = 1;
inline constexpr int16_t clipboardFormatRtf = -16639;

void clipboardClear();
void clipboardSetText(const QString &text, int16_t format);
QString clipboardGetText(int16_t format);
// True when the clipboard offers the format with a non-empty text.
bool clipboardHasText(int16_t format);

} // namespace Common_Function
