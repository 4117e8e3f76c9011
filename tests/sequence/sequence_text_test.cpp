/*
 * Tests the way between sequences and their text in four representations: 0 ASCII, 1 HEX, 2
 * Decimal and 3 Binary. The formatting tests pin the exact text of elements, the codec tests pin
 * the token readers, and the parsing tests check what parseText makes of whole texts. The round
 * trips then join both directions, feeding formatted text back to the parser and comparing the
 * sequences. Special characters such as Any are elements next to the byte values 0 to 255 and go
 * through the same paths.
 */
#include "sequence/ClSequence.h"
#include "sequence/SequenceCodec.h"
#include "tests/sequence/sequence_test_support.h"

#include <gtest/gtest.h>
#include <random>

using namespace seqtest;

namespace {

// The generated mixes pick from this array by an index of 0 to 6, so that range has to follow when
// an entry is added or removed.
const int16_t allSpecials[] = { Any, Opt, Delay, Brk, Line, Mask, Not };

std::string representationLabel(int32_t representation)
{
    return str(Common_Function::representationName(representation));
}

} // namespace

TEST(SequenceFormat, EachRepresentationWritesTheElementTable)
{
    // One element of each kind: a printable byte, a special character, a control character and a
    // byte above 127. A special character fills the width of a byte in the digit representations,
    // so Any is two question marks in HEX, three in Decimal and eight in Binary.
    const ClSequence seq = sequenceOf({ 65, Any, 13, 200 });
    EXPECT_EQ(
        seq.getSeqRepresentation(SequenceRepresentation::ASCII, true), QStringLiteral("A <?> <CR> \x7f"));
    EXPECT_EQ(str(seq.getSeqRepresentation(SequenceRepresentation::HEX, true)), "41 ?? 0D C8");
    EXPECT_EQ(str(seq.getSeqRepresentation(SequenceRepresentation::Decimal, true)), "065 ??? 013 200");
    EXPECT_EQ(str(seq.getSeqRepresentation(SequenceRepresentation::Binary, true)),
        "01000001 ???????? 00001101 11001000");
    EXPECT_EQ(str(seq.getSeqRepresentation(SequenceRepresentation::HEX, false)), "41??0DC8");
    EXPECT_EQ(seq.getSeqRepresentation(SequenceRepresentation::ASCII, false), QStringLiteral("A<?><CR>\x7f"));
    // An unknown representation gives empty text when formatting, whereas parseText raises an
    // internal error for it.
    EXPECT_EQ(str(seq.getSeqRepresentation(4, true)), "");
    EXPECT_EQ(str(seq.getSeqRepresentation(-1, false)), "");
}

TEST(SequenceFormat, AsciiShowsWhatItCannotPrintAsCharacter127)
{
    // Byte 32 is written as itself, so the expected text has three blanks in a row after <US>:
    // separator, the space element, separator.
    const ClSequence seq = sequenceOf({ 0, 31, 32, 126, 127, 128, 255, Opt, Delay, Brk, Line, Mask, Not });
    EXPECT_EQ(seq.getSeqRepresentation(SequenceRepresentation::ASCII, true),
        QStringLiteral("<NUL> <US>   ~ \x7f \x7f \x7f <#> <&> <%> <!> <^> <~>"));
}

TEST(SequenceFormat, ArrayFormattersStopAtTheEndAndSkipValuesWithoutText)
{
    // The -1 ends the array, so 67 is not written. In HEX, 300 has no text but keeps its
    // separator, which leaves two blanks between 41 and 42. The value -200 comes out as character
    // 200 (U+00C8), repeated once per digit: twice in HEX, three times in Decimal.
    const Elements array = { 65, 300, 66, -200, -1, 67 };
    EXPECT_EQ(str(Common_Function::seqArrayToHex(array, true)), "41  42 \u00c8\u00c8");
    EXPECT_EQ(str(Common_Function::seqArrayToDecimal(array, false)), "065066\u00c8\u00c8\u00c8");
    // In ASCII both 300 and -200 become character 127. The literal is split because the B would
    // otherwise be read as a further digit of the hex escape.
    EXPECT_EQ(Common_Function::seqArrayToAscii(array, false),
        QStringLiteral("A\x7f"
                       "B\x7f"));
    const Elements noMarker = { 65, 66 };
    EXPECT_EQ(str(Common_Function::seqArrayToHex(noMarker, true)), "41"); // the last entry is never read
    EXPECT_EQ(str(Common_Function::seqArrayToBinary(Elements {}, true)), "");
}

