#include "platform/posix/PipeFolder.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include <sys/un.h>
#include <unistd.h>

namespace PipeFolder {
namespace {

constexpr std::string_view windowsPipePrefix = R"(\\.\pipe\)";

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size()
        && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a))
                   == std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

bool isPlainName(std::string_view name)
{
    return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos
        && name.find("..") == std::string_view::npos;
}

std::string folder()
{
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/')
        return std::string(runtime) + "/tessaline/pipe";
    return "/tmp/tessaline-" + std::to_string(getuid()) + "/pipe";
}

std::optional<std::string> socketPath(std::string_view name)
{
    if (startsWithIgnoringCase(name, windowsPipePrefix))
        name.remove_prefix(windowsPipePrefix.size());
    if (!isPlainName(name))
        return std::nullopt;
    std::string path = folder() + "/" + std::string(name);
    // A longer path would be cut by the socket address and reach another socket.
    if (path.size() >= sizeof(sockaddr_un::sun_path))
        return std::nullopt;
    return path;
}

} // namespace PipeFolder
