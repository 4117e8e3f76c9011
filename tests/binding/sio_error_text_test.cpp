/*
 * Checks the messages that sioErrorText gives for result codes of the serial layer. Most codes map
 * to a fixed text and are tested without setting up a library. Code -103 leads to a second number,
 * the saved system error, which comes first from a stub and then from a real failed open.
 */
#include "binding/modDLLSupport.h"
#include "tests/common/scoped_core_library.h"
#include "tests/common/scoped_state.h"
#include "tests/common/test_environment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdlib>

namespace {

// The last three rows have no text of their own and show the fallback, which also covers zero and
// positive codes.
TEST(SioErrorText, CodesOfTheSerialLayer)
{
    const struct
    {
        int32_t code;
        const char *text;
    } cases[] = {
        { -1, "Invalid COM port name" },
        { -2, "COM port already open" },
        { -3, "Cannot open COM port" },
        { -4, "Unable to allocate memory" },
        { -5, "Error in default parameters" },
        { -10, "Hardware not present" },
        { -11, "Unsupported byte size" },
        { -12, "Unsupported baud rate" },
        { -100, "No data" },
        { -101, "Parameter out of range" },
        { -105, "Cannot allocate memory for buffers" },
        { -106, "Cannot start thread" },
        { -7, "Error code -7" },
        { 0, "Error code 0" },
        { 5, "Error code 5" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(modDLLSupport::sioErrorText(c.code), QString::fromLatin1(c.text)) << c.code;
}

// -103 asks the library for the saved system error; the stub answers with STUB_WIN_ERROR.
class SystemErrorText : public testing::Test
{
protected:
    QString textFor(const char *number)
    {
        // The stub reads the variable at the moment of the call, so it must stay set until
        // sioErrorText has returned.
        const tess::test::ScopedEnvironmentVariable error("STUB_WIN_ERROR", number);
        return modDLLSupport::sioErrorText(-103);
    }

    const tess::test::ScopedCoreLibrary library { QString::fromStdString(tess::test::binaryDir())
        + "/binding-stubs/v2_4_11" };
};

// For error 2 both the number and the library's message are replaced.
TEST_F(SystemErrorText, FileNotFoundReadsDeviceNotAvailable)
{
    EXPECT_EQ(textFor("2"), QStringLiteral("Device not available."));
}

// Error 121 keeps its number, but the stub's message does not appear.
TEST_F(SystemErrorText, TimeoutHasAFixedText)
{
    EXPECT_EQ(textFor("121"), QStringLiteral("Windows error #121 - Timeout"));
}

// The message is passed on untrimmed, with its CR LF.
TEST_F(SystemErrorText, OtherErrorsCarryTheLibrarysMessage)
{
    EXPECT_EQ(textFor("5"), QStringLiteral("Windows error #5 - Stub message text\r\n"));
}

// The real library: a COM port whose device does not exist.
TEST(SioErrorTextWithLibrary, FailedOpenOfAMissingPortIsDeviceNotAvailable)
{
    const tess::test::ScopedCoreLibrary library;
    QDir().mkpath(QString::fromStdString(tess::test::configHome()) + "/Tessaline");
    QFile ports(QString::fromStdString(tess::test::configHome()) + "/Tessaline/ports.conf");
    ASSERT_TRUE(ports.open(QIODevice::WriteOnly));
    ports.write("COM200=/dev/tessaline-no-such-device\n");
    // Closing flushes the line to disk, so the map is complete before the port is opened.
    ports.close();
    try {
        // The port argument is one below the COM number: 199 stands for the COM200 mapped above.
        const int32_t result = modDLLSupport::SioResetExt(199, 1024, 1024, 9600, 0, 0, 8, 0, 0);
        ASSERT_EQ(result, -103);
    } catch (const modDLLSupport::CoreLibraryError &) {
        GTEST_SKIP() << "the library does not export the serial layer yet";
    }
    // No other library call comes between the failed open and this one, so the saved error is
    // still that of the open.
    EXPECT_EQ(modDLLSupport::sioErrorText(-103), QStringLiteral("Device not available."));
}

} // namespace
