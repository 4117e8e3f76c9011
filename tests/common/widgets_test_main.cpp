#include "tests/common/test_environment.h"

#include "platform/widgets/QtServices.h"

#include <QApplication>
#include <gtest/gtest.h>

// Shared main of the tests of windows and widgets: one QApplication on the offscreen platform,
// created after the environment is private so that nothing touches the user's files or screen,
// with the Qt services in place as the program has them.
int main(int argc, char **argv)
{
    tess::test::isolateEnvironment();
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QtServices::installAll();
    return RUN_ALL_TESTS();
}
