// What a pseudo-terminal cannot show of the line settings (framing, flow control, parity
// marking, the rate) is checked on their translation into kernel terms.
#include "corvalib/serial/serial_line_settings.h"
#include "corvalib/serial/serial_termios_translation.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace corvalib;

namespace {

// Builds line settings from reset parameters and checks which kernel flags translateSettings makes
// of them. The helper fills in rate and framing first, then applies the error character and flow
// mode to the same object. The translation tests run over a cooked termios2, so leftovers of the
// old line show up as well as wrong new bits. The last tests skip the kernel side and look at the
// settings and the data mask alone.
LineSettings resetSettings(
    uint32_t baud, int32_t parity, int32_t stopBits, int32_t dataBits, int32_t errorChar, int32_t flowMode)
{
    LineSettings settings;
    prepareResetSettings(settings, baud, parity, stopBits, dataBits);
    setErrorCharAndFlow(settings, errorChar, flowMode);
    return settings;
}

// The start state is set against the results expected later: canonical mode, CR mapping, IGNPAR,
// seven bits with parity and a VMIN of 1. Over a zeroed struct, a translation that forgot to clear
// them would still pass.
termios2 cookedLine()
{
    termios2 kernel {};
    kernel.c_iflag = ICRNL | IXON | IGNPAR | BRKINT;
    kernel.c_oflag = OPOST | ONLCR;
    kernel.c_lflag = ICANON | ECHO | ISIG | IEXTEN;
    kernel.c_cflag = B9600 | CS7 | PARENB | HUPCL;
    kernel.c_cc[VMIN] = 1;
    kernel.c_cc[VTIME] = 5;
    return kernel;
}

TEST(LineTranslation, framingOfEveryParityStopAndDataSetting)
{
    struct Case
    {
        int32_t parity, stopBits, dataBits;
        tcflag_t expected;
    };
    // Parity runs from 0 to 4 as none, odd, even, mark and space; the last two need CMSPAR, with
    // PARODD picking mark. Stop bits 1 means one and a half, which is CSTOPB with five data bits.
    const Case cases[] = {
        { 0, 0, 8, CS8 },
        { 1, 0, 8, CS8 | PARENB | PARODD },
        { 2, 2, 7, CS7 | PARENB | CSTOPB },
        { 3, 0, 6, CS6 | PARENB | PARODD | CMSPAR },
        { 4, 0, 8, CS8 | PARENB | CMSPAR },
        { 0, 1, 5, CS5 | CSTOPB },
    };
    const tcflag_t framingBits = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB;
    for (const Case &c : cases) {
        termios2 kernel = cookedLine();
        ASSERT_EQ(translateSettings(resetSettings(9600, c.parity, c.stopBits, c.dataBits, 0, 0), kernel), 0);
        EXPECT_EQ(kernel.c_cflag & framingBits, c.expected)
            << "parity " << c.parity << " stop " << c.stopBits << " data " << c.dataBits;
        // Without CREAD the receiver stays off, and without CLOCAL the line would depend on
        // carrier detect.
        EXPECT_EQ(kernel.c_cflag & (CLOCAL | CREAD), CLOCAL | CREAD);
    }
}

TEST(LineTranslation, framingTheLineCannotTakeIsRefused)
{
    struct Case
    {
        int32_t parity, stopBits, dataBits;
    };
    // One value is out of range in each row except { 0, 1, 8 }, where one and a half stop bits
    // meet eight data bits.
    const Case cases[] = { { 5, 0, 8 }, { -1, 0, 8 }, { 0, 3, 8 }, { 0, 1, 8 }, { 0, 0, 4 }, { 0, 0, 9 } };
    for (const Case &c : cases) {
        termios2 kernel = cookedLine();
        EXPECT_EQ(
            translateSettings(resetSettings(9600, c.parity, c.stopBits, c.dataBits, 0, 0), kernel), EINVAL)
            << "parity " << c.parity << " stop " << c.stopBits << " data " << c.dataBits;
    }
}

TEST(LineTranslation, alwaysRawWithReadsThatReturnAtOnce)
{
    termios2 kernel = cookedLine();
    ASSERT_EQ(translateSettings(resetSettings(9600, 0, 0, 8, 63, 0), kernel), 0);
    EXPECT_EQ(kernel.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(kernel.c_oflag & OPOST, 0u);
    EXPECT_EQ(kernel.c_iflag & (ICRNL | IXON | IGNPAR | BRKINT | ISTRIP), 0u);
    // With VMIN and VTIME both 0 a read returns at once with whatever is there, even nothing, so
    // polling cannot block.
    EXPECT_EQ(kernel.c_cc[VMIN], 0);
    EXPECT_EQ(kernel.c_cc[VTIME], 0);
}

TEST(LineTranslation, anyRateGoesThroughBotherAndRateZeroKeepsTheLine)
{
    termios2 kernel = cookedLine();
    ASSERT_EQ(translateSettings(resetSettings(250000, 0, 0, 8, 0, 0), kernel), 0);
    EXPECT_EQ(kernel.c_cflag & CBAUD, static_cast<tcflag_t>(BOTHER));
    EXPECT_EQ((kernel.c_cflag >> IBSHIFT) & CBAUD, 0u) << "input rate follows the output rate";
    EXPECT_EQ(kernel.c_ospeed, 250000u);
    EXPECT_EQ(kernel.c_ispeed, 250000u);

    // B0 asks the kernel to hang up by dropping the modem control lines, so a rate of 0 must leave
    // the old rate code and speed alone.
    termios2 kept = cookedLine();
    kept.c_ospeed = 9600;
    ASSERT_EQ(translateSettings(resetSettings(0, 0, 0, 8, 0, 0), kept), 0);
    EXPECT_EQ(kept.c_cflag & CBAUD, static_cast<tcflag_t>(B9600)) << "never B0";
    EXPECT_EQ(kept.c_ospeed, 9600u);
}

TEST(LineTranslation, flowModes)
{
    struct Case
    {
        int32_t flowMode;
        bool hardware, xonXoff;
    };
    // Mode 3 sets neither kind of flow control in the kernel flags, and an unknown mode such as 9
    // acts like mode 0.
    const Case cases[] = { { 0, false, false }, { 1, true, false }, { 2, false, true }, { 3, false, false },
        { 9, false, false } };
    for (const Case &c : cases) {
        termios2 kernel = cookedLine();
        ASSERT_EQ(translateSettings(resetSettings(9600, 0, 0, 8, 0, c.flowMode), kernel), 0);
        EXPECT_EQ((kernel.c_cflag & CRTSCTS) != 0, c.hardware) << "flow " << c.flowMode;
        EXPECT_EQ((kernel.c_iflag & (IXON | IXOFF)) == (IXON | IXOFF), c.xonXoff) << "flow " << c.flowMode;
        EXPECT_EQ(kernel.c_cc[VSTART], 0x11);
        EXPECT_EQ(kernel.c_cc[VSTOP], 0x13);
    }
}

TEST(LineTranslation, parityCheckingMarksErroredBytesOnlyOnALineWithParity)
{
    struct Case
    {
        int32_t parity, errorChar;
        bool marked;
    };
    // Marking needs both parity on the line and an error character above 0 as a signed byte: 200
    // reads as -56, so the last row stays unmarked.
    const Case cases[]
        = { { 2, 63, true }, { 1, 127, true }, { 0, 63, false }, { 2, 0, false }, { 2, 200, false } };
    for (const Case &c : cases) {
        termios2 kernel = cookedLine();
        ASSERT_EQ(translateSettings(resetSettings(9600, c.parity, 0, 8, c.errorChar, 0), kernel), 0);
        EXPECT_EQ((kernel.c_iflag & (INPCK | PARMRK)) == (INPCK | PARMRK), c.marked)
            << "parity " << c.parity << " error character " << c.errorChar;
        EXPECT_EQ(kernel.c_iflag & IGNPAR, 0u) << "errored bytes are never dropped";
    }
}

TEST(LineSettings, errorCharacterSwitchesParityCheckingAsASignedByte)
{
    struct Case
    {
        int32_t errorChar;
        bool checking;
        uint8_t character;
    };
    // The low byte alone counts: 0x13F gives 0x3F, which is 63. 128 becomes -128 and switches
    // checking off, and the stored character is then 0.
    const Case cases[] = { { 63, true, 63 }, { 127, true, 127 }, { 1, true, 1 }, { 0, false, 0 },
        { 128, false, 0 }, { 200, false, 0 }, { 0x13F, true, 63 } };
    for (const Case &c : cases) {
        LineSettings settings;
        setErrorCharAndFlow(settings, c.errorChar, 0);
        EXPECT_EQ(settings.parityCheck, c.checking) << c.errorChar;
        EXPECT_EQ(settings.errorCharReplace, c.checking) << c.errorChar;
        EXPECT_EQ(settings.errorChar, c.character) << c.errorChar;
    }
}

TEST(LineSettings, rtsStaysEnabledUnderFlowNoneOnlyWhenItWasEnabled)
{
    LineSettings settings = resetSettings(9600, 0, 0, 8, 63, 0);
    EXPECT_EQ(settings.rtsControl, RtsControl::disable) << "a reset disables RTS";
    settings.rtsControl = RtsControl::enable; // SioRTS "S"
    setErrorCharAndFlow(settings, 63, 0);
    EXPECT_EQ(settings.rtsControl, RtsControl::enable);
    setErrorCharAndFlow(settings, 63, 1);
    EXPECT_EQ(settings.rtsControl, RtsControl::handshake);
    // Hardware flow has replaced the enabled state with handshake, so going back to no flow finds
    // nothing to keep and RTS ends disabled.
    setErrorCharAndFlow(settings, 63, 0);
    EXPECT_EQ(settings.rtsControl, RtsControl::disable);
    setErrorCharAndFlow(settings, 63, 3);
    EXPECT_EQ(settings.rtsControl, RtsControl::toggle);
}

TEST(LineSettings, dataMaskKeepsEveryBitUnlessDataBitsAreKnown)
{
    EXPECT_EQ(dataMaskFor(5), 0x1F);
    EXPECT_EQ(dataMaskFor(7), 0x7F);
    EXPECT_EQ(dataMaskFor(8), 0xFF);
    // Lengths outside the known range fall back to the full mask, so no received bit is lost. Five
    // bits give (1 << 5) - 1 = 0x1F.
    EXPECT_EQ(dataMaskFor(0), 0xFF);
    EXPECT_EQ(dataMaskFor(9), 0xFF);
}

} // namespace
