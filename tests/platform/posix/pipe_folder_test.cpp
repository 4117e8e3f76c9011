/*
 * Pins down where the pipe folder lies, which folders are accepted as private, and which pipe
 * names map to a socket. folder() follows XDG_RUNTIME_DIR as it stands at the call,
 * makeOrCheckPrivateFolder() works on real folders below the test's runtime folder, and
 * socketPath() puts an accepted name below folder() or returns no path.
 */
#include "platform/posix/PipeFolder.h"

#include "tests/common/test_environment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::string_literals;

TEST(PipeFolder, IsInTheRuntimeFolderOrElseInAFolderOfTheUserUnderTmp)
{
    EXPECT_EQ(PipeFolder::folder(), tess::test::runtimeDir() + "/tessaline/pipe");
    const std::string fallback = "/tmp/tessaline-" + std::to_string(getuid()) + "/pipe";
    // A relative path counts like an unset variable, so the result does not depend on the working
    // directory.
    setenv("XDG_RUNTIME_DIR", "relative/run", 1);
    EXPECT_EQ(PipeFolder::folder(), fallback);
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(PipeFolder::folder(), fallback);
}

// The folder under /tmp is checked the way these folders are: another user's folder cannot be
// made here, but a folder open to others, a link and a file stand for one that is not ours.
TEST(PipeFolder, AFolderUnderTmpIsMadePrivateWhenMissingAndRefusedWhenOthersMayEnterIt)
{
    const std::string base = tess::test::runtimeDir() + "/fallback";
    ASSERT_TRUE(PipeFolder::makeOrCheckPrivateFolder(base));
    struct stat made
    {
    };
    ASSERT_EQ(stat(base.c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 0777, 0700u);
    EXPECT_TRUE(PipeFolder::makeOrCheckPrivateFolder(base)) << "ours, made before";

    const std::string open = base + "/open";
    ASSERT_EQ(mkdir(open.c_str(), 0700), 0);
    // chmod() sets these bits exactly, while the umask could strip some from mkdir(). 0711 lets
    // others merely pass through, and is refused too.
    for (mode_t mode : { 0755, 0770, 0707, 0711 }) {
        ASSERT_EQ(chmod(open.c_str(), mode), 0);
        EXPECT_FALSE(PipeFolder::makeOrCheckPrivateFolder(open)) << std::oct << mode;
    }
    const std::string link = base + "/link";
    // The link leads to base, which passed above, so the refusal is due to the link itself.
    std::filesystem::create_directory_symlink(base, link);
    EXPECT_FALSE(PipeFolder::makeOrCheckPrivateFolder(link)) << "a link may lead anywhere";
    const std::string file = base + "/file";
    std::fclose(std::fopen(file.c_str(), "w"));
    EXPECT_FALSE(PipeFolder::makeOrCheckPrivateFolder(file));
    EXPECT_FALSE(PipeFolder::makeOrCheckPrivateFolder(base + "/missing/below"));
}

TEST(PipeFolder, APipeNameWithOrWithoutThePrefixIsASocketInThePipeFolder)
{
    const std::string socket = PipeFolder::folder() + "/My Pipe.1";
    for (const char *name : { R"(\\.\pipe\My Pipe.1)", R"(\\.\PIPE\My Pipe.1)", "My Pipe.1" })
        EXPECT_EQ(PipeFolder::socketPath(name), socket) << name;
}

TEST(PipeFolder, ANameThatCouldLeaveThePipeFolderIsRefused)
{
    // A Unix socket address holds 108 bytes of path on Linux, so 120 characters cannot fit in any
    // folder.
    const std::string tooLong(120, 'p');
    // The s suffix keeps the literal's full length, so the name with a NUL arrives whole instead
    // of ending at "pi".
    for (const std::string &name :
        { ""s, R"(\\.\pipe\)"s, "../outside"s, R"(..\outside)"s, R"(\\.\pipe\..\outside)"s, ".."s, "a..b"s,
            "sub/pipe"s, "/tmp/pipe"s, R"(sub\pipe)"s, R"(\\.\pipe\sub\pipe)"s, "pi\0pe"s, tooLong })
        EXPECT_EQ(PipeFolder::socketPath(name), std::nullopt) << name;
}

} // namespace
