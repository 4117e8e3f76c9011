/*
 * Plays the server end of a Unix stream socket for a test, with one client at a time. Construction
 * makes the folders, binds and listens; accept must then succeed before bytes can be exchanged. A
 * descriptor of -1 stands for no listener or no client, which lets the closing functions run
 * repeatedly.
 */
#include "tests/common/pipe_server.h"

#include "tests/common/test_environment.h"
#include "tests/common/waiting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tess::test {
namespace {

void closeFd(int &fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

// Also true on hang-up or error, so that the recv that follows gets to report the end.
bool readable(int fd, int milliseconds)
{
    pollfd entry { fd, POLLIN, 0 };
    return poll(&entry, 1, milliseconds) > 0;
}

} // namespace

PipeServer::PipeServer(const std::string &name)
    : PipeServer(AtPath {}, pipeFolder() + "/" + name)
{
}

PipeServer PipeServer::atPath(const std::string &path)
{
    return PipeServer(AtPath {}, path);
}

PipeServer::PipeServer(AtPath, const std::string &socketPath)
    : path(socketPath)
{
    // Made as a careful peer makes them: closed to others, or the client refuses the folder.
    std::filesystem::path folder;
    // Makes each level in turn: for /a/b/c.sock that is /, /a and /a/b. Failure is ignored because
    // folders usually exist already, and those keep their mode.
    for (const std::filesystem::path &part : std::filesystem::path(path).parent_path()) {
        folder /= part;
        mkdir(folder.c_str(), 0700);
    }
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // An equal length is refused too, as the zeroed address must keep one byte for the terminating
    // null.
    if (path.size() >= sizeof address.sun_path)
        throw std::runtime_error("socket path too long: " + path);
    std::memcpy(address.sun_path, path.data(), path.size());
    listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || listen(listener, 4) != 0)
        throw std::runtime_error("cannot listen at " + path);
}

PipeServer::PipeServer(PipeServer &&other) noexcept
    : path(std::move(other.path))
    , listener(other.listener)
    , client(other.client)
{
    // Without this the moved-from object's destructor would close both descriptors and unlink the
    // socket file.
    other.listener = other.client = -1;
    other.path.clear();
}

PipeServer::~PipeServer()
{
    dropClient();
    stopListening();
}

std::string PipeServer::pipeFolder()
{
    return runtimeDir() + "/tessaline/pipe";
}

// A previous client is dropped only once a new one is waiting; after a timeout it stays connected.
bool PipeServer::accept()
{
    if (!readable(listener, static_cast<int>(generousLimit.count())))
        return false;
    dropClient();
    client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    return client >= 0;
}

bool PipeServer::hasWaitingClient() const
{
    return listener >= 0 && readable(listener, 0);
}

void PipeServer::send(const std::string &bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // May take only part of the bytes, hence the loop. MSG_NOSIGNAL makes a vanished client
        // fail the assertion instead of ending the process with SIGPIPE.
        const ssize_t n = ::send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        ASSERT_GT(n, 0) << "the client is gone";
        sent += static_cast<std::size_t>(n);
    }
}

// Takes no more than count bytes, so later ones remain for the next call. The result is shorter
// when the client closes or the wait runs out.
std::string PipeServer::receive(std::size_t count)
{
    std::string bytes;
    char chunk[65536];
    waitUntil([&] {
        while (bytes.size() < count && readable(client, 0)) {
            const ssize_t n = recv(client, chunk, std::min(sizeof chunk, count - bytes.size()), 0);
            if (n <= 0)
                return true;
            bytes.append(chunk, static_cast<std::size_t>(n));
        }
        return bytes.size() >= count;
    });
    return bytes;
}

std::size_t PipeServer::unread() const
{
    int waiting = 0;
    ioctl(client, FIONREAD, &waiting);
    return static_cast<std::size_t>(waiting);
}

// Discards whatever the client still sent, because the end of the stream, a recv of 0, shows only
// behind it. An error such as nothing to read yet keeps the wait going.
bool PipeServer::clientClosed()
{
    char chunk[65536];
    return waitUntil([&] {
        ssize_t n = 0;
        while ((n = recv(client, chunk, sizeof chunk, MSG_DONTWAIT)) > 0) { }
        return n == 0;
    });
}

void PipeServer::dropClient()
{
    closeFd(client);
}

void PipeServer::stopListening()
{
    // Unlinks only while listening, so a repeated call can't remove a socket file that another
    // server has since made there. A connected client is unaffected.
    if (listener >= 0)
        unlink(path.c_str());
    closeFd(listener);
}

} // namespace tess::test
