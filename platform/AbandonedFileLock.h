#pragma once

#include <QString>

// A lock file or temporary whose holder is gone: the holder kept it locked (flock) while it lived,
// and the system drops the lock of a process that ended in any way.
namespace AbandonedFileLock {

// Opens the regular file of this user at path, never through a link, with accessMode (O_RDONLY,
// O_RDWR) and locks it without waiting. The locked descriptor, or -1 when the file is missing, is
// no regular file of this user, is still held, or was replaced by another file meanwhile.
int lock(const QString &path, int accessMode);

} // namespace AbandonedFileLock
