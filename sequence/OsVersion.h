#pragma once

#include <QString>

namespace Common_Function {

// The operating-system line of error reports: "platform=" kernel type, " version=" the
// kernel's major.minor.build numbers, a blank and the distribution's name; "unknown" when the
// system does not tell.
QString osVersionText();

} // namespace Common_Function
