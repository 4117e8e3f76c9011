// The tap accessory's frame codec, on the library core directly.

#include "corvalib/ftdi/kestro_protocol.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

using namespace corvalib;

namespace {

// The line values stand in the order baud, parity, stop bits, data bits, error character.
struct EncodeCase
{
    KestroLineParameters line;
    bool fineMode;
    // The expected values agree with a clock divided by the baud rate, rounded, less one. The
    // clock is 2,750,000, or 44,000,000 in fine mode: 2,750,000 / 9600 is 286.46, so 285;
    // 44,000,000 / 128000 is 343.75, so 343.
    uint32_t divisor;
    // Data bits less 5 are in bits 0 and 1, the stop code in bits 2 and 3, the parity code in bits
    // 4 to 6. Space parity (4), stop code 2 and five data bits give 0x40 + 0x08 + 0 = 0x48.
    uint8_t formatLowBits; // bits 0 to 6: data bits, stop code, parity code
};

TEST(KestroProtocol, lineParametersEncodeToFormatByteAndDivisor)
{
    const EncodeCase cases[] = {
        { { 9600, 0, 0, 8, 0 }, false, 285, 0x03 }, { { 115200, 0, 0, 8, 0 }, false, 23, 0x03 },
        { { 921600, 0, 0, 8, 0 }, false, 2, 0x03 }, { { 230400, 0, 0, 8, 0 }, false, 11, 0x03 },
        { { 250000, 0, 0, 8, 0 }, true, 175, 0x03 }, { { 1000000, 0, 0, 8, 0 }, true, 43, 0x03 },
        { { 128000, 0, 0, 8, 0 }, true, 343, 0x03 }, { { 300, 0, 0, 8, 0 }, false, 9166, 0x03 },
        { { 9600, 1, 0, 8, 0 }, false, 285, 0x53 }, // odd parity without error character: code 5
        { { 9600, 1, 0, 8, 63 }, false, 285, 0x13 }, // odd parity with '?' replacing bad bytes
        { { 9600, 4, 2, 5, 1 }, false, 285, 0x48 }, // space parity, two stop bits, five data bits
        { { 9600, 7, 3, 7, 0 }, false, 285, 0x52 }, // unknown codes fall back, parity above 0 still 5
        { { 100, 0, 1, 6, 0 }, false, 27499, 0x05 },
        { { 50000000, 0, 0, 8, 0 }, true, 1, 0x03 }, // divisor held at 1
    };
    for (const EncodeCase &c : cases) {
        SCOPED_TRACE(c.line.baud);
        const std::array<uint8_t, 3> bytes = kestroComParamBytes(c.line);
        // Bit 7 carries the fine mode and is checked apart from the format bits below it.
        EXPECT_EQ((bytes[0] & 0x80) != 0, c.fineMode);
        EXPECT_EQ(bytes[0] & 0x7F, c.formatLowBits);
        EXPECT_EQ(bytes[1] + 256u * bytes[2], c.divisor);
    }
}

// The divisor goes out low byte first: 285 is 0x011D, hence 1D 01 after the format byte. The link
// has its own copy of the commands, so encoding must change neither another command nor the shared
// start table, where command 9 is row 8.
TEST(KestroProtocol, encodingFillsTheCommandOfTheLinkOnly)
{
    KestroLink link;
    kestroEncodeComParams(link, KestroCommand::setDceComParameters, { 9600, 0, 0, 8, 0 });
    const uint8_t expected[] = { 9, 0x03, 0x1D, 0x01 };
    EXPECT_EQ(std::memcmp(link.command(9).bytes, expected, 4), 0);
    EXPECT_EQ(link.command(2).bytes[1], 0);
    EXPECT_EQ(kestroCommandTable[8].bytes[1], 0) << "the start table stays as it was";
}

struct DecodeCase
{
    // Divisor bits 0 to 15, low byte first, then a byte with divisor bits 16 and 17 at the bottom,
    // data bits less 5 in bits 2 and 3, parity in bits 4 and 5, and the flags for rate and format
    // detected in bits 6 and 7.
    uint8_t bytes[3];
    // Its order is baud, data bits, parity, unlike the line parameters below.
    KestroDetection detection;
    KestroLineParameters stored;
};

// The rates agree with 44,000,000 / divisor, rounded to a multiple of 300: divisor 383 gives
// 114882, then 114900, then the standard 115200. What was not detected is stored as 9600, or as
// eight data bits without parity, even where the returned detection shows other values.
TEST(KestroProtocol, detectedParametersDecodeAndAreStored)
{
    const DecodeCase cases[] = {
        // divisor 4583: 9600 bit/s, 8 data bits, no parity, rate and format detected
        { { 0xE7, 0x11, 0xCC }, { 9600, 8, 0, true, true }, { 9600, 0, 0, 8, 0 } },
        { { 0xF4, 0x08, 0xE8 }, { 19200, 7, 2, true, true }, { 19200, 2, 0, 7, 0 } },
        // 114900 after rounding to 300s, aligned to the standard rate
        { { 0x7F, 0x01, 0x5C }, { 115200, 8, 1, true, false }, { 115200, 0, 0, 8, 0 } },
        // rate not detected: the record keeps 9600 whatever the divisor says
        { { 0xF4, 0x08, 0x8C }, { 19200, 8, 0, false, true }, { 9600, 0, 0, 8, 0 } },
        // a zero divisor is no rate at all; the largest divisor is still 300 bit/s
        { { 0x00, 0x00, 0xC0 }, { 0, 5, 0, false, true }, { 9600, 0, 0, 5, 0 } },
        { { 0xFF, 0xFF, 0x43 }, { 300, 5, 0, true, false }, { 300, 0, 0, 8, 0 } },
    };
    for (const DecodeCase &c : cases) {
        SCOPED_TRACE(testing::Message()
            << std::hex << int(c.bytes[0]) << ' ' << int(c.bytes[1]) << ' ' << int(c.bytes[2]));
        // These start values differ from the defaults 9600, 0, 0 and 8, so a field that decoding
        // fails to write shows up. The error character is not part of a detection and must stay
        // 63.
        KestroLineParameters line { 57600, 2, 2, 6, 63 };
        const KestroDetection d = kestroDecodeDetectedParams(c.bytes, line);
        EXPECT_EQ(d.baud, c.detection.baud);
        EXPECT_EQ(d.dataBits, c.detection.dataBits);
        EXPECT_EQ(d.parity, c.detection.parity);
        EXPECT_EQ(d.baudDetected, c.detection.baudDetected);
        EXPECT_EQ(d.formatDetected, c.detection.formatDetected);
        EXPECT_EQ(line.baud, c.stored.baud);
        EXPECT_EQ(line.parity, c.stored.parity);
        EXPECT_EQ(line.stopBits, c.stored.stopBits) << "one stop bit, as the scan's note says";
        EXPECT_EQ(line.dataBits, c.stored.dataBits);
        EXPECT_EQ(line.errorChar, 63);
    }
}

// Gives a link in the state a read leaves behind, with the parse position still at the start. The
// bytes must fit into the link's buffer.
KestroLink linkHolding(const std::vector<uint8_t> &bytes)
{
    KestroLink link;
    std::copy(bytes.begin(), bytes.end(), link.buffer.begin());
    link.size = static_cast<int32_t>(bytes.size());
    return link;
}

// The low five bits of a byte are the message number, so 0xE0 counts as 0. Numbers without a table
// entry still return true and use up one byte, so a caller must expect numbers such as 0, 15 and
// 31.
TEST(KestroProtocol, strayBytesAreSkippedOneByOne)
{
    KestroLink link = linkHolding({ 0x00, 0x0F, 0x1F, 0xE0, 0x09, 0x02, 0x00 });
    std::vector<int> ids;
    for (int id = 0; kestroParseMessage(link, id);)
        ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<int> { 0, 15, 31, 0, 9 }));
    EXPECT_EQ(link.message(9).bytes[1], 2);
    EXPECT_EQ(link.carry, 0);
}

