// The project settings dialog's field checks and channel lists as pure functions.

#include "project/ProjectSettingsChecks.h"
#include "project/ProjectSettingsPortLists.h"
#include "tests/common/qstring_printer.h"

#include <gtest/gtest.h>

using namespace ProjectSettingsChecks;

// The check returns a usable text even when it refuses. Zero is shown as None and fractions are
// cut, so 2.5 becomes 2; values outside 1 to 99999999 are moved to the nearer end, and text
// without a number becomes 1. 0.4 is refused and does not count as the accepted 0.
TEST(ProjectSettingsChecks, baudRateTexts)
{
    struct Case
    {
        const char *typed;
        const char *text;
        bool accepted;
    };
    const Case cases[] = {
        { "None", "None", true },
        { "none", "None", true },
        { "0", "None", true },
        { "9600", "9600", true },
        { " 100000 ", "100000", true },
        { "2.5", "2", true },
        { "1e3", "1000", true },
        { "99999999", "99999999", true },
        { "100000000", "99999999", false },
        { "-5", "1", false },
        { "0.4", "1", false },
        { "", "1", false }, // "Custom Rate" emptied and left so
        { "fast", "1", false },
        { "Custom Rate", "1", false },
    };
    for (const Case &c : cases) {
        const BaudRateCheck check = checkBaudRate(QString::fromLatin1(c.typed));
        EXPECT_EQ(check.text, QLatin1String(c.text)) << c.typed;
        EXPECT_EQ(check.accepted, c.accepted) << c.typed;
    }
}

// A number is tried first, and its fraction and anything after it are dropped: "12.5 x" gives 12.
// Only a single character that is not a digit stands for its own code, as "#" does for 35. Numbers
// outside 0 to 255 are refused and moved to the nearer end.
TEST(ProjectSettingsChecks, parityErrorCharacterTexts)
{
    struct Case
    {
        const char *typed;
        int value;
        const char *text;
        bool accepted;
    };
    const Case cases[] = {
        { "(ignore)", 0, "(ignore)", true }, { "35 ('#')", 35, "35 ('#')", true },
        { "#", 35, "35 ('#')", true }, { "A", 65, "65 ('A')", true },
        { "7", 7, "07", true }, // a digit is a number, not the character 7 (55)
        { "55", 55, "55 ('7')", true }, { "200", 200, "200", true }, { "248", 248, "248", true },
        { "12.5 x", 12, "12", true }, { "300", 255, "255", false }, { "100000", 255, "255", false },
        { "-3", 0, "(ignore)", false },
        { "ab", 63, "63 ('?')", false }, // no number: the previous value stays
    };
    for (const Case &c : cases) {
        // 63 plays the previous value, which comes back only for text that is neither a number nor
        // a single character.
        const ParityErrorCharCheck check = checkParityErrorChar(QString::fromLatin1(c.typed), 63);
        EXPECT_EQ(check.value, c.value) << c.typed;
        EXPECT_EQ(check.text, QLatin1String(c.text)) << c.typed;
        EXPECT_EQ(check.accepted, c.accepted) << c.typed;
    }
    // Every entry of the list reads back as itself.
    for (int code : { 0, 35, 42, 63, 248 })
        EXPECT_EQ(checkParityErrorChar(parityErrorCharText(uint8_t(code)), 1).value, code);
}

// The character is added for codes 32 to 126, and both ends are tested with their neighbours or
// near them. Codes below 10 get a leading zero, except 0, which means ignore.
TEST(ProjectSettingsChecks, parityErrorCharacterShowsPrintableCharactersOnly)
{
    EXPECT_EQ(parityErrorCharText(0), "(ignore)");
    EXPECT_EQ(parityErrorCharText(7), "07");
    EXPECT_EQ(parityErrorCharText(32), "32 (' ')");
    EXPECT_EQ(parityErrorCharText(126), "126 ('~')");
    EXPECT_EQ(parityErrorCharText(127), "127");
    EXPECT_EQ(parityErrorCharText(248), "248");
}

