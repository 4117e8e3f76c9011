/*
 * Runs GoogleTest cases without creating a Qt application.
 */
#include "tests/common/test_environment.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    tess::test::isolateEnvironment();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
