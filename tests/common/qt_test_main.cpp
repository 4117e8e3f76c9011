#include "tests/common/test_environment.h"

#include <QApplication>
#include <gtest/gtest.h>

// Shared main of the tests that need Qt: one QApplication on the offscreen platform, created
// after the environment is private so that nothing touches the user's files or screen.
int main(int argc, char **argv)
{
    tess::test::isolateEnvironment();
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
