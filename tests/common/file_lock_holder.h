#pragma once

#include <QFile>
#include <QString>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tess::test {

// A process of its own that holds the lock (flock) of a file, as a program does with a file it is
// writing or a copy it keeps; it waits until it is killed. The file is made (0600) when missing.
class FileLockHolder
{
public:
    explicit FileLockHolder(const QString &path)
    {
        const QByteArray name = QFile::encodeName(path);
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            const char locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
            (void)::write(ready[1], &locked, 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char locked = 'n';
        m_locked = m_pid > 0 && ::read(ready[0], &locked, 1) == 1 && locked == 'y';
        ::close(ready[0]);
    }
    ~FileLockHolder() { kill(); }
    FileLockHolder(const FileLockHolder &) = delete;
    FileLockHolder &operator=(const FileLockHolder &) = delete;

    bool locked() const { return m_locked; }

    // kill -9: the file stays, its lock goes with the process.
    void kill()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    bool m_locked = false;
};

} // namespace tess::test
