/*
 * Checks that the XDG variables name the folders the test helpers report, and that the config
 * folder is a test one.
 */
#include "tests/common/test_environment.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

TEST(TestEnvironment, configAndRuntimeFoldersArePrivate)
{
    EXPECT_EQ(std::string(std::getenv("XDG_CONFIG_HOME")), tess::test::configHome());
    EXPECT_EQ(std::string(std::getenv("XDG_RUNTIME_DIR")), tess::test::runtimeDir());
    EXPECT_NE(tess::test::configHome().find("tessaline-test-"), std::string::npos);
}
