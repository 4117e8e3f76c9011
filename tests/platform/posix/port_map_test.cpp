/*
 * Checks how COM numbers become device paths. parseEntries() turns the text of the user's file
 * into a map, readMapFile() tells whether the file could be read, and devicePath() combines both
 * with the built-in table: an entry of the file comes first, then the built-in device. The tests
 * share the file at configFilePath(), so what one writes there has to suit the state the next one
 * expects.
 */
#include "platform/posix/PortMap.h"
#include "tests/common/pty_peer.h"
#include "tests/common/test_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace {

TEST(PortMap, builtInDevicesByComNumber)
{
    // Three blocks of 32 numbers follow each other, starting at 1, 33 and 65. COM96 is the last of
    // the third block: 96 - 65 = 31, so ttyACM31.
    const std::pair<int, const char *> cases[] = {
        { 1, "/dev/ttyS0" },
        { 32, "/dev/ttyS31" },
        { 33, "/dev/ttyUSB0" },
        { 64, "/dev/ttyUSB31" },
        { 65, "/dev/ttyACM0" },
        { 96, "/dev/ttyACM31" },
        { 97, "" },
        { 0, "" },
        { -3, "" },
        { 256, "" },
    };
    for (const auto &[number, path] : cases)
        EXPECT_EQ(PortMap::defaultDevicePath(number), path) << "COM" << number;
}

TEST(PortMap, ttyNamesBackToTheirComNumber)
{
    // The way back adds the start of the block: ttyUSB3 is 33 + 3 = 36. 0 stands for no number,
    // which also goes for an index past 31 and for one with a leading zero.
    const std::pair<const char *, int> cases[] = {
        { "ttyS0", 1 },
        { "ttyS31", 32 },
        { "ttyUSB3", 36 },
        { "ttyACM31", 96 },
        { "ttyS32", 0 },
        { "ttyUSB", 0 },
        { "ttyUSB01", 0 },
        { "ttyAMA0", 0 },
        { "ttyS-1", 0 },
        { "pts/3", 0 },
    };
    for (const auto &[name, number] : cases)
        EXPECT_EQ(PortMap::defaultComNumberOf(name), number) << name;
}

TEST(PortMap, explicitLinesAreParsedLeniently)
{
    // A later line for the same number replaces the earlier one, so COM5 ends as pts/9. Space
    // around key and value is dropped but kept inside the path, the key's case does not matter,
    // and numbers outside 1 to 256 are skipped without losing the lines after them.
    const auto entries
        = PortMap::parseEntries("# test ports\n"
                                "COM5=/dev/pts/7\r\n"
                                "  com12 = /tmp/my tty  \n"
                                "; COM13=/ignored\n"
                                "COM5=/dev/pts/9\n"
                                "COM0=/bad\nCOM257=/bad\nCOMx=/bad\nCOM7=\nTTY1=/bad\nnonsense\n"
                                "COM256=/dev/last");
    const std::map<int, std::string> expected { { 5, "/dev/pts/9" }, { 12, "/tmp/my tty" },
        { 256, "/dev/last" } };
    EXPECT_EQ(entries, expected);
}

TEST(PortMap, theUsersFileWinsOverTheBuiltInDevices)
{
    EXPECT_EQ(PortMap::configFilePath(), tess::test::configHome() + "/Tessaline/ports.conf");
    EXPECT_EQ(PortMap::devicePath(3), "/dev/ttyS2") << "no file yet";
    tess::test::writePortMap({ "COM3=/dev/pts/4", "COM200=/dev/ttyAMA0" });
    EXPECT_EQ(PortMap::devicePath(3), "/dev/pts/4");
    EXPECT_EQ(PortMap::devicePath(200), "/dev/ttyAMA0");
    // The file has no entry for COM4, so the built-in device still counts beside the file's own.
    EXPECT_EQ(PortMap::devicePath(4), "/dev/ttyS3");
}

// A file that is there but not read may name any number's device: none is the built-in one then.
TEST(PortMap, aFileThatIsNotReadNamesNoDevice)
{
    const std::filesystem::path path = PortMap::configFilePath();
    std::filesystem::create_directories(path.parent_path());
    // Nothing ever opens the pipe for writing, so a reader that waited for a writer would hang the
    // test here.
    for (const bool pipe : { true, false }) {
        SCOPED_TRACE(pipe ? "a pipe" : "a folder");
        // Clears what the round before left, as mkfifo() fails on a path that exists.
        std::filesystem::remove_all(path);
        if (pipe)
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        else
            std::filesystem::create_directory(path);
        EXPECT_TRUE(PortMap::readMapFile().unread());
        for (const int number : { 1, 4, 200 })
            EXPECT_EQ(PortMap::devicePath(number), "") << "COM" << number;
    }
    std::filesystem::remove_all(path);
    EXPECT_FALSE(PortMap::readMapFile().unread());
    EXPECT_EQ(PortMap::devicePath(4), "/dev/ttyS3") << "without a file the built-in devices count";
}

TEST(PortMap, withoutXdgConfigHomeTheFileIsInHomeConfig)
{
    setenv("XDG_CONFIG_HOME", "", 1);
    EXPECT_EQ(PortMap::configFilePath(), std::string(std::getenv("HOME")) + "/.config/Tessaline/ports.conf");
}

} // namespace
