/*
 * Splits path texts at their last separator of either kind and supplies the program's folder and
 * the current folder in one uniform form.
 */
#include "sequence/PathHelpers.h"

#include "sequence/BlankTrim.h"

#include <QCoreApplication>
#include <QDir>

namespace Common_Function {
namespace {

// Yields -1 when there is no separator; the callers add 1, so mid(0) gives the whole text and
// left(0) gives none.
qsizetype lastSeparatorIndex(const QString &path)
{
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

QString withOneTrailingSlash(QString folder)
{
    // A root "/" is stripped to nothing and gets its slash back below.
    while (!folder.isEmpty() && isPathSeparator(folder.back()))
        folder.chop(1);
    return folder + QLatin1Char('/');
}

} // namespace

bool isPathSeparator(QChar character)
{
    return character == QLatin1Char('/') || character == QLatin1Char('\\');
}

QString appPathWithSlash()
{
    return withOneTrailingSlash(QCoreApplication::applicationDirPath());
}

QString curDirWithSlash()
{
    return withOneTrailingSlash(QDir::currentPath());
}

QString fileNameOfPath(const QString &path)
{
    return path.mid(lastSeparatorIndex(path) + 1);
}

QString directoryOfPath(const QString &path)
{
    return trimBlanks(path.left(lastSeparatorIndex(path) + 1));
}

QString removeThreeLetterExtension(const QString &path)
{
    const QString trimmed = trimBlanks(path);
    // "a.txt" has 5 characters and its dot at index 1, so "a" remains.
    if (trimmed.size() < 5 || trimmed.lastIndexOf(QLatin1Char('.')) != trimmed.size() - 4)
        return trimmed;
    return trimmed.left(trimmed.size() - 4);
}

} // namespace Common_Function
