// Compiled with the include paths of a folder that must not reach Qt at all; the first include
// must be found (the probe's flags work), the second must not.
// clang-format off
#include <string>
#include <QString>
// clang-format on
