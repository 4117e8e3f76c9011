#include "project/RecoveryStore.h"

#include "platform/AbandonedFileLock.h"
#include "platform/AtomicFileWrite.h"
#include "platform/posix/FolderRemoval.h"
#include "platform/posix/PipeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimeZone>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

const QString RecoveryStore::projectFileName = QStringLiteral("project");

namespace {

const QString lockName = QStringLiteral("lock");
const QString aboutName = QStringLiteral("about");
constexpr mode_t privateFile = 0600;

QString projectFile(const QString &folder)
{
    return folder + RecoveryStore::projectFileName + QStringLiteral(".ptp");
}

QString notesFile(const QString &folder)
{
    return folder + RecoveryStore::projectFileName + QStringLiteral(".ptn");
}

QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString stateHome()
{
    const QByteArray given = qgetenv("XDG_STATE_HOME");
    if (given.startsWith('/'))
        return QFile::decodeName(given);
    return QDir::homePath() + QStringLiteral("/.local/state");
}

QString isoTime(const QDateTime &time)
{
    return time.isValid() ? time.toUTC().toString(Qt::ISODateWithMs) : QString();
}

QByteArray aboutText(const RecoveryStore::About &about)
{
    return QStringLiteral("folder=%1\nname=%2\nchanged=%3\nprogram=%4\nstarted=%5\n")
        .arg(about.projectFolder, about.projectName, isoTime(about.changed))
        .arg(about.programId)
        .arg(isoTime(about.programStarted))
        .toUtf8();
}

// The regular file at path, never through a link and at most limit bytes of it; whole tells
// whether that was all. Nothing when it is missing, a link or no regular file.
std::optional<QByteArray> readRegularFile(const QString &path, qsizetype limit, bool &whole)
{
    // Not blocking: a pipe put in the file's place must not hold the start-up.
    const int fd
        = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray bytes(limit + 1, Qt::Uninitialized);
    qsizetype read = 0;
    while (read < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + read, size_t(bytes.size() - read));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        read += n;
    }
    ::close(fd);
    whole = read <= limit;
    bytes.truncate(std::min(read, limit));
    return bytes;
}

std::optional<struct stat> linkStatus(const QString &path)
{
    struct stat info
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return info;
}

QDateTime modified(const struct stat &info)
{
    return QDateTime::fromMSecsSinceEpoch(
        qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000, QTimeZone::utc());
}

// The side record as far as it can be read; the time falls back to the project file's.
RecoveryStore::About readAbout(const QString &folder)
{
    RecoveryStore::About about;
    const std::optional<QByteArray> record
        = readRegularFile(folder + aboutName, RecoveryStore::aboutLimit, about.readWhole);
    for (const QString &line : QString::fromUtf8(record.value_or(QByteArray())).split(QLatin1Char('\n'))) {
        const QString key = line.section(QLatin1Char('='), 0, 0);
        const QString value = line.section(QLatin1Char('='), 1);
        if (key == QLatin1String("folder"))
            about.projectFolder = value;
        else if (key == QLatin1String("name"))
            about.projectName = value;
        // "written" is what copies of earlier versions call the time.
        else if (key == QLatin1String("changed")
            || (key == QLatin1String("written") && !about.changed.isValid()))
            about.changed = QDateTime::fromString(value, Qt::ISODateWithMs);
        else if (key == QLatin1String("program"))
            about.programId = value.toLongLong();
        else if (key == QLatin1String("started"))
            about.programStarted = QDateTime::fromString(value, Qt::ISODateWithMs);
    }
    if (!about.changed.isValid()) {
        if (const std::optional<struct stat> project = linkStatus(projectFile(folder)))
            about.changed = modified(*project);
    }
    return about;
}

// The first entry of a copy's folder that is anything but a regular file. The program puts only
// regular files there; the reader finds a notes file by its name in any case, so a link of any
// name could be read.
QString foreignFileIn(const QString &folder)
{
    const QDir dir(folder);
    for (const QString &name :
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        const std::optional<struct stat> info = linkStatus(dir.filePath(name));
        if (info && !S_ISREG(info->st_mode))
            return name;
    }
    return QString();
}

QString removeFile(const QString &path)
{
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT ? QString() : errnoText();
}

// All a copy's folder holds, then the folder. Only the program puts files there, but whatever
// else is found (a subfolder, a link to a folder elsewhere) goes too, never followed. The files
// that make a copy go last, and only when all else went: a copy that cannot be removed whole stays
// one, to be offered again, instead of a remnant that no start would ever mention.
bool removeCopyFolder(const QString &folder)
{
    const QByteArray encoded = QFile::encodeName(folder);
    const int fd = ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    const QByteArray project = QFile::encodeName(RecoveryStore::projectFileName + QStringLiteral(".ptp"));
    const QByteArray about = QFile::encodeName(aboutName);
    const QByteArray lock = QFile::encodeName(lockName);
    bool removed
        = FolderRemoval::removeContents(fd, { project.constData(), about.constData(), lock.constData() });
    for (const QByteArray &name : { project, about, lock })
        removed = removed && FolderRemoval::removeEntry(fd, name.constData());
    ::close(fd);
    return removed && ::rmdir(encoded.constData()) == 0;
}

void closeLock(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Takes the lock of a copy's folder when no program holds it: the lock file of this user, still
// the one in the folder (a program that discards a copy removes it while holding it). -1 when the
// copy belongs to a running program or is no copy.
int lockLeftCopy(const QString &folder)
{
    return AbandonedFileLock::lock(folder + lockName, O_RDWR);
}

} // namespace

