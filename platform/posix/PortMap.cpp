/*
 * Resolves COM numbers to device paths from a user file laid over a built-in table, and tty names
 * back to numbers by the table alone. readMapFile hands the file's text to parseEntries;
 * devicePath looks in those entries first, then asks defaultDevicePath. Nothing is cached:
 * devicePath(int) reads the file at each call, so a caller with many numbers can read it once and
 * pass the entries.
 */
#include "platform/posix/PortMap.h"

#include "platform/posix/WholeNumber.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PortMap {
namespace {

struct DeviceFamily
{
    std::string_view prefix;
    // The COM number of the family's device 0. Ranges of 32 from here must not overlap between
    // families.
    int firstComNumber;
};

// Thirty-two devices per family, in COM-number order.
constexpr int devicesPerFamily = 32;
constexpr std::array<DeviceFamily, 3> families { { { "ttyS", 1 }, { "ttyUSB", 33 }, { "ttyACM", 65 } } };

std::string_view trimmed(std::string_view text)
{
    const auto isBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool startsWithCom(std::string_view text)
{
    return text.size() > 3 && std::toupper(static_cast<unsigned char>(text[0])) == 'C'
        && std::toupper(static_cast<unsigned char>(text[1])) == 'O'
        && std::toupper(static_cast<unsigned char>(text[2])) == 'M';
}

// A whole decimal number of the text, or 0 when the text is anything else.
int wholeNumber(std::string_view text)
{
    // The range is tested before the cast, so 4294967297 gives 0 and not a wrapped 1.
    const std::optional<int64_t> value = WholeNumber::parse(text);
    return value && *value >= INT_MIN && *value <= INT_MAX ? static_cast<int>(*value) : 0;
}

} // namespace

std::map<int, std::string> parseEntries(std::string_view text)
{
    std::map<int, std::string> entries;
    std::istringstream lines { std::string(text) };
    std::string line;
    while (std::getline(lines, line)) {
        const std::string_view entry = trimmed(line);
        const auto equals = entry.find('=');
        // A line without "=" must go before the substr calls: npos + 1 wraps to 0 and would make
        // the whole line the path.
        if (entry.empty() || entry.front() == '#' || entry.front() == ';' || equals == std::string_view::npos)
            continue;
        const std::string_view name = trimmed(entry.substr(0, equals));
        const std::string_view path = trimmed(entry.substr(equals + 1));
        if (!startsWithCom(name) || path.empty())
            continue;
        const int number = wholeNumber(name.substr(3));
        // "COM0" and "COM257" end here, and so does "COMx", which wholeNumber turned into 0.
        if (number >= 1 && number <= highestComNumber)
            entries[number] = std::string(path);
    }
    return entries;
}

std::string configFilePath()
{
    const char *configHome = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    if (configHome && *configHome) {
        folder = configHome;
    } else {
        const char *home = std::getenv("HOME");
        folder = std::string(home ? home : "") + "/.config";
    }
    return folder + "/Tessaline/ports.conf";
}

MapFile readMapFile()
{
    MapFile map;
    // O_NONBLOCK lets the open of a pipe return at once, so that fstat can tell what it is.
    const int fd = ::open(configFilePath().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A missing file leaves the built-in devices in force; another failure, such as EACCES,
        // makes unread() true.
        map.state
            = errno == ENOENT || errno == ENOTDIR ? MapFile::State::missing : MapFile::State::unreadable;
        return map;
    }
    struct stat info
    {
    };
    std::string text;
    if (::fstat(fd, &info) != 0) {
        map.state = MapFile::State::unreadable;
    } else if (!S_ISREG(info.st_mode)) {
        map.state = MapFile::State::notRegular;
    } else {
        map.state = MapFile::State::read;
        char chunk[4096];
        for (;;) {
            const ssize_t count = ::read(fd, chunk, sizeof chunk);
            if (count < 0 && errno == EINTR)
                continue;
            // A failure midway also discards the text read so far: half the entries could hide an
            // override.
            if (count < 0)
                map.state = MapFile::State::unreadable;
            if (count <= 0)
                break;
            text.append(chunk, static_cast<std::size_t>(count));
        }
    }
    ::close(fd);
    if (map.state == MapFile::State::read)
        map.entries = parseEntries(text);
    return map;
}

std::string defaultDevicePath(int comNumber)
{
    for (const DeviceFamily &family : families) {
        // COM40 gives 39 for ttyS, which is out of range, then 40 - 33 = 7 for ttyUSB:
        // /dev/ttyUSB7.
        const int index = comNumber - family.firstComNumber;
        if (index >= 0 && index < devicesPerFamily)
            return "/dev/" + std::string(family.prefix) + std::to_string(index);
    }
    return {};
}

std::string devicePath(int comNumber)
{
    const MapFile map = readMapFile();
    return map.unread() ? std::string() : devicePath(map.entries, comNumber);
}

std::string devicePath(const std::map<int, std::string> &entries, int comNumber)
{
    const auto entry = entries.find(comNumber);
    return entry != entries.end() ? entry->second : defaultDevicePath(comNumber);
}

int defaultComNumberOf(std::string_view ttyName)
{
    for (const DeviceFamily &family : families) {
        if (ttyName.substr(0, family.prefix.size()) != family.prefix)
            continue;
        const std::string_view digits = ttyName.substr(family.prefix.size());
        if (digits.empty() || (digits.size() > 1 && digits.front() == '0'))
            continue;
        const int index = wholeNumber(digits);
        // wholeNumber returns 0 for bad text too, so index 0 counts only when the digits are
        // exactly "0".
        if ((index > 0 || digits == "0") && index < devicesPerFamily)
            return family.firstComNumber + index;
    }
    return 0;
}

} // namespace PortMap
