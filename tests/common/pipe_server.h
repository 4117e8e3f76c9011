#pragma once

#include <cstddef>
#include <string>

namespace tess::test {

// The peer of a pipe channel: a Unix-socket server listening at a path, by default the pipe of
// that name in this test's pipe folder. It serves one client at a time.
class PipeServer
{
public:
    explicit PipeServer(const std::string &name);
    static PipeServer atPath(const std::string &path);
    PipeServer(PipeServer &&other) noexcept;
    PipeServer(const PipeServer &) = delete;
    PipeServer &operator=(const PipeServer &) = delete;
    ~PipeServer();

    static std::string pipeFolder();

    // Waits for a client's connection; false when none came within the limit.
    bool accept();
    // Whether a client is waiting to be accepted, without waiting.
    bool hasWaitingClient() const;

    void send(const std::string &bytes);
    // Reads until count bytes came or the limit passed; what came.
    std::string receive(std::size_t count);
    // Bytes the client wrote that the server has not read yet.
    std::size_t unread() const;
    // Whether the client closed its end, reading and dropping what it sent before (waits for it up to
    // the limit).
    bool clientClosed();

    void dropClient();
    // Closes the listening socket and removes it, as a server that ends does.
    void stopListening();

private:
    struct AtPath
    {
    };
    PipeServer(AtPath, const std::string &path);

    std::string path;
    int listener = -1;
    int client = -1;
};

} // namespace tess::test
