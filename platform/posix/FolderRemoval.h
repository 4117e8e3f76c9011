#pragma once

#include <initializer_list>
#include <string_view>

// Removal of a folder's contents without ever following a symbolic link: a link is removed as the
// entry it is, and only real folders are entered, so nothing outside the folder is touched
// whatever links it holds. Each entry is visited once; one descriptor is open per folder level.
namespace FolderRemoval {

// Removes every entry of the folder open as folderFd (opened with O_DIRECTORY), all that a
// subfolder holds included, except the entries named in kept. The descriptor stays open and its
// read position is not moved. True when all of it went.
bool removeContents(int folderFd, std::initializer_list<std::string_view> kept = {});

// Removes the entry name of the folder open as folderFd: a link or a file as itself, a real folder
// with all it holds. True when it is gone or was not there.
bool removeEntry(int folderFd, const char *name);

} // namespace FolderRemoval
