#pragma once

#include <map>
#include <string>

// The user's port map as the program reads it. A ports.conf that is there but is no regular file
// (a pipe) is not read, since reading it could block the program; the user is told so once,
// when the file is first found so, and again only after it was fine in between.
namespace PortMapFile {

// The explicit COMn entries of the port map, read now; GUI thread.
std::map<int, std::string> explicitEntries();

} // namespace PortMapFile