TEST(SequenceFormat, PrintClipboardAndRawTexts)
{
    // Print text sets the elements apart with a bar in ASCII too, while clipboard text separates
    // the digit representations with blanks and runs ASCII characters together.
    EXPECT_EQ(str(sequenceOf({ 65, 66, Any }).getSeqPrintText(SequenceRepresentation::HEX)), "41 | 42 | ??");
    EXPECT_EQ(str(sequenceOf({ 65, Any }).getSeqPrintText(SequenceRepresentation::ASCII)), "A | <?>");
    EXPECT_EQ(str(ClSequence().getSeqPrintText(SequenceRepresentation::HEX)), "");
    EXPECT_EQ(str(sequenceOf({ 1, 2 }).getClipboardText(SequenceRepresentation::HEX)), "01 02");
    EXPECT_EQ(str(sequenceOf({ 65, 66 }).getClipboardText(SequenceRepresentation::ASCII)), "AB");
    EXPECT_EQ(
        str(sequenceOf({ 1, 2 }).getClipboardText(SequenceRepresentation::Binary)), "00000001 00000010");
    // Delay has no raw character and is dropped, and byte 128 becomes the euro sign as in
    // Windows-1252. The zero is appended separately because fromUtf8 would stop reading the
    // literal at it.
    EXPECT_EQ(
        sequenceOf({ 65, Delay, 10, 66, 128, 0 }).getRawASCII(), QString::fromUtf8("A\nB\u20AC") + QChar(0));
}

TEST(SequenceCodec, NamesDigitsAndSets)
{
    using namespace Common_Function;
    EXPECT_EQ(str(controlCharName(0, false)), "NUL");
    EXPECT_EQ(str(controlCharName(13, true)), "<CR>");
    EXPECT_EQ(str(controlCharName(31, true)), "<US>");
    EXPECT_EQ(str(controlCharName(32, true)), "");
    EXPECT_EQ(str(controlCharName(-1, false)), "");
    EXPECT_EQ(str(controlCharDescription(0)), "Null");
    EXPECT_EQ(str(controlCharDescription(15)), "Shift in/XON (resume input)");
    EXPECT_EQ(str(controlCharDescription(26)), "substitute/end of file");
    EXPECT_EQ(str(controlCharDescription(31)), "Unit seperator");
    EXPECT_EQ(str(controlCharDescription(32)), "");
    EXPECT_EQ(str(formatBinary8(5)), "00000101");
    EXPECT_EQ(str(formatBinary8(200)), "11001000");
    // Only the low eight bits count: -1 has them all set, and 256 has none of them set.
    EXPECT_EQ(str(formatBinary8(-1)), "11111111");
    EXPECT_EQ(str(formatBinary8(256)), "00000000");
    EXPECT_EQ(digitsPerCharacter(0), 1);
    EXPECT_EQ(digitsPerCharacter(1), 2);
    EXPECT_EQ(digitsPerCharacter(2), 3);
    EXPECT_EQ(digitsPerCharacter(3), 8);
    EXPECT_EQ(digitsPerCharacter(4), 0);
    EXPECT_EQ(str(sendSeqAllowedSpecialChars()), "?#&%!");
    EXPECT_EQ(str(receiveSeqAllowedSpecialChars()), "?#%&!^~");
}

