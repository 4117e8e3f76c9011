#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// How numbers are read in channel settings strings. Users type these strings by hand, so a
// number is plain decimal digits: a text that another notation would read as a number
// ("1.5", "3e3", "&H10") is refused, never rounded or converted.
namespace ChannelSettingsString {

// True when every character is "0" to "9"; true for an empty text.
bool isAllDigits(const QString &text);

// The value of an optional "-" followed by decimal digits; nothing for any other text and for
// a value beyond 64 bits (WholeNumber::parse, the rule the port map reads with too).
std::optional<int64_t> decimalValue(const QString &text);

// True when the text is shaped like a number in any common notation: sign, fraction,
// exponent, or "&H"/"&O" radix prefix. Tells a mistyped number from a host name.
bool looksNumeric(const QString &text);

// Drops a leading "0x" and then a trailing "h", both in any case.
QString stripHexNotation(const QString &text);

// A 16-bit hexadecimal identifier after stripHexNotation; "FFFF" gives -1. Nothing for an
// empty text, a character that is no hexadecimal digit, or a value above FFFF.
std::optional<int16_t> hexWord(const QString &text);

} // namespace ChannelSettingsString
