#include "corvalib/pipe/pipe_socket.h"

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace corvalib {
namespace {

// How long one wait for room in the socket lasts before the writer asks whether to give up.
constexpr int writeWaitStepMs = 20;

bool wouldBlock(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK;
}

} // namespace

int connectPipe(const std::string &path)
{
    sockaddr_un address {};
    if (path.size() >= sizeof address.sun_path)
        return -1;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    // Non-blocking, so a server whose backlog is full fails the open at once, like a busy pipe,
    // instead of stalling the caller.
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        closePipe(fd);
    return fd;
}

void closePipe(int &fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

int64_t pipeBytesWaiting(int fd)
{
    uint8_t first = 0;
    const ssize_t peeked = recv(fd, &first, 1, MSG_PEEK | MSG_DONTWAIT);
    if (peeked == 0)
        return -1;
    if (peeked < 0)
        return wouldBlock(errno) || errno == EINTR ? 0 : -1;
    int waiting = 0;
    if (ioctl(fd, FIONREAD, &waiting) != 0)
        return -1;
    return waiting > 0 ? waiting : 1;
}

int64_t readPipe(int fd, uint8_t *buffer, std::size_t count)
{
    const ssize_t n = recv(fd, buffer, count, MSG_DONTWAIT);
    if (n < 0 && (wouldBlock(errno) || errno == EINTR))
        return 0;
    return n;
}

bool writePipe(int fd, const uint8_t *data, std::size_t count, const std::function<bool()> &giveUp)
{
    while (count > 0) {
        const ssize_t n = send(fd, data, count, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            data += n;
            count -= static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && !wouldBlock(errno))
            return false;
        if (giveUp())
            return false;
        pollfd room { fd, POLLOUT, 0 };
        poll(&room, 1, writeWaitStepMs);
    }
    return true;
}

} // namespace corvalib
