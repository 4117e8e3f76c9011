#pragma once

#include <QString>

// Path texts. Paths here use "/", but projects made elsewhere carry "\" paths, so every helper
// splits on both. Folders returned by the program end in exactly one "/".
namespace Common_Function {

// True for "/" and "\".
bool isPathSeparator(QChar character);

// The program's folder, ending in exactly one "/".
QString appPathWithSlash();

// The current directory, ending in exactly one "/".
QString curDirWithSlash();

// The text after the last separator; the whole text when there is none; "" when the path is
// empty or ends in a separator.
QString fileNameOfPath(const QString &path);

// The text up to and including the last separator, trimmed of blanks; "" when there is none.
QString directoryOfPath(const QString &path);

// The trimmed path without a final "." and the three characters after it. Unchanged (trimmed)
// when the trimmed path is shorter than 5 characters or its last "." is not the fourth
// character from the end.
QString removeThreeLetterExtension(const QString &path);

} // namespace Common_Function
