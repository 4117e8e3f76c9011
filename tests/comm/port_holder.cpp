#include "tests/comm/port_holder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tess::test {

namespace {

// In the child only calls that are safe after fork() in a process with threads.
[[noreturn]] void holdInChild(const char *path, const int ready[2], const int release[2])
{
    // The parent's ends: the release pipe reads its end only when no writer is left.
    ::close(ready[0]);
    ::close(release[1]);
    const int fd = ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK);
    char answer = 'n';
    if (fd >= 0 && ioctl(fd, TIOCEXCL) == 0 && flock(fd, LOCK_EX | LOCK_NB) == 0)
        answer = 'y';
    (void)!::write(ready[1], &answer, 1);
    char ignored;
    // Returns when the parent closes its end.
    (void)!::read(release[0], &ignored, 1);
    _exit(0);
}

} // namespace

PortHolder::PortHolder(const std::string &devicePath)
{
    int ready[2];
    int release[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
        return;
    if (pipe2(release, O_CLOEXEC) != 0) {
        ::close(ready[0]);
        ::close(ready[1]);
        return;
    }
    m_child = fork();
    if (m_child == 0)
        holdInChild(devicePath.c_str(), ready, release);
    ::close(ready[1]);
    ::close(release[0]);
    m_release = release[1];
    char answer = 'n';
    if (m_child > 0 && ::read(ready[0], &answer, 1) == 1)
        m_holding = answer == 'y';
    ::close(ready[0]);
}

PortHolder::~PortHolder()
{
    if (m_release >= 0)
        ::close(m_release);
    if (m_child > 0)
        waitpid(m_child, nullptr, 0);
}

} // namespace tess::test
