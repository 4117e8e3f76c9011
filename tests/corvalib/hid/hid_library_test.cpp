#include "corvalib/corvalib.h"
#include "tests/common/corvalib_library.h"

#include <gtest/gtest.h>

namespace {

// The HID exports of libcorvalib.so over the real hidapi; the worker itself is tested on the
// library core against a fake device.
TEST(HidLibrary, RefusesBadArgumentsAndReportsWhenNoDeviceOpens)
{
    tess::test::CorvalibLibrary library;
    ASSERT_EQ(CORVALIB_BOUND(library, libInit)(), 132107);
    auto init = CORVALIB_BOUND(library, libInitHidDevice);
    auto close = CORVALIB_BOUND(library, libCloseHidDevice);
    EXPECT_EQ(init(11, 14, 0, 64, 0, 0x1234, 0x5678, ""), CORVALIB_START_BAD_ARGUMENT);
    EXPECT_EQ(init(-1, 14, 0, 64, 0, 0x1234, 0x5678, ""), CORVALIB_START_BAD_ARGUMENT);
    EXPECT_EQ(init(1, 14, 0, 64, 0, 0, 0, ""), CORVALIB_START_NOT_OPENED);
    EXPECT_EQ(init(1, 14, 0, 64, 0, 0, 0, nullptr), CORVALIB_START_NOT_OPENED);
    EXPECT_EQ(init(1, 14, 0, 64, 0, 0xFFFE, 0xFFFD, ""), CORVALIB_START_NOT_OPENED);
    // Not a hidraw node: hidapi must not even open it.
    EXPECT_EQ(init(1, 14, 0, 64, 0, 0, 0, "/dev/null"), CORVALIB_START_NOT_OPENED);
    EXPECT_EQ(close(1), 1);
    EXPECT_EQ(close(12), 1);
    EXPECT_EQ(close(-1), 1);
}

TEST(HidLibrary, HidapiFunctionsAreReachableThroughTheLibrary)
{
    tess::test::CorvalibLibrary library;
    for (const char *name :
        { "hid_init", "hid_exit", "hid_enumerate", "hid_free_enumeration", "hid_open", "hid_open_path",
            "hid_write", "hid_read_timeout", "hid_read", "hid_set_nonblocking", "hid_send_feature_report",
            "hid_get_feature_report", "hid_close", "hid_get_manufacturer_string", "hid_get_product_string",
            "hid_get_serial_number_string", "hid_get_indexed_string", "hid_error" })
        EXPECT_NE(library.symbol(name), nullptr) << name;
}

} // namespace
