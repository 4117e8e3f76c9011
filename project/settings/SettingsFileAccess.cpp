/*
 * Reads a file together with a stamp of its identity, and locks a folder through flock(). read()
 * opens the path first and judges the open descriptor, handing it on only when the whole content
 * was read. stampOf() builds the same kind of stamp from the path, so a caller can compare the two
 * and read again after a change. FolderLock works apart from the reading: its constructor polls
 * for the lock and leaves the outcome in error().
 */
#include "project/settings/SettingsFileAccess.h"

#include <QFile>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace SettingsFileAccess {
namespace {

constexpr auto lockWaitLimit = std::chrono::seconds(5);
constexpr auto lockRetryInterval = std::chrono::milliseconds(10);

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool sameTime(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool isLink(const QString &path)
{
    // lstat() looks at the link itself, where stat() would follow it and fail on one that leads
    // nowhere.
    struct stat info
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

Stamp stampFrom(const struct stat &info)
{
    return Stamp { true, info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim };
}

bool readAll(int fd, QByteArray &bytes)
{
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(fd, chunk, sizeof chunk);
        // A signal interrupted the call before any byte arrived, so the read is simply repeated.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        if (count == 0)
            return true;
        bytes.append(chunk, count);
    }
}

} // namespace

bool Stamp::operator==(const Stamp &other) const
{
    // The change time also tells an edit that kept the size and had its modification time set
    // back.
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size
        && sameTime(modified, other.modified) && sameTime(changed, other.changed);
}

Stamp stampOf(const QString &path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return Stamp {};
    return stampFrom(info);
}

Content read(const QString &path)
{
    Content content;
    // Not blocking on open: a pipe without a writer would hold the program here for good.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // open() gives ENOENT for a missing path and for a link to nothing alike, so the link is
        // checked separately; a plain missing path, like ENOTDIR, keeps the default status.
        if (error == ENOENT && isLink(path)) {
            content.status = Content::Status::danglingLink;
            content.reason = QStringLiteral("a link to a file that does not exist");
        } else if (error != ENOENT && error != ENOTDIR) {
            content.status = error == EISDIR ? Content::Status::folder : Content::Status::failed;
            content.reason = errnoText(error);
        }
        return content;
    }
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0) {
        content.status = Content::Status::failed;
        content.reason = errnoText(errno);
    } else if (S_ISDIR(info.st_mode)) {
        content.status = Content::Status::folder;
        content.reason = errnoText(EISDIR);
    } else if (!S_ISREG(info.st_mode)) {
        content.status = Content::Status::notRegular;
        content.reason = QStringLiteral("not a regular file");
    } else if (!readAll(fd, content.bytes)) {
        content.status = Content::Status::failed;
        content.reason = errnoText(errno);
    } else {
        content.status = Content::Status::read;
        // This was taken before the bytes were read, so an edit during the read shows as a change
        // at the next comparison.
        content.stamp = stampFrom(info);
        content.fd = fd;
        return content;
    }
    ::close(fd);
    // Drops the part gathered before a read error; stamp and fd still have their defaults here.
    content.bytes.clear();
    return content;
}

FolderLock::FolderLock(const QString &folder)
{
    m_fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0) {
        m_error = errnoText(errno);
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + lockWaitLimit;
    // A blocking flock() has no time limit, hence the repeated tries; a busy or interrupted one is
    // repeated until the deadline, while another error ends the wait at once.
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
            m_error = errno == EWOULDBLOCK ? QStringLiteral("another program keeps the folder locked")
                                           : errnoText(errno);
            ::close(m_fd);
            // Keeps the destructor from closing the descriptor a second time.
            m_fd = -1;
            return;
        }
        std::this_thread::sleep_for(lockRetryInterval);
    }
}

FolderLock::~FolderLock()
{
    // Closing the descriptor also releases the lock.
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace SettingsFileAccess
