#include "platform/AbandonedFileLock.h"

#include <QFile>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AbandonedFileLock {

int lock(const QString &path, int accessMode)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), accessMode | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat opened
    {
    };
    struct stat named
    {
    };
    // Still the file of that name once locked: a holder removes it while it holds the lock.
    const bool abandoned = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)
        && opened.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0
        && ::lstat(name.constData(), &named) == 0 && named.st_dev == opened.st_dev
        && named.st_ino == opened.st_ino;
    if (abandoned)
        return fd;
    ::close(fd);
    return -1;
}

} // namespace AbandonedFileLock
