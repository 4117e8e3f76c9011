#pragma once

#include <QStringView>

// Numbers of the project file that are read as a leading decimal number of a line.
namespace ProjectFileNumbers {

// The number at the start of text (after blanks): an optional sign, digits with an optional "."
// fraction, an optional exponent; reading stops at the first character that cannot continue
// it. 0 when there is no number. A magnitude beyond single precision reads as an infinity, one
// too small as 0. Single precision, as the file's interval has always been read.
float leadingNumber(QStringView text);

} // namespace ProjectFileNumbers
