#pragma once

#include <optional>
#include <string>
#include <string_view>

// Where pipe channels meet their peers, and which pipe names are allowed: one rule for the
// program (which checks the names typed into channel settings) and the library (which connects).
// A pipe is a Unix-domain stream socket named after the pipe in one per-user folder:
// $XDG_RUNTIME_DIR/tessaline/pipe, or /tmp/tessaline-UID/pipe without a runtime folder. The peer
// (a server) creates the socket; the library only connects.
namespace PipeFolder {

std::string folder();

// Whether the pipe folder may be trusted: $XDG_RUNTIME_DIR/tessaline (or /tmp/tessaline-UID,
// where every user may create files) and its pipe folder are made 0700 when missing, and refused
// unless each is a real folder of this user that no one else may enter. Otherwise another user
// could serve the user's pipes.
bool isPrivate();

// A real folder (no link) of this user, closed to group and others; made so (0700) when missing.
bool makeOrCheckPrivateFolder(const std::string &path);

// A name that stays inside the pipe folder: not empty, without "/", "\", ".." and NUL. The name
// comes from project and settings texts, so nothing else may reach the socket path.
bool isPlainName(std::string_view name);

// The socket path of a pipe name. The name may carry the "\\.\pipe\" prefix (any case) that the
// program puts in front of it. A name that is not plain, or whose path does not fit a socket
// address, is refused (nullopt).
std::optional<std::string> socketPath(std::string_view name);

} // namespace PipeFolder
