#pragma once

#include <QString>

// Trimming of blanks (code 32) only: tabs and line breaks at either end are content, as in the
// texts that projects and settings store.
namespace Common_Function {

QString trimBlanks(const QString &text);
QString rightTrimBlanks(const QString &text);

} // namespace Common_Function
