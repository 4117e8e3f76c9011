/*
 * Turns errno values into the program's own error numbers and texts. fromErrno holds the table, in
 * which several causes share one entry (EROFS and EPERM both give 70); ofOpen singles out one
 * cause and leaves the rest to it.
 */
#include "display/OutputFileError.h"

#include <QtGlobal>
#include <cerrno>

OutputFileError OutputFileError::fromErrno(int error)
{
    switch (error) {
    case 0:
        return {};
    case EINVAL:
    case ENAMETOOLONG:
    case EILSEQ:
        return { badFileName, QStringLiteral("Bad file name or number") };
    case ENOENT:
    case ENOTDIR:
        return { 76, QStringLiteral("Path not found") };
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return { 61, QStringLiteral("Disk full") };
    case EMFILE:
    case ENFILE:
        return { 67, QStringLiteral("Too many files") };
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return { 70, QStringLiteral("Permission denied") };
    case EISDIR:
    case ENXIO:
        return { 75, QStringLiteral("Path/File access error") };
    // An errno not listed keeps the system's own text under number 57.
    default:
        return { deviceError, qt_error_string(error) };
    }
}

OutputFileError OutputFileError::ofOpen(int error, const QString &path)
{
    // Tested first, since fromErrno would report ELOOP as 57.
    if (error == ELOOP)
        return { 75,
            QStringLiteral("%1 is a symbolic link. Log files are not written through links.").arg(path) };
    return fromErrno(error);
}
