#include "platform/AtomicFileWrite.h"

#include "platform/AbandonedFileLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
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

const QLatin1String temporaryMark(".tessaline-");

// Removes the temporary of a writer that is gone: a writer holds the lock on its temporary until
// it has renamed it, and the system drops the lock of a writer that was killed.
void removeIfStale(const QString &path)
{
    const int fd = AbandonedFileLock::lock(path, O_RDONLY);
    if (fd < 0)
        return;
    ::unlink(QFile::encodeName(path).constData());
    ::close(fd);
}

void removeStaleTemporaries(const QString &folder)
{
    const QDir dir(folder);
    const QStringList candidates = dir.entryList({ QStringLiteral(".*.tessaline-*.tmp") },
        QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &candidate : candidates) {
        if (isTemporaryName(candidate))
            removeIfStale(dir.filePath(candidate));
    }
}

// Creates a fresh file beside finalFile and locks it. Created with 0666 so that the umask applies
// as it does to any new file of the process; the name is random and the creation exclusive. A
// temporary removed between its creation and its lock (taken for a stale one) is made again.
int createTemporary(const QString &finalFile, QByteArray &tempPath)
{
    const QFileInfo info(finalFile);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath
            = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() + temporaryMark
                + QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".tmp"));
        const int fd = ::open(tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return fd;
        struct stat created
        {
        };
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &created) == 0 && created.st_nlink > 0)
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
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

// The temporary goes beside target and is renamed to target itself: a link of that name would
// be replaced, never followed.
QString replaceAt(const QByteArray &target, QByteArrayView bytes, std::optional<mode_t> mode)
{
    removeStaleTemporaries(QFileInfo(QFile::decodeName(target)).absolutePath());
    QByteArray tempPath;
    const int fd = createTemporary(QFile::decodeName(target), tempPath);
    if (fd < 0)
        return errnoText();
    QString reason;
    if (!writeAll(fd, bytes) || (mode && ::fchmod(fd, *mode) != 0) || ::fsync(fd) != 0)
        reason = errnoText();
    // Closed only after the rename: the lock tells others that the temporary is in use.
    if (reason.isEmpty() && ::rename(tempPath.constData(), target.constData()) != 0)
        reason = errnoText();
    if (!reason.isEmpty())
        ::unlink(tempPath.constData());
    // The bytes are on the disk already (fsync); closing can add no failure of its own.
    ::close(fd);
    if (!reason.isEmpty())
        return reason;
    syncFolderOf(target);
    return QString();
}

} // namespace

bool isTemporaryName(const QString &fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.tessaline-[0-9a-z]+\\.tmp$"));
    return pattern.match(fileName).hasMatch();
}

QString fileWritten(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString target = info.canonicalFilePath();
    return target.isEmpty() ? info.symLinkTarget() : target;
}

QString replaceFile(const QString &path, QByteArrayView bytes, std::optional<mode_t> mode)
{
    const QByteArray target = QFile::encodeName(fileWritten(path));
    struct stat existing
    {
    };
    if (!mode && ::stat(target.constData(), &existing) == 0)
        mode = existing.st_mode & 07777;
    return replaceAt(target, bytes, mode);
}

QString replaceName(const QString &path, QByteArrayView bytes, mode_t mode)
{
    return replaceAt(QFile::encodeName(path), bytes, mode);
}

} // namespace AtomicFileWrite
