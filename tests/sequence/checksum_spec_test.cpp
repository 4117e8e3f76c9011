/*
 * Checks the text side of checksum lines: how numbers are read and clamped, how setChecksumSpec
 * rewrites a line into its stored form, and how the parsed line is described or refused. Parsing
 * itself succeeds even for lines that are wrong or unused; valid(), notUsed() and the explanation
 * tell these apart. Most tests run tables of an input line and the exact text or numbers expected
 * for it. Very long lines are parsed, explained and calculated as well, to show that length does
 * no harm.
 */
#include "tests/sequence/checksum_test_support.h"

#include "sequence/ChecksumSpec.h"

#include <gtest/gtest.h>

using namespace checksumtest;

namespace {

// Input line and the exact text expected for it, both Latin-1. The tables for the stored form and
// for the valid and invalid explanations share it.
struct LineCase
{
    const char *line;
    const char *expected;
};

// setChecksumSpec rewrites its argument in place, and that rewritten text is returned. It must
// report true for each line of the table, the empty one included, so its return value does not
// tell whether a line is valid.
QString normalised(const char *line)
{
    QString text = QString::fromLatin1(line);
    ClChecksumCalc calc;
    EXPECT_TRUE(calc.setChecksumSpec(text));
    return text;
}

QString explanation(const QString &line)
{
    return parsedLine(line).getChecksumSpecExplanation();
}

} // namespace

