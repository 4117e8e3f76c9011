/*
 * Checks the conversions between the text forms of serial-port settings and their numeric values.
 * Each test runs a table of inputs with the expected result, and a failure prints the input that
 * caused it. Input that is out of range or unreadable is expected to give a usable value, not an
 * error.
 */
#include "project/CommSettingsTextForms.h"

#include "tests/common/qstring_printer.h"

#include <gtest/gtest.h>

using namespace ProgramSettings;

TEST(CommSettingsTextForms, flowControlCodesReadBackToTheModesTheRecordHolds)
{
    const struct
    {
        int32_t mode;
        const char *code;
        // Differs from mode where the round trip loses information: 4 is written as "4" but read
        // back as 3, and 5 is written as "+2" and read back as 2.
        int32_t readBack;
    } cases[] = { { 0, "0", 0 }, { 1, "1", 1 }, { 2, "2", 2 }, { 3, "3", 3 }, { 4, "4", 3 }, { 5, "+2", 2 },
        { 6, "+0", 6 }, { 7, "0", 0 }, { -1, "0", 0 } };
    for (const auto &c : cases) {
        EXPECT_EQ(flowControlToCode(c.mode), QLatin1String(c.code)) << c.mode;
        EXPECT_EQ(flowControlFromCode(flowControlToCode(c.mode)), c.readBack) << c.mode;
    }
    EXPECT_EQ(flowControlFromCode(QStringLiteral(" 3 ")), 3);
    EXPECT_EQ(flowControlFromCode(QStringLiteral("x")), 0);
    EXPECT_EQ(flowControlFromCode(QStringLiteral("+1")), 0);
    EXPECT_EQ(flowControlFromCode(QString()), 0);
}

TEST(CommSettingsTextForms, comPortNumbersAreHeldIn1To256)
{
    const struct
    {
        const char *channel;
        int16_t number;
    } cases[] = { { "COM300", 256 }, { "TAP0", 1 }, { "COM", 1 }, { "COM12:9600,NONE,8,1", 12 },
        { "COM0", 1 }, { "com5", 1 }, { "COMx", 1 }, { "WTP3", 1 }, { "COM7 ", 7 } };
    for (const auto &c : cases)
        EXPECT_EQ(comPortNumber(QLatin1String(c.channel)), c.number) << c.channel;
    EXPECT_EQ(comPortName(12), QStringLiteral("COM12"));
}

TEST(CommSettingsTextForms, baudRatesAreTheLeadingNumberHeldInRange)
{
    // A tie is rounded to the even number, so "300.5" gives 300 and "301.5" gives 302. Nine digits
    // are cut to the maximum of 99999999.
    const struct
    {
        const char *text;
        int32_t baud;
    } cases[] = { { "9600", 9600 }, { " 19200 ", 19200 }, { "115200 baud", 115200 }, { "", 0 }, { "fast", 0 },
        { "300.5", 300 }, { "301.5", 302 }, { "-5", 0 }, { "123456789", 99999999 }, { "99999999999", 9600 },
        // An exponent counts; a number beyond 32 bits gives the default rate.
        { "1e20", 9600 }, { "96e2", 9600 }, { "1.152E5", 115200 }, { "3e-1 baud", 0 }, { "-1e20", 9600 },
        { "2e", 2 } };
    for (const auto &c : cases)
        EXPECT_EQ(parseBaudRate(QLatin1String(c.text)), c.baud) << c.text;
}
