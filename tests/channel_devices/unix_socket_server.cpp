/*
 * Runs a Unix-domain stream server that tests use as the other end of a pipe channel. The
 * constructor binds and listens, and accept must take a client before bytes can be exchanged. Both
 * descriptors are -1 while not open, which lets stop run twice, once by hand and once from the
 * destructor.
 */
#include "tests/channel_devices/unix_socket_server.h"

#include "tests/common/test_environment.h"

#include <cstring>
#include <filesystem>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tess::test {

using Clock = std::chrono::steady_clock;

UnixSocketServer::UnixSocketServer(const std::string &socketPath)
    : path(socketPath)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // A path as long as the field is refused too, because the terminating zero copied below must
    // also fit.
    if (path.size() >= sizeof address.sun_path)
        throw std::runtime_error("socket path too long");
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // bind fails if the path already exists, so a socket file left at this path stops the server
    // from starting.
    if (listener < 0 || bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || listen(listener, 4) != 0)
        throw std::runtime_error("cannot listen at " + path);
}

UnixSocketServer::~UnixSocketServer()
{
    stop();
}

std::string UnixSocketServer::pipePath(const std::string &name)
{
    return runtimeDir() + "/tessaline/pipe/" + name;
}

bool UnixSocketServer::accept(std::chrono::milliseconds limit)
{
    pollfd entry { listener, POLLIN, 0 };
    if (poll(&entry, 1, static_cast<int>(limit.count())) <= 0)
        return false;
    // The previous client is dropped only when a new one is waiting; after a timeout it stays
    // connected.
    if (client >= 0)
        ::close(client);
    client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    return client >= 0;
}

bool UnixSocketServer::hasWaitingClient() const
{
    pollfd entry { listener, POLLIN, 0 };
    return listener >= 0 && poll(&entry, 1, 0) > 0;
}

void UnixSocketServer::send(const std::string &bytes)
{
    // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that would
    // end the test program. A partly sent text throws as well.
    if (::send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("the pipe client took no bytes");
}

std::string UnixSocketServer::receive(std::size_t count, std::chrono::milliseconds limit)
{
    std::string got;
    const auto deadline = Clock::now() + limit;
    char buffer[4096];
    while (got.size() < count && Clock::now() < deadline) {
        pollfd entry { client, POLLIN, 0 };
        if (poll(&entry, 1, 20) <= 0)
            continue;
        const ssize_t n = ::recv(client, buffer, std::min(sizeof buffer, count - got.size()), 0);
        // 0 means the client closed its end, a negative value an error; both return what came so
        // far without waiting for the limit.
        if (n <= 0)
            break;
        got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
}

bool UnixSocketServer::clientClosed(std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    char byte = 0;
    while (Clock::now() < deadline) {
        pollfd entry { client, POLLIN, 0 };
        // MSG_PEEK leaves the byte in place for receive. Unread bytes hide the close, so they must
        // be received first.
        if (poll(&entry, 1, 20) > 0 && ::recv(client, &byte, 1, MSG_PEEK) == 0)
            return true;
    }
    return false;
}

void UnixSocketServer::stop()
{
    if (client >= 0)
        ::close(client);
    // Closing a listener does not remove its file, which would block a later bind at the same
    // path.
    if (listener >= 0) {
        ::close(listener);
        ::unlink(path.c_str());
    }
    client = listener = -1;
}

} // namespace tess::test
