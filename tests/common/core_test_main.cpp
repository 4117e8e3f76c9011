#include "tests/common/test_environment.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// Shared main of the tests of code below the windows: a QCoreApplication (event loops, timers,
// sockets), created after the environment is private so that nothing touches the user's files.
int main(int argc, char **argv)
{
    tess::test::isolateEnvironment();
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
