#pragma once

#include <chrono>
#include <string>

namespace tess::test {

// The peer of a pipe channel: a Unix-domain stream server at a path, serving one client at a time.
class UnixSocketServer
{
public:
    explicit UnixSocketServer(const std::string &path);
    UnixSocketServer(const UnixSocketServer &) = delete;
    UnixSocketServer &operator=(const UnixSocketServer &) = delete;
    ~UnixSocketServer();

    // The socket of the pipe called name in this test's pipe folder (made if missing).
    static std::string pipePath(const std::string &name);

    // Waits for a client and takes it; false when none came within the limit.
    bool accept(std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Whether a client waits to be taken, without waiting.
    bool hasWaitingClient() const;
    void send(const std::string &bytes);
    // Reads until count bytes came or the limit passed; what came.
    std::string receive(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Whether the client closed its end; waits for it up to the limit.
    bool clientClosed(std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Ends the server: the client is dropped, the socket closed and removed.
    void stop();

private:
    std::string path;
    int listener = -1;
    int client = -1;
};

} // namespace tess::test
