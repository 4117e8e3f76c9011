/*
 * Checks the checksum calculator against known results over the digits 1 to 9 and against its
 * error cases. A specifier text chooses the method, calc applies it to an inclusive range of
 * elements and returns hex text, and calcCRCWithParameters gives the CRC as a number. The CRC
 * methods call the core library, while the plain sums work without it, as the last test shows. Bad
 * specifiers and a missing library both raise ChecksumCalcError, with different numbers and
 * sources.
 */
#include "tests/sequence/checksum_test_support.h"

#include "tests/common/scoped_core_library.h"

#include "binding/modDLLSupport.h"
#include "sequence/ClChecksumCalcError.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace checksumtest;

namespace {

// Both texts are compared exactly, so expected values need capital letters and their leading
// zeros.
struct CheckValue
{
    const char *specifier;
    const char *expected;
};

// The range 0 to 8 includes both ends and so covers nine elements. Mind the order of the two
// flags: calc takes the separator first, this helper the byte order first. A new calculator is
// made for each call, so nothing carries over.
QString checksumOfNineDigits(const QString &specifier, bool bigEndian = true, bool separator = false)
{
    return ClChecksumCalc().calc(asciiSequence("123456789"), 0, 8, specifier, separator, bigEndian);
}

} // namespace

// The catalogue check values over "123456789"; the CRCs come from the core library.
TEST(ChecksumCheckValues, everyNamedChecksumOverTheNineDigits)
{
    // The codes 0x31 to 0x39 add up to 477, or 0x01DD: MOD256 keeps DD, and its negative is 0x100
    // - 0xDD = 0x23, the same as LRC. LRC-ASCII adds 0x12 + 0x34 + 0x56 + 0x78 = 0x114, keeps 14
    // and negates it to EC. A leading minus on CRC-16 turns BB3D into 0x10000 - 0xBB3D = 44C3.
    // Letter case and spaces in a specifier make no difference.
    const CheckValue cases[] = {
        { "MOD256", "DD" },
        { "-MOD256", "23" },
        { "LRC", "23" },
        { "MOD65536", "01DD" },
        { "XOR", "31" },
        { "LRC-ASCII", "EC" }, // pairs 12 34 56 78; the odd 9 is left out
        { "CRC-7", "75" },
        { "CRC-8", "F4" },
        { "CRC-DOW", "A1" },
        { "CRC-CCITT", "29B1" },
        { "CRC-16", "BB3D" },
        { "CRC-XMODEM", "31C3" },
        { "CRC-MODBUS", "4B37" },
        { "CRC-32", "CBF43926" },
        { "-CRC-16", "44C3" },
        { "-CRC-32", "CBF43926" },
        { "-CRC-7", "8B" }, // 32-bit complement of 75, last byte
        { "CRC:8,07,00,00,No,Yes", "2F" },
        { "CRC:24,864CFB,B704CE,0,No,No", "21CF02" },
        { "crc: 16 , 1021 , ffff , 0000 , no , no", "29B1" },
        { " crc-modbus ", "4B37" },
    };
    for (const CheckValue &c : cases)
        EXPECT_EQ(checksumOfNineDigits(QString::fromLatin1(c.specifier)), QString::fromLatin1(c.expected))
            << c.specifier;
}

TEST(ChecksumCalc, multiByteResultsInEitherByteOrderWithOptionalSeparator)
{
    // Little endian reverses whole bytes, not digits: 4B37 becomes 374B. The separator is one
    // space between bytes, with none at the end.
    EXPECT_EQ(checksumOfNineDigits(QStringLiteral("CRC-MODBUS"), false), QStringLiteral("374B"));
    EXPECT_EQ(checksumOfNineDigits(QStringLiteral("CRC-32"), false), QStringLiteral("2639F4CB"));
    EXPECT_EQ(checksumOfNineDigits(QStringLiteral("CRC-32"), true, true), QStringLiteral("CB F4 39 26"));
    EXPECT_EQ(checksumOfNineDigits(QStringLiteral("CRC:24,864CFB,B704CE,0,No,No"), false, true),
        QStringLiteral("02 CF 21"));
    // One byte has no order.
    EXPECT_EQ(checksumOfNineDigits(QStringLiteral("XOR"), false, true), QStringLiteral("31"));
}

