#include "platform/AtomicFileWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AtomicFileWrite {

namespace {

QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool writeAll(int fd, QByteArrayView data)
{
    const char *next = data.data();
    auto left = static_cast<size_t>(data.size());
    while (left > 0) {
        const ssize_t n = ::write(fd, next, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        next += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// The file that is actually replaced: the target of a link, so that the link survives.
QString finalPath(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString target = info.canonicalFilePath();
    return target.isEmpty() ? info.symLinkTarget() : target;
}

// Creates a fresh file beside finalFile. Created with 0666 so that the umask applies as it does
// to any new file of the process; the name is random and the creation exclusive.
int createTemporary(const QString &finalFile, QByteArray &tempPath)
{
    const QFileInfo info(finalFile);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()
            + QStringLiteral(".") + QString::number(QRandomGenerator::global()->generate(), 36)
            + QStringLiteral(".tmp"));
        const int fd = ::open(tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Makes the rename itself durable; a folder that cannot be synced changes nothing of the result.
void syncFolderOf(const QByteArray &file)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(file)).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

QString replaceFile(const QString &path, QByteArrayView bytes, std::optional<mode_t> mode)
{
    const QByteArray target = QFile::encodeName(finalPath(path));
    struct stat existing
    {
    };
    if (!mode && ::stat(target.constData(), &existing) == 0)
        mode = existing.st_mode & 07777;

    QByteArray tempPath;
    const int fd = createTemporary(QFile::decodeName(target), tempPath);
    if (fd < 0)
        return errnoText();
    QString reason;
    if (!writeAll(fd, bytes) || (mode && ::fchmod(fd, *mode) != 0) || ::fsync(fd) != 0)
        reason = errnoText();
    if (::close(fd) != 0 && reason.isEmpty())
        reason = errnoText();
    if (reason.isEmpty() && ::rename(tempPath.constData(), target.constData()) != 0)
        reason = errnoText();
    if (!reason.isEmpty()) {
        ::unlink(tempPath.constData());
        return reason;
    }
    syncFolderOf(target);
    return QString();
}

} // namespace AtomicFileWrite
