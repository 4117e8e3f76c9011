#pragma once

#include <QString>
#include <map>
#include <string>

// The user's port map as the program reads it. A ports.conf that is there but is no regular file
// (a pipe) is not read, since reading it could block the program; the user is told so once,
// when the file is first found so, and again only after it was fine in between.
namespace PortMapFile {

// The explicit COMn entries of the port map, read now; GUI thread.
std::map<int, std::string> explicitEntries();

// For the message of a COM port whose device the system refused: the device file the number
// stands for now, or that it stands for none, and why the port map is not read when it is not.
// The path is quoted by a bounded excerpt: the map is a file of the user's.
QString deviceText(int comNumber);

} // namespace PortMapFile
