#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// The client end of a pipe: a non-blocking Unix-domain stream socket. None of these calls waits
// for the peer except writePipe, which waits for room in the socket until the peer reads or the
// caller gives up.
namespace corvalib {

// Connects to the socket at path. The descriptor, or -1 when no server listens there, it refuses,
// or its backlog is full (a busy pipe).
int connectPipe(const std::string &path);

void closePipe(int &fd);

// Bytes that have arrived and can be read without waiting: 0 or more, or -1 when the peer has
// closed its end (after everything it sent has been read) or the socket failed.
int64_t pipeBytesWaiting(int fd);

// Reads up to count bytes that have already arrived; the number read, or -1 on failure.
int64_t readPipe(int fd, uint8_t *buffer, std::size_t count);

// Writes all count bytes. While the socket is full it waits in short bounded steps and asks
// giveUp between them. False when the peer has gone, the socket failed, or giveUp said so.
// Never raises SIGPIPE.
bool writePipe(int fd, const uint8_t *data, std::size_t count, const std::function<bool()> &giveUp);

} // namespace corvalib
