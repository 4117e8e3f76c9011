#pragma once

#include <QString>
#include <cstdint>

// Why a file operation failed, as the program's messages show it: "Error 61: Disk full". The
// numbers are the program's own (52 bad file name, 53 file not found, 57 device I/O error, 61
// disk full, 67 too many files, 70 permission denied, 75 path or file access error, 76 path not
// found) so that texts keyed on them stay the same on every machine; number 0 means no error.
struct OutputFileError
{
    static constexpr int32_t badFileName = 52;
    static constexpr int32_t fileNotFound = 53;
    static constexpr int32_t deviceError = 57;

    int32_t number = 0;
    QString description;

    bool failed() const { return number != 0; }

    // The error of a failed system call (errno); opening and writing share the table, so a
    // missing folder on open and a missing file on write both read "Path not found".
    static OutputFileError fromErrno(int error);

    // The error of a failed open of path: as fromErrno, except that a path naming a symbolic
    // link (refused by O_NOFOLLOW) says so.
    static OutputFileError ofOpen(int error, const QString &path);
};