TEST(SequenceCodec, ReadCharacterValueTokens)
{
    struct Case
    {
        int32_t representation;
        QString token;
        int16_t expected;
    };
    // An empty token reads as 0 in the digit representations, and fewer digits than the full width
    // are accepted. Too many digits are refused even if the value would fit, as in 0001. ASCII
    // takes only the first character, so AB gives 65, and a character without a byte value gives
    // -1.
    const Case cases[] = {
        { 1, QString(), 0 },
        { 1, QStringLiteral("F"), 15 },
        { 1, QStringLiteral("ff"), 255 },
        { 1, QStringLiteral("0A"), 10 },
        { 1, QStringLiteral("100"), -1 },
        { 1, QStringLiteral("4G"), -1 },
        { 1, QStringLiteral(" 4"), -1 },
        { 2, QString(), 0 },
        { 2, QStringLiteral("255"), 255 },
        { 2, QStringLiteral("7"), 7 },
        { 2, QStringLiteral("256"), -1 },
        { 2, QStringLiteral("0001"), -1 },
        { 2, QStringLiteral("1A"), -1 },
        { 3, QString(), 0 },
        { 3, QStringLiteral("11111111"), 255 },
        { 3, QStringLiteral("101"), 5 },
        { 3, QStringLiteral("111111111"), -1 },
        { 3, QStringLiteral("2"), -1 },
        { 0, QStringLiteral("AB"), 65 },
        { 0, QString::fromUtf8("\u20AC"), 128 },
        { 0, QString::fromUtf8("\u0100"), -1 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(Common_Function::readCharacterValue(c.token, c.representation), c.expected)
            << representationLabel(c.representation) << " \"" << str(c.token) << "\"";
}

TEST(SequenceCodec, TokenScannerFindsTokensSetApartByWhitespace)
{
    const QString text = QStringLiteral("41 ?? x 4G\t42");
    int32_t pos = 1;
    int16_t value = 0;
    ASSERT_TRUE(Common_Function::GetSequenceCharacterFromString(text, pos, value, 1));
    EXPECT_EQ(value, 65);
    EXPECT_EQ(pos, 3);
    ASSERT_TRUE(Common_Function::GetSequenceCharacterFromString(text, pos, value, 1));
    EXPECT_EQ(value, Any);
    EXPECT_EQ(pos, 6);
    ASSERT_TRUE(Common_Function::GetSequenceCharacterFromString(text, pos, value, 1));
    EXPECT_EQ(value, 66);
    EXPECT_EQ(pos, 14);
    // Only the digit 2 is left from here, too short for a two-digit token. The scanner reports
    // false and still moves pos past the end, so a loop over tokens has to test pos against the
    // length before calling again: a position past the end is an internal error.
    pos = 13;
    EXPECT_FALSE(Common_Function::GetSequenceCharacterFromString(text, pos, value, 1));
    EXPECT_EQ(pos, 14);

    // In ASCII each character is a token of its own, so pos advances by one.
    pos = 2;
    ASSERT_TRUE(Common_Function::GetSequenceCharacterFromString(QStringLiteral("xAB"), pos, value, 0));
    EXPECT_EQ(value, 65);
    EXPECT_EQ(pos, 3);
}

TEST(SequenceCodec, ProgrammingErrorsAreInternalErrors)
{
    int32_t pos = 1;
    int16_t value = 0;
    expectInternalError([] { Common_Function::readCharacterValue(QStringLiteral("1"), 4); }, 1002,
        "readCharacterValue: Illegal representation", "Common Function");
    // Empty text is 0 in the digit representations, but ASCII has no first character to take.
    expectInternalError([] { Common_Function::readCharacterValue(QString(), 0); }, 1000,
        "readCharacterValue: Internal error", "Common Function");
    pos = 0;
    expectInternalError(
        [&] { Common_Function::GetSequenceCharacterFromString(QStringLiteral("41"), pos, value, 1); }, 1003,
        "GetSequenceCharacterFromString: pos must be between 1 and len(sourceText)", "Common Function");
    // One past the end of a two-character text, the same place where a finished scan leaves pos.
    pos = 3;
    expectInternalError(
        [&] { Common_Function::GetSequenceCharacterFromString(QStringLiteral("41"), pos, value, 1); }, 1003,
        "GetSequenceCharacterFromString: pos must be between 1 and len(sourceText)", "Common Function");
    // The position has to be valid again so that the representation is the only thing wrong.
    pos = 1;
    expectInternalError(
        [&] { Common_Function::GetSequenceCharacterFromString(QStringLiteral("41"), pos, value, 7); }, 1002,
        "GetSequenceCharacterFromString: Illegal representation value", "Common Function");
}

namespace {

struct ParseCase
{
    int32_t representation;
    QString text;
    Elements expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ParseCase; otherwise a failing case is printed as raw bytes.
void PrintTo(const ParseCase &c, std::ostream *os)
{
    *os << representationLabel(c.representation) << " \"" << str(c.text) << "\"";
}

} // namespace

class SequenceParse : public testing::TestWithParam<ParseCase>
{
};

TEST_P(SequenceParse, ReadsTheElementsOfTheText)
{
    const ParseCase &c = GetParam();
    // Starts with contents so that each case also shows that parsing replaces them, even where the
    // result is empty. The false result means that nothing was cut off at the maximum size.
    ClSequence seq = sequenceOf({ 1, 2, 3 });
    EXPECT_FALSE(seq.parseText(c.representation, c.text, 4096));
    EXPECT_EQ(elementsOf(seq), c.expected)
        << representationLabel(c.representation) << " \"" << str(c.text) << "\"";
}

INSTANTIATE_TEST_SUITE_P(Cases, SequenceParse,
    testing::Values(
        // HEX: separators, chunks and the token scanner
        ParseCase { 1, QStringLiteral("41 42 43"), { 65, 66, 67 } },
        ParseCase { 1, QStringLiteral("414243"), { 65, 66, 67 } },
        ParseCase { 1, QStringLiteral("41,42,43"), { 65, 66, 67 } },
        ParseCase { 1, QStringLiteral("41,42;43"), {} }, ParseCase { 1, QStringLiteral("A"), {} },
        ParseCase { 1, QStringLiteral("414"), {} }, ParseCase { 1, QStringLiteral("0A"), { 10 } },
        ParseCase { 1, QStringLiteral("0a ff"), { 10, 255 } }, ParseCase { 1, QStringLiteral("4G"), {} },
        ParseCase { 1, QStringLiteral(",41"), { 0, 65 } },
        ParseCase { 1, QStringLiteral("41,42,"), { 65, 66 } },
        ParseCase { 1, QStringLiteral("41,G4,42"), { 65, 66 } },
        ParseCase { 1, QStringLiteral("41,4G,42"), {} },
        ParseCase { 1, QStringLiteral("  41 42  "), { 65, 66 } },
        ParseCase { 1, QStringLiteral("41 ?? 42"), { 65, Any, 66 } },
        ParseCase { 1, QStringLiteral("41 ?  42"), { 65, Any, 66 } },
        ParseCase { 1, QStringLiteral("41 ? 42"), { 65, 66 } },
        ParseCase { 1, QStringLiteral("41  42"), { 65, 66 } },
        ParseCase { 1, QStringLiteral("41, 42"), { 66 } },
        ParseCase { 1, QStringLiteral("^^ F0 30 ~~ 41"), { Mask, 240, 48, Not, 65 } },
        ParseCase { 1, QStringLiteral("41 42\r\n414G"), { 65, 66 } },
        ParseCase { 1, QStringLiteral("41\n42\r43\r\n\r\n44"), { 65, 66, 67, 68 } },
        ParseCase { 1, QString(), {} },
        // Decimal
        ParseCase { 2, QStringLiteral("65"), {} }, ParseCase { 2, QStringLiteral("065"), { 65 } },
        ParseCase { 2, QStringLiteral("65 66"), { 65, 66 } },
        ParseCase { 2, QStringLiteral("256 65"), { 65 } },
        ParseCase { 2, QStringLiteral("065066"), { 65, 66 } },
        ParseCase { 2, QStringLiteral("065  ?  066"), { 65, Any, 66 } },
        ParseCase { 2, QStringLiteral("065 &&& 010"), { 65, Delay, 10 } },
        // Binary
        ParseCase { 3, QStringLiteral("01000001"), { 65 } }, ParseCase { 3, QStringLiteral("1000001"), {} },
        ParseCase { 3, QStringLiteral("01000001 ????????"), { 65, Any } },
        ParseCase { 3, QStringLiteral("01000001    ?     01000010"), { 65, Any, 66 } },
        ParseCase { 3, QStringLiteral("0100000101000010"), { 65, 66 } },
        // ASCII: every character is an element, line ends included
        ParseCase { 0, QStringLiteral("AB\r\n"), { 65, 66, 13, 10 } },
        ParseCase { 0, QStringLiteral("<STX>"), { 60, 83, 84, 88, 62 } },
        ParseCase { 0, QString::fromUtf8("\u20AC\u0100"), { 128, 63 } }));

TEST(SequenceParseLimits, TruncatesAtTheMaximumSize)
{
    ClSequence seq;
    EXPECT_TRUE(seq.parseText(SequenceRepresentation::ASCII, QString(5000, QLatin1Char('x')), 4096));
    EXPECT_EQ(seq.size(), 4096);
    // A text of exactly the maximum size is not truncated; true is returned only if elements were
    // left out.
    EXPECT_FALSE(seq.parseText(SequenceRepresentation::ASCII, QString(4096, QLatin1Char('x')), 4096));
    EXPECT_EQ(seq.size(), 4096);

    struct Case
    {
        int32_t representation;
        QString text;
        Elements expected;
    };
    // With room for two, a special character takes up a place like a byte does, and the limit runs
    // across line ends instead of starting afresh on each line.
    const Case cases[] = {
        { 1, QStringLiteral("41 42 43"), { 65, 66 } },
        { 1, QStringLiteral("414243"), { 65, 66 } },
        { 1, QStringLiteral("41 ?? 43"), { 65, Any } },
        { 1, QStringLiteral("41\r\n42\r\n43"), { 65, 66 } },
        { 2, QStringLiteral("001,002,003,004"), { 1, 2 } },
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(seq.parseText(c.representation, c.text, 2)) << str(c.text);
        EXPECT_EQ(elementsOf(seq), c.expected) << str(c.text);
    }
}

TEST(SequenceParseLimits, RepresentationOutsideTheFourIsAnInternalError)
{
    for (int32_t representation : { -1, 4, 100 }) {
        // The text is a valid HEX token, so only the representation can cause the error.
        ClSequence seq = sequenceOf({ 1 });
        expectInternalError([&] { seq.parseText(representation, QStringLiteral("41"), 4096); }, 1002,
            "parseText: Illegal representation");
    }
}

class SequenceRoundTrip : public testing::TestWithParam<int32_t>
{
protected:
    // Formats the elements in the representation under test, parses the text and compares the
    // sequences. The sequences stay far below 4096 elements, so a truncation report is a failure
    // too.
    void expectRoundTrip(const Elements &elements, bool separator)
    {
        const ClSequence original = sequenceOf(elements);
        const QString text = original.getSeqRepresentation(GetParam(), separator);
        ClSequence parsed;
        EXPECT_FALSE(parsed.parseText(GetParam(), text, 4096));
        EXPECT_TRUE(parsed.isEqual(original)) << "text \"" << str(text) << "\"";
    }
};

TEST_P(SequenceRoundTrip, EverySingleElement)
{
    for (int v = 0; v <= 255; ++v)
        expectRoundTrip({ static_cast<int16_t>(v) }, true);
    for (int16_t special : allSpecials) {
        expectRoundTrip({ special }, true);
        // Two equal special characters side by side check that the parser doesn't merge them into
        // one.
        expectRoundTrip({ special, special }, true);
    }
}

TEST_P(SequenceRoundTrip, GeneratedMixesOfBytesAndSpecialCharacters)
{
    // The fixed seed, shifted by the representation, gives each one its own mix and the same mix
    // on the next run with the same standard library.
    std::mt19937 random(20240611u + static_cast<unsigned>(GetParam()));
    // Length 0 is included, so the empty sequence has to survive the round trip as well.
    std::uniform_int_distribution<int> length(0, 40);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> special(0, 6);
    std::bernoulli_distribution specialNext(0.3);
    for (int n = 0; n < 1500; ++n) {
        Elements elements(static_cast<std::size_t>(length(random)));
        for (int16_t &e : elements)
            e = specialNext(random) ? allSpecials[special(random)] : static_cast<int16_t>(byte(random));
        expectRoundTrip(elements, true);
        // Stops at the first failing mix, so one fault doesn't produce hundreds of messages.
        if (HasFailure())
            return;
    }
}

TEST_P(SequenceRoundTrip, BytesAlsoWithoutSeparator)
{
    // Without separators the parser relies on the fixed width of two, three or eight digits per
    // byte, so 414243 in HEX is cut into 41, 42 and 43.
    std::mt19937 random(7u + static_cast<unsigned>(GetParam()));
    std::uniform_int_distribution<int> length(1, 64);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int n = 0; n < 500 && !HasFailure(); ++n) {
        Elements elements(static_cast<std::size_t>(length(random)));
        for (int16_t &e : elements)
            e = static_cast<int16_t>(byte(random));
        expectRoundTrip(elements, false);
    }
}

// ASCII is left out because its formatted text can't be parsed back: a control character comes out
// as a name in angle brackets, which reads as several characters. The names become part of the
// test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Representations, SequenceRoundTrip,
    testing::Values(
        SequenceRepresentation::HEX, SequenceRepresentation::Decimal, SequenceRepresentation::Binary),
    [](const testing::TestParamInfo<int32_t> &info) { return representationLabel(info.param); });

TEST(SequenceRoundTripAscii, RawTextOfEveryByteParsesBack)
{
    // The raw text holds one character per byte, the zero included, so all 256 values must map to
    // distinct characters for the way back.
    ClSequence original;
    for (int v = 0; v <= 255; ++v)
        original.appendCharacter(static_cast<int16_t>(v));
    ClSequence parsed;
    EXPECT_FALSE(parsed.parseText(SequenceRepresentation::ASCII, original.getRawASCII(), 4096));
    EXPECT_TRUE(parsed.isEqual(original));
}
