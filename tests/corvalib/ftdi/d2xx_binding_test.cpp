// Loading the D2XX library by name, directly on the library core and through libcorvalib.so.

#include "corvalib/ftdi/d2xx_binding.h"
#include "tests/common/test_environment.h"
#include "tests/corvalib/ftdi/fresh_ftdi_binding.h"
#include "tests/corvalib/ftdi/sim_tap_library.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace corvalib;

namespace {

// Selects the library through the environment, which is process-wide: the choice holds until
// another call or test replaces it, and it must be made before the binding is loaded.
void pointAt(const std::string &file)
{
    setenv("TESSALINE_D2XX_LIBRARY", (tess::test::binaryDir() + "/" + file).c_str(), 1);
}

TEST(D2xxBinding, loadStatusTellsAFullAnIncompleteAndAMissingLibraryApart)
{
    struct LoadCase
    {
        const char *file;
        int32_t status;
    };
    for (const LoadCase &c : { LoadCase { "libftd2xx_sim.so", 0 },
             LoadCase { "libftd2xx_sim_incomplete.so", 1 }, LoadCase { "libftd2xx_missing.so", 2 } }) {
        pointAt(c.file);
        // A new binding object per case, so each one loads the library named just before instead
        // of reusing an earlier result.
        EXPECT_EQ(FtdiBinding().status(), c.status) << c.file;
    }
}

TEST(D2xxBinding, theLibraryNameDefaultsToTheVendorFile)
{
    unsetenv("TESSALINE_D2XX_LIBRARY");
    EXPECT_STREQ(d2xxLibraryName(), "libftd2xx.so");
    // A variable that is set but empty counts the same as one that is not set.
    setenv("TESSALINE_D2XX_LIBRARY", "", 1);
    EXPECT_STREQ(d2xxLibraryName(), "libftd2xx.so");
}

TEST(D2xxBinding, forwardersAnswerNotSupportedWithoutAnEntryPoint)
{
    // Drops any binding an earlier test left, so the first call below really finds none, and drops
    // this test's failed one at the end.
    const tess::test::FreshFtdiBinding fresh;
    d2xx::Handle handle = nullptr;
    EXPECT_EQ(ftdiOpen(0, &handle), 17u) << "no binding yet";
    pointAt("libftd2xx_sim_incomplete.so");
    EXPECT_EQ(ftdiBindingAcquire(), 17);
    EXPECT_EQ(ftdiSetUSBParameters(handle, 64, 0), 17u);
    pointAt("libftd2xx_sim.so");
    // This file is complete, yet the answer stays 17: the failed first load is remembered until
    // the binding is destroyed.
    EXPECT_EQ(ftdiBindingAcquire(), 17) << "the load is tried once per library lifetime";
}

TEST(D2xxBinding, withoutTheLibraryEveryStartReturnsMinusTwo)
{
    tess::test::SimTapLibrary lib("libftd2xx_missing.so");
    // The second round shows that a failed load gives the same answer again, for both kinds of
    // monitor.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(lib.initFtdiMonitor(0, 1, 14, 9600, 0, 0, 8, 0), -2);
        EXPECT_EQ(lib.initKestroMonitor(0, 2, 1, 14, 9600, 0, 0, 8, 0, 0, 0), -2);
    }
}

TEST(D2xxBinding, aLibraryLackingAnEntryPointIsTreatedAsMissing)
{
    tess::test::SimTapLibrary lib("libftd2xx_sim_incomplete.so");
    EXPECT_EQ(lib.initFtdiMonitor(0, 1, 14, 9600, 0, 0, 8, 0), -2);
    EXPECT_EQ(lib.initKestroMonitor(0, 2, 1, 14, 9600, 0, 0, 8, 0, 0, 0), -2);
}

} // namespace
