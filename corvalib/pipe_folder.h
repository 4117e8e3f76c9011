#pragma once

#include <optional>
#include <string>
#include <string_view>

// Where pipe channels meet their peers. A pipe is a Unix-domain stream socket named after the pipe
// in one per-user folder: $XDG_RUNTIME_DIR/tessaline/pipe, or /tmp/tessaline-UID/pipe without a
// runtime folder. The peer (a server) creates the folder and the socket; the library only connects.
namespace corvalib {

std::string pipeFolder();

// The socket path of a pipe name. The name may carry the "\\.\pipe\" prefix (any case) that the
// program puts in front of it. Nothing but a plain name inside the pipe folder is allowed, since
// the name comes from project and settings texts: an empty name, one with "/", "\", ".." or NUL,
// or one whose path does not fit a socket address is refused (nullopt).
std::optional<std::string> pipeSocketPath(std::string_view name);

} // namespace corvalib
