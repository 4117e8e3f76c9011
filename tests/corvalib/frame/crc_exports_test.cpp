/*
 * Calls the CRC and bitrate exports through pointers bound to the loaded library and compares the
 * answers with known results. A catalogue row supplies the parameters, the crc helper puts them in
 * the export's argument order, and the characters "123456789" are the usual data. Some tests pick
 * rows by position (9, 10 and 17), so inserting or moving a row changes what they compare. Others
 * build rows on the spot for empty ranges and for orders outside 1 to 32.
 */
#include "corvalib/corvalib.h"
#include "tests/common/corvalib_library.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace {

// The bytes of the text as elements, without an end marker: the CRC export takes a range.
std::vector<int16_t> bytesAsElements(std::string_view text)
{
    return std::vector<int16_t>(text.begin(), text.end());
}

// The table and the tests fill this by position. Several neighbouring fields share a type, so
// swapping two of them would still compile and feed the CRC the wrong parameters.
struct CatalogueEntry
{
    const char *name;
    int32_t order;
    uint32_t polynom;
    uint32_t init;
    bool refIn;
    bool refOut;
    uint32_t xorOut;
    uint32_t check; // over "123456789"
};

// Check values of the published CRC catalogue; together they cover small and odd orders, the
// full 32 bits, each reflection alone and both, non-zero initial values and final XORs.
const CatalogueEntry catalogue[] = {
    { "CRC-3/GSM", 3, 0x3, 0x0, false, false, 0x7, 0x4 },
    { "CRC-4/G-704", 4, 0x3, 0x0, true, true, 0x0, 0x7 },
    { "CRC-5/USB", 5, 0x05, 0x1F, true, true, 0x1F, 0x19 },
    { "CRC-6/G-704", 6, 0x03, 0x00, true, true, 0x00, 0x06 },
    { "CRC-7/MMC", 7, 0x09, 0x00, false, false, 0x00, 0x75 },
    { "CRC-8/SMBUS", 8, 0x07, 0x00, false, false, 0x00, 0xF4 },
    { "CRC-8/MAXIM-DOW", 8, 0x31, 0x00, true, true, 0x00, 0xA1 },
    { "CRC-10/ATM", 10, 0x233, 0x000, false, false, 0x000, 0x199 },
    { "CRC-12/UMTS", 12, 0x80F, 0x000, false, true, 0x000, 0xDAF },
    { "CRC-16/IBM-3740", 16, 0x1021, 0xFFFF, false, false, 0x0000, 0x29B1 },
    { "CRC-16/ARC", 16, 0x8005, 0x0000, true, true, 0x0000, 0xBB3D },
    { "CRC-16/MODBUS", 16, 0x8005, 0xFFFF, true, true, 0x0000, 0x4B37 },
    { "CRC-16/XMODEM", 16, 0x1021, 0x0000, false, false, 0x0000, 0x31C3 },
    { "CRC-16/KERMIT", 16, 0x1021, 0x0000, true, true, 0x0000, 0x2189 },
    { "CRC-16/GENIBUS", 16, 0x1021, 0xFFFF, false, false, 0xFFFF, 0xD64E },
    { "CRC-24/OPENPGP", 24, 0x864CFB, 0xB704CE, false, false, 0x000000, 0x21CF02 },
    { "CRC-31/PHILIPS", 31, 0x04C11DB7, 0x7FFFFFFF, false, false, 0x7FFFFFFF, 0x0CE9E46C },
    { "CRC-32/ISO-HDLC", 32, 0x04C11DB7, 0xFFFFFFFF, true, true, 0xFFFFFFFF, 0xCBF43926 },
    { "CRC-32/BZIP2", 32, 0x04C11DB7, 0xFFFFFFFF, false, false, 0xFFFFFFFF, 0xFC891918 },
    { "CRC-32/MPEG-2", 32, 0x04C11DB7, 0xFFFFFFFF, false, false, 0x00000000, 0x0376E6E7 },
    { "CRC-32/ISCSI", 32, 0x1EDC6F41, 0xFFFFFFFF, true, true, 0xFFFFFFFF, 0xE3069283 },
};

// The library object has to stay the first member: the initialisers of the two pointers look their
// functions up in it, and members are initialised in declaration order.
class CrcExports : public testing::Test
{
protected:
    tess::test::CorvalibLibrary lib;
    decltype(&libCalcCRC) calcCrc = CORVALIB_BOUND(lib, libCalcCRC);
    decltype(&libAlignToStdBitrate) align = CORVALIB_BOUND(lib, libAlignToStdBitrate);
    const std::vector<int16_t> check = bytesAsElements("123456789");

    // Both ends are inclusive indices, so 0 and 8 cover nine elements. The export works in signed
    // 32 bits; the casts carry 0xFFFFFFFF in as -1 and bring the result back unsigned, as the
    // table holds it.
    uint32_t crc(const CatalogueEntry &e, const std::vector<int16_t> &data, int32_t first, int32_t last)
    {
        return static_cast<uint32_t>(
            calcCrc(e.order, static_cast<int32_t>(e.polynom), static_cast<int32_t>(e.init),
                static_cast<int32_t>(e.xorOut), e.refIn ? 1 : 0, e.refOut ? 1 : 0, data.data(), first, last));
    }
};