RecoveryStore::LeftCopy::LeftCopy(QString folder, About about, QString foreignFile, int lock)
    : m_folder(std::move(folder))
    , m_about(std::move(about))
    , m_foreignFile(std::move(foreignFile))
    , m_lock(lock)
{
}

RecoveryStore::LeftCopy::LeftCopy(LeftCopy &&other) noexcept
    : m_folder(std::move(other.m_folder))
    , m_about(std::move(other.m_about))
    , m_foreignFile(std::move(other.m_foreignFile))
    , m_lock(std::exchange(other.m_lock, -1))
{
}

RecoveryStore::LeftCopy &RecoveryStore::LeftCopy::operator=(LeftCopy &&other) noexcept
{
    if (this != &other) {
        closeLock(m_lock);
        m_folder = std::move(other.m_folder);
        m_about = std::move(other.m_about);
        m_foreignFile = std::move(other.m_foreignFile);
        m_lock = std::exchange(other.m_lock, -1);
    }
    return *this;
}

RecoveryStore::LeftCopy::~LeftCopy()
{
    closeLock(m_lock);
}

bool RecoveryStore::About::namesProjectFile() const
{
    const QByteArray folder = QFile::encodeName(projectFolder);
    const QByteArray file = QFile::encodeName(projectName + QStringLiteral(".ptp"));
    return readWhole && folder.startsWith('/') && folder.endsWith('/') && folder.size() < PATH_MAX
        && !folder.contains('\0') && !projectName.isEmpty() && file.size() <= NAME_MAX && !file.contains('/')
        && !file.contains('\0');
}

RecoveryStore::~RecoveryStore()
{
    closeLock(m_lock);
}

QString RecoveryStore::recoveryFolder()
{
    return stateHome() + QStringLiteral("/tessaline/recovery");
}

bool RecoveryStore::recoveryFolderPrivate()
{
    const QString home = stateHome();
    // The state folder itself is the user's as any folder of the home is; it is made as private
    // as the base directory rules ask, but not checked.
    QDir().mkpath(QFileInfo(home).absolutePath());
    ::mkdir(QFile::encodeName(home).constData(), 0700);
    const std::string base = QFile::encodeName(home + QStringLiteral("/tessaline")).toStdString();
    return PipeFolder::makeOrCheckPrivateFolder(base)
        && PipeFolder::makeOrCheckPrivateFolder(base + "/recovery");
}

QString RecoveryStore::makeCopyFolder()
{
    if (!recoveryFolderPrivate()) {
        return QStringLiteral("%1 is not a folder of this user closed to others.")
            .arg(QDir::toNativeSeparators(recoveryFolder()));
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString folder = recoveryFolder()
            + QStringLiteral("/%1-%2/").arg(::getpid()).arg(QRandomGenerator::global()->generate(), 0, 36);
        const QByteArray encoded = QFile::encodeName(folder);
        if (::mkdir(encoded.constData(), 0700) != 0) {
            if (errno == EEXIST)
                continue;
            return errnoText();
        }
        const int fd = ::open(QFile::encodeName(folder + lockName).constData(),
            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, privateFile);
        if (fd >= 0 && ::flock(fd, LOCK_EX) == 0) {
            m_folder = folder;
            m_lock = fd;
            return QString();
        }
        const QString reason = errnoText();
        if (fd >= 0)
            ::close(fd);
        removeCopyFolder(folder);
        return reason;
    }
    errno = EEXIST;
    return errnoText();
}

QString RecoveryStore::write(const QByteArray &project, const QByteArray &notes, const About &about)
{
    if (m_folder.isEmpty()) {
        if (const QString reason = makeCopyFolder(); !reason.isEmpty())
            return reason;
    }
    QString reason = notes.isEmpty() ? removeFile(notesFile(m_folder))
                                     : AtomicFileWrite::replaceName(notesFile(m_folder), notes, privateFile);
    if (reason.isEmpty())
        reason = AtomicFileWrite::replaceName(projectFile(m_folder), project, privateFile);
    if (reason.isEmpty())
        reason = AtomicFileWrite::replaceName(m_folder + aboutName, aboutText(about), privateFile);
    return reason;
}

void RecoveryStore::remove()
{
    if (m_folder.isEmpty())
        return;
    removeCopyFolder(m_folder);
    closeLock(m_lock);
    m_folder.clear();
}

std::vector<RecoveryStore::LeftCopy> RecoveryStore::leftCopies()
{
    std::vector<LeftCopy> copies;
    // Looked at, not made: a program that never copies a project leaves no folder behind.
    if (!linkStatus(recoveryFolder()) || !recoveryFolderPrivate())
        return copies;
    static const QRegularExpression copyName(QStringLiteral("^[0-9]+-[0-9a-z]+$"));
    const QDir dir(recoveryFolder());
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        if (!copyName.match(name).hasMatch())
            continue;
        const QString folder = dir.filePath(name) + QLatin1Char('/');
        int lock = lockLeftCopy(folder);
        if (lock < 0)
            continue;
        if (!linkStatus(projectFile(folder))) {
            removeCopyFolder(folder);
            closeLock(lock);
            continue;
        }
        copies.push_back(LeftCopy(folder, readAbout(folder), foreignFileIn(folder), lock));
    }
    std::sort(copies.begin(), copies.end(),
        [](const LeftCopy &a, const LeftCopy &b) { return a.about().changed < b.about().changed; });
    return copies;
}

bool RecoveryStore::discard(LeftCopy copy)
{
    return removeCopyFolder(copy.m_folder);
}

void RecoveryStore::adopt(LeftCopy copy)
{
    remove();
    m_folder = std::move(copy.m_folder);
    m_lock = std::exchange(copy.m_lock, -1);
}