TEST(ChecksumSpecNumbers, longestLeadingDecimalNumberRoundedHalfToEvenAndClamped)
{
    // The number is the longest prefix that reads as a decimal: "1-2" stops at the second sign,
    // "1.2.3" reads as 1.2, and "--3" has no digit after its first sign and gives 0. Ties go to
    // the even neighbour, so 2.5 gives 2 and 3.5 gives 4, but 2.500001 is above the tie and gives
    // 3. Clamping comes after rounding: 9999.5 becomes 10000 and then 9999.
    const std::pair<const char *, int32_t> cases[] = {
        { "", 0 },
        { "0", 0 },
        { "7", 7 },
        { "-3", -3 },
        { "0009", 9 },
        { "2.5", 2 },
        { "3.5", 4 },
        { "-2.5", -2 },
        { "2.500001", 3 },
        { "2.49", 2 },
        { "-.6", -1 },
        { "1-2", 1 },
        { "-", 0 },
        { ".", 0 },
        { "--3", 0 },
        { "1.2.3", 1 },
        { "4.", 4 },
        { "9998", 9998 },
        { "9998.5", 9998 },
        { "9999.5", 9999 },
        { "20000", 9999 },
        { "-20000", -9999 },
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(ChecksumSpec::clampedNumber(QString::fromLatin1(text)), expected) << text;

    // A hundred thousand digits exceed what built-in number types hold, so the clamp must not
    // depend on converting the whole text first.
    EXPECT_EQ(ChecksumSpec::clampedNumber(QString(100000, QLatin1Char('9'))), 9999);
    EXPECT_EQ(ChecksumSpec::clampedNumber(QStringLiteral("-") + QString(100000, QLatin1Char('7'))), -9999);
    EXPECT_EQ(ChecksumSpec::clampedNumber(QStringLiteral("3.5") + QString(100000, QLatin1Char('0'))), 4);
    // The final 1 lifts the value above the tie, so it rounds to 3. A conversion to double would
    // lose that digit and round 2.5 to 2.
    EXPECT_EQ(
        ChecksumSpec::clampedNumber(QStringLiteral("2.5") + QString(100000, QLatin1Char('0')) + "1"), 3);

    // The clamp limit itself counts as out of range. That way a number that was cut down to 9999
    // is still recognised as illegal, and 9998 is the largest usable magnitude.
    EXPECT_TRUE(ChecksumSpec::isOutOfRange(9999));
    EXPECT_TRUE(ChecksumSpec::isOutOfRange(-9999));
    EXPECT_FALSE(ChecksumSpec::isOutOfRange(9998));
    EXPECT_FALSE(ChecksumSpec::isOutOfRange(-9998));
}

TEST(ChecksumSpecLine, isNormalisedIntoItsStoredForm)
{
    // The algorithm is put in upper case while the option word keeps its case, and ' as comment
    // mark becomes #. Words that fit nowhere move into the comment: "trailing" begins with neither
    // A nor L, whereas "Lovely" passes as an option and just "day" is moved. An empty comment is
    // dropped together with its mark. In "E @=" the @ stays although no number follows it.
    const LineCase cases[] = {
        { "", "" },
        { "# (off, no checksum)", " # (off, no checksum)" },
        { "   mod256   ' a comment   ", "MOD256 # a comment" },
        { "(2, -5) lrc-ascii a @ -4 # x", "(2, -5) LRC-ASCII a @ -4 # x" },
        { "(1,3)crc-16 Little @3", "(1,3) CRC-16 Little @3" },
        { "MOD256 trailing words", "MOD256 # trailing words" },
        { "XOR Lovely day", "XOR Lovely # day" },
        { "CRC-MODBUS L #  MODBUS RTU checksum.", "CRC-MODBUS L # MODBUS RTU checksum." },
        { "(1, 2) # area only", "(1, 2)  # area only" },
        { "MOD256 #", "MOD256" },
        { "E @=", "E @ # =" },
        { "CRC-16 @ 3   ' x", "CRC-16 @ 3 # x" },
    };
    for (const LineCase &c : cases) {
        EXPECT_EQ(normalised(c.line), QString::fromLatin1(c.expected)) << c.line;
        // Saved and read again, the line stays as it is.
        EXPECT_EQ(normalised(c.expected), QString::fromLatin1(c.expected)) << c.expected;
    }
}

TEST(ChecksumSpecLine, optionWordCountsByItsFirstLetter)
{
    const ClChecksumCalc little = parsedLine(QStringLiteral("CRC-16 little"));
    const ClChecksumCalc ascii = parsedLine(QStringLiteral("CRC-16 ascii"));
    // A word with both letters counts by the first one, so "ALittle" asks for text.
    const ClChecksumCalc al = parsedLine(QStringLiteral("CRC-16 ALittle"));
    EXPECT_FALSE(little.resultIsAsciiText());
    EXPECT_EQ(little.resultSize(), 2);
    EXPECT_TRUE(ascii.resultIsAsciiText());
    // Text needs two digits for each byte, so the two bytes of a CRC-16 take four elements.
    EXPECT_EQ(ascii.resultSize(), 4);
    EXPECT_TRUE(al.resultIsAsciiText());
    EXPECT_TRUE(explanation(QStringLiteral("CRC-16 little"))
                    .endsWith(QStringLiteral(" with lowest byte first / Litte Endian.")));
}

TEST(ChecksumSpecLine, resultSizeAndStartFollowTheAlgorithmWidthAndForm)
{
    // A negative resultStart counts from the right, with -1 as the last element; otherwise it is
    // an index from 0.
    struct Case
    {
        const char *line;
        int32_t resultStart;
        int32_t resultSize;
    };
    // Without a position the result ends at the last element, so the start is minus the size.
    // Widths round up to whole bytes: 7 bits take one element, 24 bits three. "@ 2" becomes index
    // 1, while "@ -3" stays -3. An unknown algorithm still gets one element at the end, and an
    // empty line gets 0 for both.
    const Case cases[] = {
        { "CRC-7", -1, 1 },
        { "MOD256 A", -2, 2 },
        { "MOD65536", -2, 2 },
        { "CRC:24,864CFB,B704CE,0,No,No", -3, 3 },
        { "CRC-32 A", -8, 8 },
        { "-CRC-32 @ 2", 1, 4 },
        { "XOR @ -3", -3, 1 },
        { "NOSUCH", -1, 1 },
        { "", 0, 0 },
    };
    for (const Case &c : cases) {
        const ClChecksumCalc calc = parsedLine(QString::fromLatin1(c.line));
        EXPECT_EQ(calc.resultStart(), c.resultStart) << c.line;
        EXPECT_EQ(calc.resultSize(), c.resultSize) << c.line;
    }
}

TEST(ChecksumSpecExplanation, validLinesAreDescribedInOneSentence)
{
    // A second number above 0 is a length, one below 0 is an end position counted from the right,
    // and 0 reads as an end at the first element. Without an area, the end lies just before the
    // result: a CRC-MODBUS result at the 2nd from the right gives an area up to the 3rd. The
    // positions also cover the ordinal endings: 12, 13 and 112 take "th", but 23 takes "rd" and
    // 101 "st".
    const LineCase cases[] = {
        { "MOD256",
            "\"MOD256\" checksum from character pos \"1st from left\" to pos \"2nd from right\". "
            "Store result at pos \"1st from right\"." },
        { "(1, 3) CRC-16 @ 10",
            "\"CRC-16\" checksum from character pos \"1st from left\" with length 3. "
            "Store result at pos \"10th from left\"." },
        { "(2, -5) LRC-ASCII A @ -4",
            "\"LRC-ASCII\" checksum from character pos \"2nd from left\" to pos \"5th from right\". "
            "Store result at pos \"4th from right\" in readable text format." },
        { "CRC-MODBUS L",
            "\"CRC-MODBUS\" checksum from character pos \"1st from left\" to pos \"3rd from right\". "
            "Store result at pos \"2nd from right\" with lowest byte first / Litte Endian." },
        { "(12, 11) xor @ 23",
            "\"XOR\" checksum from character pos \"12th from left\" with length 11. "
            "Store result at pos \"23rd from left\"." },
        { "(1, 0) XOR @ -112",
            "\"XOR\" checksum from character pos \"1st from left\" to pos \"1st from left\". "
            "Store result at pos \"112th from right\"." },
        { "(-5, 2) XOR @ 101",
            "\"XOR\" checksum from character pos \"5th from right\" with length 2. "
            "Store result at pos \"101st from left\"." },
        { "(2, -2) CRC:8,07,00,00,no,yes @ -13",
            "\"CRC:8,07,00,00,NO,YES\" checksum from character pos \"2nd from left\" to pos \"2nd from "
            "right\". "
            "Store result at pos \"13th from right\"." },
    };
    for (const LineCase &c : cases)
        EXPECT_EQ(explanation(QString::fromLatin1(c.line)), QString::fromLatin1(c.expected)) << c.line;
}

TEST(ChecksumSpecExplanation, invalidLinesNameTheirFirstFault)
{
    // The area start is checked before the result position, so the second line names -10000 and
    // not 20000. Numbers are quoted as written, not as clamped. A start of 0 selects the default
    // area, yet the number after it must still be in range. The minus is refused for XOR, LRC,
    // LRC-ASCII and MOD65536. A custom CRC may not be 33 bits wide or leave its second field
    // empty.
    const LineCase cases[] = {
        { "MOD256 @ 20000", "illegal result position: 20000" },
        { "(-10000, 2) MOD256 @ 20000", "illegal checksum area start: -10000" },
        { "(1, 9999) MOD256", "illegal checkum area end/length: 9999" },
        { "(0, 9999) MOD256", "illegal checkum area end/length: 9999" },
        { "nosuch", "illegal specifier: NOSUCH" },
        { "-xor", "illegal specifier: -XOR" },
        { "-LRC", "illegal specifier: -LRC" },
        { "-MOD65536", "illegal specifier: -MOD65536" },
        { "-LRC-ASCII", "illegal specifier: -LRC-ASCII" },
        { "CRC:33,07,00,00,No,No", "illegal specifier: CRC:33,07,00,00,NO,NO" },
        { "CRC:8,,00,00,No,No", "illegal specifier: CRC:8,,00,00,NO,NO" },
    };
    for (const LineCase &c : cases) {
        const QString line = QString::fromLatin1(c.line);
        EXPECT_FALSE(parsedLine(line).valid()) << c.line;
        EXPECT_EQ(explanation(line),
            QStringLiteral("INVALID! CORRECTION NEEDED: ") + QString::fromLatin1(c.expected))
            << c.line;
    }
    // 9998 is still accepted in all three places, with either sign for the position.
    EXPECT_TRUE(parsedLine(QStringLiteral("(9998, 9998) MOD256 @ -9998")).valid());
}

TEST(ChecksumSpecExplanation, emptyAndCommentOnlyLinesAreNotUsed)
{
    // An unused line is not valid either, so code that wants to report a faulty line has to ask
    // notUsed() as well as valid().
    for (const char *line : { "", "   ", "# (off, no checksum)", "' nothing" }) {
        const ClChecksumCalc calc = parsedLine(QString::fromLatin1(line));
        EXPECT_TRUE(calc.notUsed()) << line;
        EXPECT_FALSE(calc.valid()) << line;
        EXPECT_EQ(calc.getChecksumSpecExplanation(), QStringLiteral("Off. Not used.")) << line;
    }
}

TEST(ChecksumSpecExplanation, areaStartingAtZeroIsTheDefaultArea)
{
    // With a start of 0 the second number is ignored, here and with an explicit result position.
    EXPECT_EQ(explanation(QStringLiteral("(0, 5) MOD256")), explanation(QStringLiteral("MOD256")));
    EXPECT_EQ(explanation(QStringLiteral("(0, 2) CRC-16 @ 10")), explanation(QStringLiteral("CRC-16 @ 10")));
}

// Malformed numbers read as their longest decimal prefix, never as garbage.
TEST(ChecksumSpecExplanation, malformedNumbersReadAsTheirLeadingNumber)
{
    EXPECT_EQ(explanation(QStringLiteral("(1-2, 3-) MOD256 @ 10.4")),
        explanation(QStringLiteral("(1, 3) MOD256 @ 10")));
    // A lone sign or point reads as 0. That makes the area the default one despite the 3, and the
    // result position the default one too.
    EXPECT_EQ(explanation(QStringLiteral("(-, 3) XOR @ .")), explanation(QStringLiteral("XOR")));
    // 2.5 rounds to the even 2, and "--1" gives 0.
    EXPECT_EQ(explanation(QStringLiteral("(2.5, --1) XOR @ -")), explanation(QStringLiteral("(2, 0) XOR")));
    // The stored form keeps malformed numbers as typed; the reading as leading numbers affects
    // just the parsed values.
    QString typed = QStringLiteral("(1-2, 3-) MOD256 @ 10.4");
    ClChecksumCalc().setChecksumSpec(typed);
    EXPECT_EQ(typed, QStringLiteral("(1-2, 3-) MOD256 @ 10.4"));
}

TEST(ChecksumSpecExamples, nineExampleLinesInTheirOrder)
{
    // Offers the one method that addExamplesToCombo calls, so the examples can be collected
    // without a widget.
    struct ComboList
    {
        QStringList items;
        void addItem(const QString &item) { items.append(item); }
    } combo;
    ClChecksumCalc::addExamplesToCombo(combo);
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(combo.items.size(), 9);
    EXPECT_EQ(combo.items.front(), QStringLiteral("# (off, no checksum)"));
    EXPECT_EQ(combo.items[3],
        QStringLiteral("CRC-MODBUS L #  MODBUS RTU checksum. Lower Byte first ('Little Endian')"));
    EXPECT_EQ(combo.items.back(),
        QStringLiteral("(2, -5) CRC:8,07,00,00,No,Yes # CRC with custom, non-standard spec."));

    EXPECT_TRUE(parsedLine(combo.items.front()).notUsed());
    // The loop starts at 1 because the first example is the unused line, which is not valid.
    for (qsizetype i = 1; i < combo.items.size(); ++i)
        EXPECT_TRUE(parsedLine(combo.items[i]).valid()) << combo.items[i].toStdString();
}

// Lines come from project files; none may take the parser down, however long.
TEST(ChecksumSpecLine, hundredThousandCharacterLinesParseWithoutHarm)
{
    const qsizetype n = 100000;
    // The long runs sit in different parts of a line: area numbers, result position, comment,
    // algorithm name, blanks and the fields of a custom CRC. The checks below refer to the third
    // entry by its index, so the order matters.
    const QString lines[] = {
        QStringLiteral("(") + QString(n, QLatin1Char('9')),
        QStringLiteral("(") + QString(n, QLatin1Char('-')) + QStringLiteral(", 3) MOD256"),
        QStringLiteral("MOD256 @ ") + QString(n, QLatin1Char('1')),
        QStringLiteral("CRC-16 # ") + QString(n, QLatin1Char('x')),
        QString(n, QLatin1Char('A')),
        QStringLiteral("MOD256 ") + QString(n, QLatin1Char(' ')) + QStringLiteral("@ 3"),
        QString(n, QLatin1Char('(')),
        QStringLiteral("XOR A ") + QString(n / 2, QLatin1Char('\t')) + QString(n / 2, QLatin1Char('@')),
        QStringLiteral("CRC:8,") + QString(n, QLatin1Char(',')),
    };
    for (const QString &line : lines) {
        QString text = line;
        ClChecksumCalc calc;
        EXPECT_TRUE(calc.setChecksumSpec(text));
        // The explanation and the verdict are ignored; what counts is that both calls return.
        calc.getChecksumSpecExplanation();
        ClSequence frame = asciiSequence("0123456789");
        calc.calcFromSpec(frame, true);
    }
    // The hundred thousand ones clamp to 9999 and make the position illegal, yet the message
    // quotes the digits in full.
    const ClChecksumCalc longPosition = parsedLine(lines[2]);
    EXPECT_FALSE(longPosition.valid());
    EXPECT_EQ(longPosition.getChecksumSpecExplanation(),
        QStringLiteral("INVALID! CORRECTION NEEDED: illegal result position: ")
            + QString(n, QLatin1Char('1')));
}
