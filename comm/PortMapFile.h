#pragma once

#include <QString>
#include <map>
#include <string>

// The user's port map as the program reads it. A ports.conf that is there but is no regular file
// (a pipe) is not read, since reading it could block the program, and neither is one that cannot
// be read; while it is so, no COM port opens, since the map may name another device for it than
// the built-in one.
namespace PortMapFile {

// The explicit COMn entries of the port map, read now, for the port listing; GUI thread. A map
// that is not read is said once, when it is first found so, and again only after it was fine
// in between.
std::map<int, std::string> explicitEntries();

// Why COMn is not opened now: the port map is there but not read. Empty when it is read or
// missing.
QString unreadText(int comNumber);

// For the message of a COM port whose device the system refused: the device file the number
// stands for now, or that it stands for none, or why the port map keeps it closed. The path is
// quoted by a bounded excerpt: the map is a file of the user's.
QString deviceText(int comNumber);

} // namespace PortMapFile