TEST(ChecksumCalc, sumsAddTheSignedElementValues)
{
    // The wildcard is a negative element and takes part in sums with its own value. With 1 added
    // the sum is -62, which is C2 in one byte and FFC2 in two, and LRC negates it to 3E.
    const ClSequence withWildcard = sequenceOf({ SpecialCharacter::AnyByte, 1 });
    ClChecksumCalc calc;
    EXPECT_EQ(calc.calc(withWildcard, 0, 1, QStringLiteral("MOD256"), false, true), QStringLiteral("C2"));
    EXPECT_EQ(calc.calc(withWildcard, 0, 1, QStringLiteral("MOD65536"), false, true), QStringLiteral("FFC2"));
    EXPECT_EQ(calc.calc(withWildcard, 0, 1, QStringLiteral("LRC"), false, true), QStringLiteral("3E"));
    EXPECT_EQ(calc.calc(withWildcard, 0, 1, QStringLiteral("XOR"), false, true), QStringLiteral("C0"));
}

TEST(ChecksumCalc, rangeIsHeldInsideTheSequence)
{
    const ClSequence digits = asciiSequence("123456789");
    ClChecksumCalc calc;
    const QString whole = calc.calc(digits, 0, 8, QStringLiteral("CRC-16"), false, true);
    // A start below 0 counts as 0, an end past the last element as the last one, and an end of -1
    // also means the last one.
    EXPECT_EQ(calc.calc(digits, -4, 8, QStringLiteral("CRC-16"), false, true), whole);
    EXPECT_EQ(calc.calc(digits, 0, 100, QStringLiteral("CRC-16"), false, true), whole);
    EXPECT_EQ(calc.calc(digits, 0, -1, QStringLiteral("CRC-16"), false, true), whole);
    // Both ends are included: elements 1 and 2 are the digits 2 and 3, and 0x32 + 0x33 = 0x65.
    EXPECT_EQ(calc.calc(digits, 1, 2, QStringLiteral("MOD256"), false, true), QStringLiteral("65"));
    // A range without elements gives an empty text and no error, whether it is reversed, starts
    // past the end or lies in an empty sequence.
    EXPECT_EQ(calc.calc(digits, 5, 4, QStringLiteral("CRC-16"), false, true), QString());
    EXPECT_EQ(calc.calc(digits, 9, 20, QStringLiteral("MOD256"), false, true), QString());
    EXPECT_EQ(calc.calc(ClSequence(), 0, 0, QStringLiteral("MOD256"), false, true), QString());
}

TEST(ChecksumCalc, lrcAsciiReadsEachPairUpToItsFirstNonDigit)
{
    ClChecksumCalc calc;
    // "3Z" counts 3 and "Z3" counts 0: 0x3A + 0x03 + 0 = 0x3D, negated 0xC3.
    EXPECT_EQ(calc.calc(asciiSequence("3a3ZZ3"), 0, 5, QStringLiteral("LRC-ASCII"), false, true),
        QStringLiteral("C3"));
}

