#pragma once

#include <string_view>

// Removal of a folder's contents without ever following a symbolic link: a link is removed as the
// entry it is, and only real folders are entered, so nothing outside the folder is touched
// whatever links it holds. Each entry is visited once; one descriptor is open per folder level.
namespace FolderRemoval {

// Removes every entry of the folder open as folderFd (opened with O_DIRECTORY), all that a
// subfolder holds included, except the entry named kept. The descriptor stays open and its read
// position is not moved. True when all of it went.
bool removeContents(int folderFd, std::string_view kept = {});

} // namespace FolderRemoval
