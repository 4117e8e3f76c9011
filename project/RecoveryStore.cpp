#include "project/RecoveryStore.h"

#include "platform/AbandonedFileLock.h"
#include "platform/AtomicFileWrite.h"
#include "platform/posix/PipeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

QByteArray aboutText(const RecoveryStore::About &about)
{
    return (
        QStringLiteral("folder=%1\nname=%2\nwritten=%3\n")
            .arg(about.projectFolder, about.projectName, about.written.toUTC().toString(Qt::ISODateWithMs)))
        .toUtf8();
}

// The side record as far as it can be read; the time falls back to the project file's.
RecoveryStore::About readAbout(const QString &folder)
{
    RecoveryStore::About about;
    QFile file(folder + aboutName);
    if (file.open(QIODevice::ReadOnly)) {
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            const QString value = line.section(QLatin1Char('='), 1);
            if (line.startsWith(QLatin1String("folder=")))
                about.projectFolder = value;
            else if (line.startsWith(QLatin1String("name=")))
                about.projectName = value;
            else if (line.startsWith(QLatin1String("written=")))
                about.written = QDateTime::fromString(value, Qt::ISODateWithMs);
        }
    }
    if (!about.written.isValid())
        about.written = QFileInfo(projectFile(folder)).lastModified();
    return about;
}

QString removeFile(const QString &path)
{
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT ? QString() : errnoText();
}

// Every file of a copy, the lock last, then its folder. The recovery folder is private, so all
// that lies in a copy's folder is the program's own.
void removeCopyFolder(const QString &folder)
{
    const QDir dir(folder);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &file : files) {
        if (file != lockName)
            removeFile(dir.filePath(file));
    }
    removeFile(dir.filePath(lockName));
    ::rmdir(QFile::encodeName(folder).constData());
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

RecoveryStore::LeftCopy::LeftCopy(QString folder, About about, int lock)
    : m_folder(std::move(folder))
    , m_about(std::move(about))
    , m_lock(lock)
{
}

RecoveryStore::LeftCopy::LeftCopy(LeftCopy &&other) noexcept
    : m_folder(std::move(other.m_folder))
    , m_about(std::move(other.m_about))
    , m_lock(std::exchange(other.m_lock, -1))
{
}

RecoveryStore::LeftCopy &RecoveryStore::LeftCopy::operator=(LeftCopy &&other) noexcept
{
    if (this != &other) {
        closeLock(m_lock);
        m_folder = std::move(other.m_folder);
        m_about = std::move(other.m_about);
        m_lock = std::exchange(other.m_lock, -1);
    }
    return *this;
}

RecoveryStore::LeftCopy::~LeftCopy()
{
    closeLock(m_lock);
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
                                     : AtomicFileWrite::replaceFile(notesFile(m_folder), notes, privateFile);
    if (reason.isEmpty())
        reason = AtomicFileWrite::replaceFile(projectFile(m_folder), project, privateFile);
    if (reason.isEmpty())
        reason = AtomicFileWrite::replaceFile(m_folder + aboutName, aboutText(about), privateFile);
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
    if (!recoveryFolderPrivate())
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
        if (!QFileInfo(projectFile(folder)).isFile()) {
            removeCopyFolder(folder);
            closeLock(lock);
            continue;
        }
        copies.push_back(LeftCopy(folder, readAbout(folder), lock));
    }
    std::sort(copies.begin(), copies.end(),
        [](const LeftCopy &a, const LeftCopy &b) { return a.about().written < b.about().written; });
    return copies;
}

void RecoveryStore::discard(LeftCopy copy)
{
    removeCopyFolder(copy.m_folder);
}

void RecoveryStore::adopt(LeftCopy copy)
{
    remove();
    m_folder = std::move(copy.m_folder);
    m_lock = std::exchange(copy.m_lock, -1);
}
