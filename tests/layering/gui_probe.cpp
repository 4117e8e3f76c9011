// Compiled with the include paths of a folder that must not reach Qt GUI; the first include must
// be found (the probe's flags work), the second must not.
// clang-format off
#include <QString>
#include <QGuiApplication>
// clang-format on
