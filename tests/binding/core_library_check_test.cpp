/*
 * Checks how the binding loads libcorvalib.so, judges its version and reports the outcome through
 * coreLibraryOK and coreLibraryErrorText. A ScopedCoreLibrary is set up before initCoreLibrary is
 * called, in most tests pointing at a folder with a stub built for that case. The last two tests
 * feed version numbers straight to the helpers and need no library.
 */
#include "binding/modDLLSupport.h"
#include "tests/common/scoped_core_library.h"
#include "tests/common/test_environment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <dlfcn.h>
#include <string>

namespace {

QString stubFolder(const char *versionCase)
{
    return QString::fromStdString(tess::test::binaryDir()) + "/binding-stubs/" + versionCase;
}

// How many times the loaded stub's clock was calibrated with mode 0.
int stubClockInitialisations()
{
    // RTLD_NOLOAD yields a handle only if this library is already in the process, so the counter
    // read is that of the loaded copy and not of a fresh one. The result is -1 when it is not
    // loaded.
    void *handle
        = dlopen((stubFolder("v2_4_11") + "/libcorvalib.so").toStdString().c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        return -1;
    // The value is copied before dlclose, which gives back the reference taken above; the symbol's
    // address must not be used after that.
    const int count = *static_cast<int32_t *>(dlsym(handle, "stubClockInitialisations"));
    dlclose(handle);
    return count;
}

struct VersionCase
{
    const char *folder;
    bool accepted;
    const char *errorText;
};

// GoogleTest finds this by argument-dependent lookup and prints the folder name instead of the raw
// bytes of the struct.
void PrintTo(const VersionCase &c, std::ostream *out)
{
    *out << c.folder;
}

class VersionCheck : public testing::TestWithParam<VersionCase>
{
};

TEST_P(VersionCheck, AcceptsOnly2_4_11To2_4_255)
{
    const VersionCase &c = GetParam();
    const tess::test::ScopedCoreLibrary library(stubFolder(c.folder));
    EXPECT_EQ(modDLLSupport::initCoreLibrary(), c.accepted);
    // The flag is -1 for success and 0 for failure, so it cannot be compared with true.
    EXPECT_EQ(modDLLSupport::coreLibraryOK, c.accepted ? -1 : 0);
    EXPECT_EQ(modDLLSupport::coreLibraryErrorText, QString::fromUtf8(c.errorText));
}

// The accepted cases sit on both ends of the range, 11 and 255, and 2.4.10 lies just below it; the
// other two differ in the middle number. The folder doubles as the test name, so it may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stubs, VersionCheck,
    testing::Values(VersionCase { "v2_4_11", true, "" }, VersionCase { "v2_4_255", true, "" },
        VersionCase { "v2_4_11_high_byte", true, "" },
        VersionCase { "v2_4_10", false,
            "Wrong version of 'libcorvalib.so'. Required version is V2.4.11, but the file has V2.4.10." },
        VersionCase { "v2_5_0", false,
            "Wrong version of 'libcorvalib.so'. Required version is V2.4.11, but the file has V2.5.0." },
        VersionCase { "v2_3_5", false,
            "Wrong version of 'libcorvalib.so'. Required version is V2.4.11, but the file has V2.3.5." }),
    [](const testing::TestParamInfo<VersionCase> &info) { return std::string(info.param.folder); });

TEST(CoreLibraryCheck, CalibratesTheClockWhateverTheVersion)
{
    const tess::test::ScopedCoreLibrary library(stubFolder("v2_4_11"));
    ASSERT_TRUE(modDLLSupport::initCoreLibrary());
    // The stub counts calls with mode 0 only, so 1 means a single calibration during the start-up
    // check.
    EXPECT_EQ(stubClockInitialisations(), 1);
}

TEST(CoreLibraryCheck, MissingLibraryCannotBeFound)
{
    // Declared before the library scope, so the folder is removed after that scope has ended.
    QTemporaryDir empty;
    const tess::test::ScopedCoreLibrary library(empty.path());
    EXPECT_FALSE(modDLLSupport::initCoreLibrary());
    EXPECT_EQ(modDLLSupport::coreLibraryOK, 0);
    EXPECT_EQ(modDLLSupport::coreLibraryErrorText, QStringLiteral("Could not find 'libcorvalib.so'"));
    // After a failed load, a call through the binding throws instead of returning a value.
    EXPECT_THROW(modDLLSupport::libRXQueueStatus(), modDLLSupport::CoreLibraryError);
}

// An export that cannot be resolved gives the same error text as an absent file, although the
// library itself was loaded.
TEST(CoreLibraryCheck, MissingExportCountsAsMissingLibrary)
{
    const tess::test::ScopedCoreLibrary library(stubFolder("without_clock"));
    EXPECT_FALSE(modDLLSupport::initCoreLibrary());
    EXPECT_EQ(modDLLSupport::coreLibraryErrorText, QStringLiteral("Could not find 'libcorvalib.so'"));
    // 132107 is 2 * 65536 + 4 * 256 + 11, that is version 2.4.11.
    EXPECT_EQ(modDLLSupport::libInit(), 132107) << "the exports that exist still work";
}

TEST(CoreLibraryCheck, TheBuiltLibraryBesideTheProgramPasses)
{
    const tess::test::ScopedCoreLibrary library;
    ASSERT_TRUE(modDLLSupport::initCoreLibrary()) << modDLLSupport::coreLibraryErrorText.toStdString();
    EXPECT_EQ(modDLLSupport::coreLibraryOK, -1);
    EXPECT_TRUE(modDLLSupport::coreLibraryErrorText.isEmpty());
    // The time stamp is checked after this call, which refreshes it.
    EXPECT_TRUE(modDLLSupport::refreshHiresTime()) << "calibrated: the clock interpolates";
    EXPECT_GE(modDLLSupport::hiresTimeStamp.year, 2024);
    EXPECT_GE(modDLLSupport::hiresTimeStamp.month, 1);
    EXPECT_LE(modDLLSupport::hiresTimeStamp.month, 12);
}

// Each part of the version takes one byte: 131845 is 2 * 65536 + 3 * 256 + 5 and reads V2.3.5.
TEST(CoreLibraryCheck, FormatsVersions)
{
    EXPECT_EQ(modDLLSupport::formatLibraryVersion(132107), QStringLiteral("V2.4.11"));
    EXPECT_EQ(modDLLSupport::formatLibraryVersion(132351), QStringLiteral("V2.4.255"));
    EXPECT_EQ(modDLLSupport::formatLibraryVersion(131845), QStringLiteral("V2.3.5"));
    EXPECT_EQ(modDLLSupport::formatLibraryVersion(0), QStringLiteral("V0.0.0"));
}

TEST(CoreLibraryCheck, CompatibleVersionsIgnoreTheTopByte)
{
    EXPECT_TRUE(modDLLSupport::isCompatibleVersion(0x0002040B));
    EXPECT_TRUE(modDLLSupport::isCompatibleVersion(0x000204FF));
    EXPECT_TRUE(modDLLSupport::isCompatibleVersion(0x7F02040B));
    // With the top bit set the number is negative as int32_t, and it must still be accepted for
    // its lower three bytes, 2.4.255.
    EXPECT_TRUE(modDLLSupport::isCompatibleVersion(static_cast<int32_t>(0xFF0204FF)));
    EXPECT_FALSE(modDLLSupport::isCompatibleVersion(0x0002040A));
    EXPECT_FALSE(modDLLSupport::isCompatibleVersion(0x00020500));
    EXPECT_FALSE(modDLLSupport::isCompatibleVersion(0x0003040B));
    EXPECT_FALSE(modDLLSupport::isCompatibleVersion(0));
}

} // namespace
