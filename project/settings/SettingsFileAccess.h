#pragma once

#include <QByteArray>
#include <QString>
#include <ctime>
#include <sys/types.h>

// How the settings store reaches its file on the disk, shared by several processes: the file is
// read only when it is a regular file (a pipe would block the reader), a change by another
// process or by hand is told by the file's identity, and writers take turns through a lock on
// the file's folder.
namespace SettingsFileAccess {

// What identifies the file's content cheaply: a replacement by rename gives a new inode (the
// reader holds the old one open, so its number is not reused meanwhile), an edit in place a new
// size or time.
struct Stamp
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {};
    timespec changed {};

    bool operator==(const Stamp &other) const;
};

// The stamp of the file at path now (following a link); exists is false when nothing is there.
Stamp stampOf(const QString &path);

struct Content
{
    // danglingLink: a symbolic link to nothing, which a write would follow to make its target.
    // failed: the file is there but cannot be read (no permission, a loop of links, a disk error).
    enum class Status { missing, read, folder, notRegular, danglingLink, failed };
    Status status = Status::missing;
    QByteArray bytes;
    // Why the file was not read (every status but missing and read).
    QString reason;
    Stamp stamp;
    // The open file read, kept open by the caller while the stamp is in use; -1 when none.
    int fd = -1;
};

// Reads the file at path when it is a regular file; never waits for a writer of a pipe.
Content read(const QString &path);

// An exclusive lock of a folder, held while the object lives. Waits for another holder for a
// few seconds at most, so that a hung process cannot stop the program.
class FolderLock
{
public:
    explicit FolderLock(const QString &folder);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // Empty when the lock is held, else why not.
    const QString &error() const { return m_error; }

private:
    int m_fd = -1;
    QString m_error;
};

} // namespace SettingsFileAccess