TEST(ChecksumCalc, unknownSpecifiersAndBrokenCrcFormsRaiseIllegalSpecification)
{
    // The CRC form needs exactly six fields, a decimal width from 1 to 32 and hex numbers of at
    // most eight digits without a prefix; each row breaks one of these rules. The minus sign is
    // refused for the methods listed here, though MOD256 and several CRCs accept it.
    const char *specifiers[] = {
        "NOSUCH",
        "-XOR",
        "-LRC",
        "-MOD65536",
        "-LRC-ASCII",
        "CRC:0,07,00,00,No,No",
        "CRC:33,07,00,00,No,No",
        "CRC:x,07,00,00,No,No",
        "CRC:8,07,00,00,No",
        "CRC:8,07,00,00,No,No,No",
        "CRC:8,,00,00,No,No",
        "CRC:8,0G,00,00,No,No",
        "CRC:8,0x07,00,00,No,No",
        "CRC:8,000000007,00,00,No,No",
        "CRC-",
    };
    for (const char *specifier : specifiers) {
        try {
            checksumOfNineDigits(QString::fromLatin1(specifier));
            // Reached only when no error was raised, so a specifier that is wrongly accepted does
            // not pass silently.
            ADD_FAILURE() << "no error for " << specifier;
        } catch (const ChecksumCalcError &error) {
            // The sum is formed as unsigned because it does not fit a signed 32-bit integer; the
            // cast gives the negative number that the error carries.
            EXPECT_EQ(error.number(), static_cast<int32_t>(0x80040000u + 1002u)) << specifier;
            EXPECT_EQ(error.source(), QStringLiteral("ClCalcChecksm"));
            EXPECT_EQ(error.description(), QStringLiteral("Illegal CRC checksum specification"));
        }
    }
}

TEST(ChecksumCalc, lrcAsciiOverASpecialCharacterRaises)
{
    // Here the wildcard is the second half of a pair and has to be read as a hex digit, which it
    // cannot be.
    const ClSequence withWildcard = sequenceOf({ '0', SpecialCharacter::AnyByte });
    EXPECT_THROW(ClChecksumCalc().calc(withWildcard, 0, 1, QStringLiteral("LRC-ASCII"), false, true),
        ChecksumCalcError);
    // A lone last element is never read.
    EXPECT_EQ(ClChecksumCalc().calc(sequenceOf({ '0', '1', SpecialCharacter::AnyByte }), 0, 2,
                  QStringLiteral("LRC-ASCII"), false, true),
        QStringLiteral("FF"));
}

TEST(ChecksumCalc, crcParametersAreHeldInsideTheirRanges)
{
    const std::vector<int16_t> digits { '1', '2', '3', '4', '5', '6', '7', '8', '9' };
    ClChecksumCalc calc;
    // Width 40 is 32: CRC-32 over every element, however far the range reaches.
    EXPECT_EQ(calc.calcCRCWithParameters(40, 0x04C11DB7, -1, -1, true, true, digits, -5, 100),
        static_cast<int32_t>(0xCBF43926u));
    EXPECT_EQ(calc.calcCRCWithParameters(16, 0x1021, 0xFFFF, 0, false, false, digits, 0, -1), 0x29B1);
    // No elements at all: the initial value passed through.
    EXPECT_EQ(calc.calcCRCWithParameters(16, 0x1021, 0xFFFF, 0, false, false, {}, 0, 8), 0xFFFF);
}

// The binding finds no library in an empty folder, nor on the default search path.
TEST(ChecksumCalc, missingCoreLibraryRaisesCallErrorAndLeavesCrcLinesInvalid)
{
    // Declared before the library guard so that it is destroyed after it: the folder must exist
    // for as long as the guard points there.
    QTemporaryDir emptyFolder;
    ASSERT_TRUE(emptyFolder.isValid());
    const tess::test::ScopedCoreLibrary library(emptyFolder.path());

    try {
        checksumOfNineDigits(QStringLiteral("CRC-16"));
        ADD_FAILURE() << "no error without the core library";
    } catch (const ChecksumCalcError &error) {
        EXPECT_EQ(error.number(), static_cast<int32_t>(0x80040000u + 1006u));
        EXPECT_EQ(error.source(), QStringLiteral("ClChecksumCalc"));
        EXPECT_EQ(error.description(),
            QStringLiteral("Error calling the external libcorvalib.so:libCalcCrc() function"));
    }
    // Parsing a line with a CRC does not throw when the library is missing; the line is marked
    // invalid instead. MOD256 needs no library and stays valid.
    const ClChecksumCalc crcLine = parsedLine(QStringLiteral("CRC-16"));
    EXPECT_FALSE(crcLine.valid());
    EXPECT_TRUE(parsedLine(QStringLiteral("MOD256")).valid());
}