TEST_F(CrcExports, CatalogueCheckValues)
{
    for (const CatalogueEntry &e : catalogue)
        EXPECT_EQ(crc(e, check, 0, 8), e.check) << e.name;
}

TEST_F(CrcExports, ReflectionFlagsCountOnlyAboveZero)
{
    const CatalogueEntry &arc = catalogue[10];
    // Flags 5 and 7 reflect just as 1 does and give the ARC row's 0xBB3D; -1 in the next call
    // counts as no reflection.
    EXPECT_EQ(calcCrc(16, 0x8005, 0, 0, 5, 7, check.data(), 0, 8), static_cast<int32_t>(arc.check));
    EXPECT_EQ(calcCrc(16, 0x8005, 0, 0, -1, -1, check.data(), 0, 8),
        static_cast<int32_t>(crc({ "", 16, 0x8005, 0, false, false, 0, 0 }, check, 0, 8)));
}

TEST_F(CrcExports, EmptyRangeGivesTheInitialValueThroughReflectionXorAndMask)
{
    // A last index one below the first means no elements, so the initial value comes back as it
    // is.
    EXPECT_EQ(crc({ "", 16, 0x1021, 0xFFFF, false, false, 0, 0 }, check, 5, 4), 0xFFFFu);
    // The initial value is wider than the order: 0x12345 cut to 16 bits is 0x2345.
    EXPECT_EQ(crc({ "", 16, 0x1021, 0x12345, false, false, 0, 0 }, check, 1, 0), 0x2345u);
    // Pins the order of the final steps: 0x01 mirrored over eight bits is 0x80, and XOR with 0x0F
    // gives 0x8F. With the XOR first the result would be 0x70.
    EXPECT_EQ(crc({ "", 8, 0x07, 0x01, false, true, 0x0F, 0 }, check, 3, 2), 0x8Fu);
}

TEST_F(CrcExports, OnlyTheLowByteOfEachElementCounts)
{
    const CatalogueEntry &crc32 = catalogue[17];
    std::vector<int16_t> wide = check;
    // Fills the high byte only: '1' goes from 0x31 to 0x7F31.
    for (int16_t &element : wide)
        element = static_cast<int16_t>(element | 0x7F00);
    EXPECT_EQ(crc(crc32, wide, 0, 8), crc32.check);

    // As 16 bits -1 is 0xFFFF, so its low byte is the same 0xFF as that of 255.
    const std::vector<int16_t> minusOne { -1, -1 };
    const std::vector<int16_t> byte255 { 255, 255 };
    EXPECT_EQ(crc(crc32, minusOne, 0, 1), crc(crc32, byte255, 0, 1));
}

TEST_F(CrcExports, RangeSelectsTheElementsAndNeverStartsBeforeTheBuffer)
{
    const CatalogueEntry &crc16 = catalogue[9];
    // Indices 2 to 4 of the check text are '3', '4' and '5'.
    EXPECT_EQ(crc(crc16, check, 2, 4), crc(crc16, bytesAsElements("345"), 0, 2));
    // AddressSanitizer would report a read before the buffer.
    for (int32_t first : { -1, -5, INT32_MIN })
        EXPECT_EQ(crc(crc16, check, first, 4), crc(crc16, check, 0, 4)) << first;
}

TEST_F(CrcExports, OrderOutsideOneTo32IsClamped)
{
    for (const CatalogueEntry &e : catalogue) {
        // Only rows of order 32 have a check value that a larger, clamped order can be held
        // against.
        if (e.order != 32)
            continue;
        for (int32_t order : { 33, 64, 1000, 0x7FFFFFFF }) {
            const CatalogueEntry wide { e.name, order, e.polynom, e.init, e.refIn, e.refOut, e.xorOut,
                e.check };
            EXPECT_EQ(crc(wide, check, 0, 8), e.check) << e.name << " order " << order;
        }
    }
    const CatalogueEntry parity { "order 1", 1, 0x1, 0x0, false, false, 0x0, 0 };
    const uint32_t orderOne = crc(parity, check, 0, 8);
    // A CRC of one bit can only be 0 or 1. The computed value then serves as the reference for the
    // orders below 1.
    EXPECT_LE(orderOne, 1u);
    for (int32_t order : { 0, -1, -32, static_cast<int32_t>(0x80000000) }) {
        const CatalogueEntry low { "low", order, 0x1, 0x0, false, false, 0x0, 0 };
        EXPECT_EQ(crc(low, check, 0, 8), orderOne) << "order " << order;
    }
}

TEST_F(CrcExports, AlignToStandardBitrate)
{
    // The window is 5 % either side, ends included: for 9600 it runs from 9120 to 10080. A rate
    // outside every window comes back unchanged, as 9119 and 10100 do.
    const struct
    {
        int32_t measured;
        int32_t aligned;
    } cases[] = {
        { 9700, 9600 },
        { 9120, 9600 },
        { 10080, 9600 },
        { 10100, 10100 },
        { 9119, 9119 },
        { 600, 600 },
        { 115000, 115200 },
        { 110, 110 },
        { 105, 110 },
        { 104, 104 },
        { 967680, 921600 },
        { 967681, 967681 },
        { 0, 0 },
        // 100 x 42959673 wraps to 1000004 in 32 bits, inside the 9600 window: the products must not wrap.
        { 42959673, 42959673 },
        { 2147483647, 2147483647 },
        { -1, -1 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(align(c.measured), c.aligned) << c.measured;
}

} // namespace
