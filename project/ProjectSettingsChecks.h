#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The checks of the project settings dialog's text fields and the texts they produce, as pure
// functions: the dialog runs them when a field is left and again at OK.
namespace ProjectSettingsChecks {

inline const QString illegalValueMessage = QStringLiteral("Illegal value. Please correct.");

// A number as the user types it: blanks around it ignored, the user's decimal separator or
// ".", a sign and an exponent allowed, no group separators, nothing infinite.
std::optional<double> typedNumber(const QString &text);

struct BaudRateCheck
{
    QString text;
    bool accepted;
};

// "0" or "none" in any case give "None"; a number is rounded into 1 to 99999999 (refused when
// it had to be held); anything else gives "1", refused.
BaudRateCheck checkBaudRate(const QString &text);

struct ParityErrorCharCheck
{
    uint8_t value;
    QString text; // parityErrorCharText(value)
    bool accepted;
};

// "(ignore)" is 0; one character is its ANSI code, except a digit, which is that number (so
// "7" is 7, and the character 7 is typed as 55); otherwise the number before the first blank,
// held in 0 to 255 (refused when it had to be held); a text that is no number keeps previous,
// refused.
ParityErrorCharCheck checkParityErrorChar(const QString &text, uint8_t previous);

// "(ignore)" for 0; else at least two digits ("07"), followed for a printable character (32 to
// 126) by a blank and the character in quotes and parentheses: "63 ('?')", "200".
QString parityErrorCharText(uint8_t code);

// One of the fifteen rates of the baud list; 0 is none.
bool isStandardBaudRate(int32_t rate);

// A list entry "COM3  (ttyUSB0 - FT232R USB UART)" without its description: a text ending in ")"
// is cut before its first "("; the result is trimmed of blanks.
QString stripPortDescription(const QString &text);

// The question OK asks before it applies a rate outside the list.
QString unusualRateQuestion(int32_t rate);

} // namespace ProjectSettingsChecks