// The standard range is tested from 110 to 230400, with a lower, a higher and an in-between rate
// that do not belong to it.
TEST(ProjectSettingsChecks, standardRatesPortNamesAndRateQuestions)
{
    for (int32_t rate : { 110, 9600, 56000, 230400 })
        EXPECT_TRUE(isStandardBaudRate(rate)) << rate;
    for (int32_t rate : { 0, 50, 100000, 460800 })
        EXPECT_FALSE(isStandardBaudRate(rate)) << rate;

    // A description is cut only when its opening and closing parenthesis are both there; spaces
    // around the name go too.
    EXPECT_EQ(stripPortDescription("COM3  (ttyUSB0 - FT232R USB UART)"), "COM3");
    EXPECT_EQ(stripPortDescription("  TAP0 "), "TAP0");
    EXPECT_EQ(stripPortDescription("COM3 (x"), "COM3 (x");
    EXPECT_EQ(stripPortDescription("x)"), "x)");

    EXPECT_TRUE(
        unusualRateQuestion(50).startsWith("You are using an extremly low baud rate (50 baud). \r\n"));
    EXPECT_TRUE(
        unusualRateQuestion(100000).startsWith("You are using a non-standard baud rate (100000 baud). \r\n"));
    EXPECT_TRUE(unusualRateQuestion(110).endsWith("Are you sure you want to apply the new settings?"));
}

namespace {

// The ports are deliberately out of order, and COM300 is one the lists leave out.
const QString ports
    = QStringLiteral("COM9  (ttyUSB0 - FT232R)\r\nCOM1  (ttyS0 - 16550A)\r\nCOM300  (x - y)\r\n");

} // namespace

TEST(ProjectSettingsPortLists, comPortsThenTapsPairedByPosition)
{
    using namespace ProjectSettingsPortLists;
    // Tap 3 has no partner in the second list, so only the pair 0 and 1 is offered. The last list
    // alternates between the channels: 4 and 8 go to the first, 5 and 9 to the second.
    const Taps taps { { 0, 3 }, { 1 }, 1, { 4, 5, 8, 9 } };

    const Lists sendReceive = build(ports, false, taps);
    const QStringList comOnly { serialPortsHeader, "COM1  (ttyS0 - 16550A)", "COM9  (ttyUSB0 - FT232R)" };
    EXPECT_EQ(sendReceive.channel1, comOnly);
    EXPECT_EQ(sendReceive.channel2, comOnly);

    // Only monitoring offers taps; the same input without it gave COM ports alone.
    const Lists monitoring = build(ports, true, taps);
    EXPECT_EQ(monitoring.channel1, comOnly + QStringList({ usbTapsHeader, "TAP0", "WTP4", "WTP8" }));
    EXPECT_EQ(monitoring.channel2, comOnly + QStringList({ usbTapsHeader, "TAP1", "WTP5", "WTP9" }));

    const Lists tapsOnly = build(QString(), true, taps);
    EXPECT_EQ(tapsOnly.channel1.first(), usbTapsHeader);
    EXPECT_TRUE(build(QString(), true, Taps {}).channel1.isEmpty()) << "no header without entries";
}

TEST(ProjectSettingsPortLists, pickingAnEntry)
{
    using namespace ProjectSettingsPortLists;
    const Lists lists = build(ports, true, Taps { { 0 }, { 1 }, 1, {} });

    // An empty pickedText means the chosen entry stays as it is; otherText is what the opposite
    // field should change to.
    const Pick tap = pick("TAP0", lists.channel1, lists.channel2);
    EXPECT_FALSE(tap.pickedText);
    EXPECT_EQ(tap.otherText, QStringLiteral("TAP1"));

    const Pick com = pick("COM9  (ttyUSB0 - FT232R)", lists.channel1, lists.channel2);
    EXPECT_FALSE(com.pickedText);
    EXPECT_FALSE(com.otherText) << "a COM port leaves the other field alone";

    // A header is not a port, so picking it yields the first entry below it, without its
    // description.
    EXPECT_EQ(pick(serialPortsHeader, lists.channel1, lists.channel2).pickedText, QStringLiteral("COM1"));
    // The lists are swapped because the pick is made in the second field here, hence TAP1 and not
    // TAP0.
    EXPECT_EQ(pick(usbTapsHeader, lists.channel2, lists.channel1).pickedText, QStringLiteral("TAP1"));
    const Pick typed = pick("COM4", lists.channel1, lists.channel2);
    EXPECT_FALSE(typed.pickedText || typed.otherText);
}