// 0xC4 is message 4 with flag bits above the number. The entry keeps the byte whole, so the flags
// can still be read from it.
TEST(KestroProtocol, aMessageIsCopiedWithItsFlagsIntoItsEntry)
{
    KestroLink link = linkHolding({ 0xC4, 0x34, 0x12, 'x' });
    int id = 0;
    ASSERT_TRUE(kestroParseMessage(link, id));
    EXPECT_EQ(id, KestroMessage::dteData);
    const uint8_t expected[] = { 0xC4, 0x34, 0x12, 'x' };
    EXPECT_EQ(std::memcmp(link.message(4).bytes, expected, 4), 0);
    EXPECT_FALSE(kestroParseMessage(link, id));
}

// Message 8 needs six bytes and only three are here. They move to the front of the buffer for the
// next read to continue, and the position is set to the end so that nothing is parsed twice.
TEST(KestroProtocol, anIncompleteMessageMovesToTheCarryArea)
{
    KestroLink link = linkHolding({ 0x09, 0x01, 0x00, 0x08, 0x03, 0x10 });
    int id = 0;
    ASSERT_TRUE(kestroParseMessage(link, id));
    EXPECT_FALSE(kestroParseMessage(link, id));
    EXPECT_EQ(link.carry, 3);
    EXPECT_EQ(link.position, link.size);
    EXPECT_EQ(link.buffer[0], 0x08);
    EXPECT_EQ(link.buffer[2], 0x10);
}

