#pragma once

#include <QString>
#include <cstdint>

// The repeat interval of a send sequence as the send editor shows and checks it and the project
// report prints it: seconds as text in the user's locale (decimal separator, no group
// separators), stored in milliseconds.
namespace RepeatInterval {

// The interval's seconds in the shortest decimal text: 5000 gives "5", 1500 "1.5", 10 "0.01".
QString secondsText(int32_t milliseconds);

// The check of the interval box: the text read as a number of seconds. Outside 0.01 .. 9999
// (or no number) the text becomes the nearest bound, "0.01" for no number, and the check
// fails; otherwise it becomes the value's single-precision text ("5.000" gives "5") and passes.
bool check(QString &text);

// The milliseconds of a text that passed the check: seconds times 1000 in single precision,
// halves to the even neighbour.
int32_t milliseconds(const QString &text);

} // namespace RepeatInterval
