#include "platform/posix/HidrawPath.h"

#include <gtest/gtest.h>

// The one rule by which the program tells a HID path from identifiers and the library agrees to
// open a path: hidapi's hidraw nodes, nothing that merely starts like one.
TEST(HidrawPath, onlyHidrawNodesByNumber)
{
    for (const char *path : { "/dev/hidraw0", "/dev/hidraw7", "/dev/hidraw123" })
        EXPECT_TRUE(HidrawPath::isDevicePath(path)) << path;
    for (const char *path : { "", "/dev/hidraw", "/dev/hidraw1a", "/dev/hidraw-1", "/dev/hidraw1/../sda",
             "dev/hidraw1", "/dev/HIDRAW1", " /dev/hidraw1", "/dev/hidraw1 ", "/tmp/dev/hidraw1" })
        EXPECT_FALSE(HidrawPath::isDevicePath(path)) << path;
}
