#include "platform/posix/PipeFolder.h"

#include "tests/common/test_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

using namespace std::string_literals;

TEST(PipeFolder, IsInTheRuntimeFolderOrElseInAFolderOfTheUserUnderTmp)
{
    EXPECT_EQ(PipeFolder::folder(), tess::test::runtimeDir() + "/tessaline/pipe");
    const std::string fallback = "/tmp/tessaline-" + std::to_string(getuid()) + "/pipe";
    setenv("XDG_RUNTIME_DIR", "relative/run", 1);
    EXPECT_EQ(PipeFolder::folder(), fallback);
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(PipeFolder::folder(), fallback);
}

TEST(PipeFolder, APipeNameWithOrWithoutThePrefixIsASocketInThePipeFolder)
{
    const std::string socket = PipeFolder::folder() + "/My Pipe.1";
    for (const char *name : { R"(\\.\pipe\My Pipe.1)", R"(\\.\PIPE\My Pipe.1)", "My Pipe.1" })
        EXPECT_EQ(PipeFolder::socketPath(name), socket) << name;
}

TEST(PipeFolder, ANameThatCouldLeaveThePipeFolderIsRefused)
{
    const std::string tooLong(120, 'p');
    for (const std::string &name :
        { ""s, R"(\\.\pipe\)"s, "../outside"s, R"(..\outside)"s, R"(\\.\pipe\..\outside)"s, ".."s, "a..b"s,
            "sub/pipe"s, "/tmp/pipe"s, R"(sub\pipe)"s, R"(\\.\pipe\sub\pipe)"s, "pi\0pe"s, tooLong })
        EXPECT_EQ(PipeFolder::socketPath(name), std::nullopt) << name;
}

} // namespace
