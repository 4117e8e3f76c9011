/*
 * Index scans strip the ends: trimBlanks cuts the left and leaves the right to rightTrimBlanks,
 * and an all-blank text comes out empty.
 */
#include "sequence/BlankTrim.h"

namespace Common_Function {

QString trimBlanks(const QString &text)
{
    qsizetype begin = 0;
    while (begin < text.size() && text[begin] == QLatin1Char(' '))
        ++begin;
    return rightTrimBlanks(text.mid(begin));
}

QString rightTrimBlanks(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.left(end);
}

} // namespace Common_Function
