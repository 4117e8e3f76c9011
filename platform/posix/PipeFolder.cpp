/*
 * Turns a pipe name into a socket path in one per-user folder, and checks who owns that folder and
 * who may enter it. socketPath only builds text and touches no file; making and checking the
 * folder is left to isPrivate. Both start from runtimeFolder and use fallbackFolder when it gives
 * nothing, so they agree as long as the environment stays the same.
 */
#include "platform/posix/PipeFolder.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include <cerrno>

#include <sys/stat.h>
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

std::optional<std::string> runtimeFolder()
{
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    // A relative value counts as unset, since it would tie the folder to the working directory.
    if (runtime != nullptr && runtime[0] == '/')
        return std::string(runtime);
    return std::nullopt;
}

std::string fallbackFolder()
{
    return "/tmp/tessaline-" + std::to_string(getuid());
}

} // namespace

bool isPlainName(std::string_view name)
{
    // The length 3 keeps the NUL in the set; without it the literal would end there.
    return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos
        && name.find("..") == std::string_view::npos;
}

std::string folder()
{
    if (const std::optional<std::string> runtime = runtimeFolder())
        return *runtime + "/tessaline/pipe";
    return fallbackFolder() + "/pipe";
}

bool makeOrCheckPrivateFolder(const std::string &path)
{
    // An existing entry is no failure yet: the checks below decide about it.
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info
    {
    };
    // lstat does not follow a link, so a link to a folder fails S_ISDIR.
    if (lstat(path.c_str(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

bool isPrivate()
{
    const std::optional<std::string> runtime = runtimeFolder();
    const std::string base = runtime ? *runtime + "/tessaline" : fallbackFolder();
    // The base goes first, because mkdir makes one level only.
    return makeOrCheckPrivateFolder(base) && makeOrCheckPrivateFolder(base + "/pipe");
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
