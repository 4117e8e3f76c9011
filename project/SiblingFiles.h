#pragma once

#include <QString>
#include <optional>

// The files of one project share a folder and a name and differ in their ending (".ptp",
// ".ptn", "_auto.pts"). Projects made on Windows may spell the ending or the name in another
// case, so a file is found by its exact name first and then by its name ignoring case.
namespace SiblingFiles {

// The path of folder + name + ending when that file exists, else of the file in folder whose
// name matches ignoring case (the first in name order); nothing when there is neither. Only
// regular files count.
std::optional<QString> find(const QString &folder, const QString &name, const QString &ending);

// Where to write folder + name + ending: the file find() gives, so that saving replaces the file
// that was read, else the exact name.
QString pathForWriting(const QString &folder, const QString &name, const QString &ending);

// When find() finds nothing: the path of what stands there instead under that name, a folder or
// another kind of file (a pipe, a socket, a device), found as find() would find a file.
std::optional<QString> findNonRegular(const QString &folder, const QString &name, const QString &ending);

// What is wrong with path for a project's file, to follow its name in a message: "is a folder"
// or "is not a regular file" (reading a pipe would wait for a writer for good, writing one
// would replace it); empty for a regular file or nothing at all. Symbolic links are followed.
// Nothing is opened.
QString whatIsWrong(const QString &path);

// The sentence that tells why path, found by findNonRegular(), is not read: kind names the file
// ("project file", "notes file"), the path is quoted in a bounded piece.
QString notReadText(const QString &kind, const QString &path);

} // namespace SiblingFiles
