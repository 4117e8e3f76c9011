// Compiled with the include paths of a folder that must not reach widgets; the first include must
// be found (the probe's flags work), the second must not.
// clang-format off
#include <QString>
#include <QWidget>
// clang-format on
