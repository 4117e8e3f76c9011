/*
 * Checks where pipe sockets are placed and which pipe names are accepted. The first test changes
 * the process environment, while the others ask pipeFolder() for the folder or expect a refusal,
 * so they don't depend on that setting.
 */
#include "corvalib/pipe_folder.h"

#include "tests/common/test_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

using namespace std::string_literals;

TEST(PipeFolder, IsInTheRuntimeFolderOrElseInAFolderOfTheUserUnderTmp)
{
    EXPECT_EQ(corvalib::pipeFolder(), tess::test::runtimeDir() + "/tessaline/pipe");
    const std::string fallback = "/tmp/tessaline-" + std::to_string(getuid()) + "/pipe";
    // A relative runtime folder is treated like an unset one.
    setenv("XDG_RUNTIME_DIR", "relative/run", 1);
    EXPECT_EQ(corvalib::pipeFolder(), fallback);
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(corvalib::pipeFolder(), fallback);
}

TEST(PipeFolder, APipeNameWithOrWithoutThePrefixIsASocketInThePipeFolder)
{
    const std::string socket = corvalib::pipeFolder() + "/My Pipe.1";
    for (const char *name : { R"(\\.\pipe\My Pipe.1)", R"(\\.\PIPE\My Pipe.1)", "My Pipe.1" })
        EXPECT_EQ(corvalib::pipeSocketPath(name), socket) << name;
}

TEST(PipeFolder, ANameThatCouldLeaveThePipeFolderIsRefused)
{
    const std::string tooLong(120, 'p');
    // The s suffix keeps the whole "pi\0pe"; a plain C string would end at "pi". "a..b" shows that
    // two dots are refused even inside a name.
    for (const std::string &name :
        { ""s, R"(\\.\pipe\)"s, "../outside"s, R"(..\outside)"s, R"(\\.\pipe\..\outside)"s, ".."s, "a..b"s,
            "sub/pipe"s, "/tmp/pipe"s, R"(sub\pipe)"s, R"(\\.\pipe\sub\pipe)"s, "pi\0pe"s, tooLong })
        EXPECT_EQ(corvalib::pipeSocketPath(name), std::nullopt) << name;
}

} // namespace
