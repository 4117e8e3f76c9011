#pragma once

#include <QStringView>
#include <cstdint>
#include <optional>

namespace Common_Function {

// The longest leading unsigned decimal number of text (digits, then "." and digits) rounded to
// a whole number, halves to the even one; nothing when it has no digit. Read digit by digit,
// so a tie is recognised exactly and a run of thousands of digits saturates: a magnitude
// beyond 2^32 reads as 2^32 or 2^32 + 1, past the range of any 32-bit field. Signs are the
// caller's, as each reader accepts its own.
std::optional<int64_t> roundedLeadingMagnitude(QStringView text);

} // namespace Common_Function
