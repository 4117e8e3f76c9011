/*
 * Checks the library as a whole through its exports: the version that initialisation returns, what
 * a repeated initialisation leaves untouched, and which names can be looked up from outside. Each
 * test makes its own library object and binds the functions it needs from it.
 */
#include "corvalib/corvalib.h"
#include "tests/common/corvalib_library.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameExports, LibInitReportsVersion2_4_11AndCanBeRepeated)
{
    tess::test::CorvalibLibrary lib;
    auto init = CORVALIB_BOUND(lib, libInit);
    auto getReg = CORVALIB_BOUND(lib, SioGetReg);
    // The version is packed as major, minor and build: 2 * 65536 + 4 * 256 + 11 = 132107, the same
    // number as 0x2040B below.
    EXPECT_EQ(init(), 132107);
    EXPECT_EQ(getReg(0x1234, -1), 0);
    EXPECT_EQ(init(), 0x2040B);
}

TEST(FrameExports, RepeatedInitialisationLeavesQueuedDataAlone)
{
    tess::test::CorvalibLibrary lib;
    auto init = CORVALIB_BOUND(lib, libInit);
    auto writeBytes = CORVALIB_BOUND(lib, libRXQueueWriteBytes);
    auto words = CORVALIB_BOUND(lib, libRXQueueBytes);
    auto txWrite = CORVALIB_BOUND(lib, libTXQueueWrite);
    auto txWords = CORVALIB_BOUND(lib, libTXQueueBytes);
    init();
    const uint8_t bytes[2] = { 1, 2 };
    const int16_t elements[3] = { 1, 2, 3 };
    // Both queues get data between the two initialisations, so a second one that set up the tables
    // again would show as a count of 0.
    ASSERT_EQ(writeBytes(bytes, 2, 1), 2);
    ASSERT_EQ(txWrite(-1, elements, 3, 0), 3);
    init();
    CORVALIB_BOUND(lib, SioGetReg)(0, 0);
    EXPECT_EQ(words(), 2);
    EXPECT_EQ(txWords(0), 3);
}

TEST(FrameExports, ExportsOnlyTheInterfaceAndReachesHidapi)
{
    tess::test::CorvalibLibrary lib;
    // Looked up by plain, undecorated name, as a caller resolving them at run time would; a
    // decorated form such as _SioGetReg@8 must not be found.
    for (const char *name : { "libInit", "SioGetReg", "libCalcCRC", "libAlignToStdBitrate", "libRXQueueRead",
             "libTXQueueWrite", "libPortTXBytes", "libInitHiresTime", "libGetHiresTime" })
        EXPECT_NE(lib.symbol(name), nullptr) << name;
    // Internal functions of the library and of the archives it links stay hidden.
    for (const char *name : { "_ZN8corvalib17initChannelTablesEv", "_ZN8corvalib13processAttachEv",
             "_ZN8corvalib11rxQueueReadEPs", "_SioGetReg@8" })
        EXPECT_EQ(lib.symbol(name), nullptr) << name;
    // hidapi's functions are reachable through the library, which links hidapi.
    for (const char *name : { "hid_init", "hid_open_path", "hid_read_timeout", "hid_error" })
        EXPECT_NE(lib.symbol(name), nullptr) << name;
}

} // namespace