// The lengths include the leading number byte. Row i holds number i + 1, which lookups by number
// rely on.
TEST(KestroProtocol, tablesHoldTheFrameLengthsAndDescriptions)
{
    const int commandLengths[] = { 2, 4, 1, 4, 1, 1, 1, 1, 4, 2, 1 };
    const int messageLengths[] = { 3, 4, 4, 4, 4, 1, 1, 6, 3, 3, 2, 7, 7, 7 };
    for (int i = 0; i < kestroCommandCount; ++i) {
        EXPECT_EQ(kestroCommandTable[i].length, commandLengths[i]);
        EXPECT_EQ(kestroCommandTable[i].bytes[0], i + 1);
    }
    for (int i = 0; i < kestroMessageCount; ++i)
        EXPECT_EQ(kestroMessageTable[i].length, messageLengths[i]);
    EXPECT_STREQ(kestroCommandTable[0].text, "CMT 01 - Data Acquisition Control");
    // The dash here is the single byte 0x96, not UTF-8, and the comparison is byte for byte; row 0
    // has a plain hyphen.
    EXPECT_STREQ(kestroCommandTable[9].text, "CMT 10 \x96 Communication Parameter Detection Control");
    EXPECT_STREQ(kestroMessageTable[13].text, "RMT 14 \x96 Detected Communication Parameters Message");
}

// The flag is true for the DCE side. Parity 1 is O and 2 is E, while 0 and the unknown 3 both give
// N. The stop bit is printed as 1, in line with what decoding stores.
TEST(KestroProtocol, notesNameTheSideRateParityAndDataBits)
{
    EXPECT_EQ(kestroScanResultText(false, 9600, 8, 0), "KESTROSCAN results: DTE 9600,N,8,1");
    EXPECT_EQ(kestroScanResultText(true, 19200, 7, 2), "KESTROSCAN results: DCE 19200,E,7,1");
    EXPECT_EQ(kestroScanResultText(true, 115200, 8, 1), "KESTROSCAN results: DCE 115200,O,8,1");
    EXPECT_EQ(kestroScanResultText(false, 300, 5, 3), "KESTROSCAN results: DTE 300,N,5,1");
    EXPECT_EQ(kestroVersionText(7), "KESTROVERSION: 7");
    EXPECT_STREQ(kestroScanRunningText, "KESTROSCAN running");
}

} // namespace
