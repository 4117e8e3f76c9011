#pragma once

#include <map>
#include <string>
#include <string_view>

// Where a COM number lives on this machine. Everything above the serial layer speaks of "COMn";
// only this map knows the device path behind it. Plain C++ so that the library and the program
// resolve a number the same way.
namespace PortMap {

inline constexpr int highestComNumber = 256;

// Explicit `COMn=/path` lines of a port map text; blank lines and lines starting with '#' or ';'
// are skipped, the COM prefix is case-insensitive, a later line for the same number wins, and
// lines that are not of that form are ignored.
std::map<int, std::string> parseEntries(std::string_view text);

// $XDG_CONFIG_HOME/Tessaline/ports.conf, with ~/.config when XDG_CONFIG_HOME is unset or empty.
std::string configFilePath();

// The user's ports.conf as read now. Only a regular file is read: opening a pipe would wait
// for a writer for good.
struct MapFile
{
    enum class State { missing, read, notRegular, unreadable };
    State state = State::missing;
    std::map<int, std::string> entries;

    // The file is there but its entries are unknown: any COM number may be one of them.
    bool unread() const { return state == State::notRegular || state == State::unreadable; }
};
MapFile readMapFile();

// The built-in device of a COM number: COM1-32 /dev/ttyS0-31, COM33-64 /dev/ttyUSB0-31,
// COM65-96 /dev/ttyACM0-31; empty for any other number.
std::string defaultDevicePath(int comNumber);

// The device path of a COM number: an explicit entry wins over the built-in one; empty when
// the number has neither, and for every number while the user's ports.conf is there but cannot
// be read, since it may name another device for the number than the built-in one.
std::string devicePath(int comNumber);
// The same with the explicit entries already read.
std::string devicePath(const std::map<int, std::string> &entries, int comNumber);

// The COM number whose built-in device is the given tty name ("ttyUSB3" gives 36), or 0.
int defaultComNumberOf(std::string_view ttyName);

} // namespace PortMap
