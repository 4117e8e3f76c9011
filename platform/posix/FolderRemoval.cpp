#include "platform/posix/FolderRemoval.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace FolderRemoval {

namespace {

// The names in the folder, read through a descriptor of its own so that the caller's is neither
// closed nor moved. Read whole before anything is removed: a listing does not promise to show
// each entry once while the folder changes.
std::vector<std::string> entryNames(int folderFd, std::initializer_list<std::string_view> kept, bool &listed)
{
    std::vector<std::string> names;
    const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (dir == nullptr) {
        if (listFd >= 0)
            ::close(listFd);
        listed = false;
        return names;
    }
    errno = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != ".." && std::find(kept.begin(), kept.end(), name) == kept.end())
            names.emplace_back(name);
    }
    listed = errno == 0;
    ::closedir(dir);
    return names;
}

} // namespace

bool removeContents(int folderFd, std::initializer_list<std::string_view> kept)
{
    bool all = true;
    for (const std::string &name : entryNames(folderFd, kept, all))
        all = removeEntry(folderFd, name.c_str()) && all;
    return all;
}

// unlinkat never follows a link; only a real folder refuses it (EISDIR), and only that is opened,
// with O_NOFOLLOW in case it was replaced by a link meanwhile.
bool removeEntry(int folderFd, const char *name)
{
    if (::unlinkat(folderFd, name, 0) == 0 || errno == ENOENT)
        return true;
    if (errno != EISDIR)
        return false;
    const int fd = ::openat(folderFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool emptied = removeContents(fd);
    ::close(fd);
    return emptied && ::unlinkat(folderFd, name, AT_REMOVEDIR) == 0;
}

} // namespace FolderRemoval
