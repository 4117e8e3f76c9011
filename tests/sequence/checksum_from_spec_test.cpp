/*
 * Runs checksum lines such as "(2, -5) LRC-ASCII A @ -4" against small frames and compares the
 * outcome element by element. The helpers parse a line and hand a copy of the frame to
 * calcFromSpec, whose second argument decides between writing the result into the frame and
 * comparing it with what is there. The cases go from default areas and byte orders to frames too
 * short for the area or the result. The closing group checks how getDocumentedSequence marks area
 * and result in text.
 */
#include "tests/sequence/checksum_test_support.h"

#include <gtest/gtest.h>

using namespace checksumtest;

namespace {

// Stores the checksum of line into a copy of frame and returns the copy's elements.
Elements stored(const char *line, const ClSequence &frame)
{
    ClSequence copy;
    copy.copyFrom(frame);
    // The verdict is dropped: a line that cannot be computed leaves the copy as it was, so the
    // caller gets the frame's own elements back.
    parsedLine(QString::fromLatin1(line)).calcFromSpec(copy, true);
    return elementsOf(copy);
}

// Returns the verdict of calcFromSpec with storing switched off. The check on the copy makes each
// use also prove that validating leaves the frame alone.
bool validates(const char *line, const ClSequence &frame)
{
    ClSequence copy;
    copy.copyFrom(frame);
    const bool right = parsedLine(QString::fromLatin1(line)).calcFromSpec(copy, false);
    EXPECT_EQ(elementsOf(copy), elementsOf(frame)) << "validation changed the frame";
    return right;
}

// The two zeros are room for a 16-bit result, so the default area ends at the '9' and covers
// exactly the nine digits.
ClSequence digitsWithTwoSlots()
{
    ClSequence frame = asciiSequence("123456789");
    frame.appendCharacter(0);
    frame.appendCharacter(0);
    return frame;
}

} // namespace

TEST(ChecksumFromSpec, sumsLrcAndXorOverAllButTheLastElement)
{
    // A one-byte result goes to the last element by default and the area ends just before it: 1 +
    // 2 + 3 = 0x06. LRC and the leading minus both give 0x100 - 0x06 = 0xFA, while 1 ^ 2 ^ 3 is 0.
    const ClSequence frame = sequenceOf({ 0x01, 0x02, 0x03, 0x00 });
    EXPECT_EQ(stored("MOD256", frame), Elements({ 0x01, 0x02, 0x03, 0x06 }));
    EXPECT_EQ(stored("LRC", frame), Elements({ 0x01, 0x02, 0x03, 0xFA }));
    EXPECT_EQ(stored("-MOD256", frame), Elements({ 0x01, 0x02, 0x03, 0xFA }));
    EXPECT_EQ(stored("XOR", frame), Elements({ 0x01, 0x02, 0x03, 0x00 }));
}

TEST(ChecksumFromSpec, storingReportsWhetherTheOldElementsWereRight)
{
    ClChecksumCalc calc = parsedLine(QStringLiteral("MOD256"));
    ClSequence frame = sequenceOf({ 0x01, 0x02, 0x03, 0x00 });
    // The order matters: this call compares 0x00 with 0x06, reports the mismatch and then writes
    // 0x06, which the next two calls find.
    EXPECT_FALSE(calc.calcFromSpec(frame, true));
    EXPECT_TRUE(calc.calcFromSpec(frame, true));
    EXPECT_TRUE(calc.calcFromSpec(frame, false));
    // Index 1 is inside the area, so the sum becomes 0x16 while 0x06 is still stored.
    frame.setCharacter(1, 0x12);
    EXPECT_FALSE(calc.calcFromSpec(frame, false));
}

TEST(ChecksumFromSpec, modbusRtuCrcInEitherByteOrder)
{
    const ClSequence frame = sequenceOf({ 0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00 });
    // The CRC value is 0x0A84. L puts the low byte 0x84 first; without it the high byte leads.
    EXPECT_EQ(stored("CRC-MODBUS L", frame), Elements({ 0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0A }));
    EXPECT_EQ(stored("CRC-MODBUS", frame), Elements({ 0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x0A, 0x84 }));
    EXPECT_TRUE(validates("CRC-MODBUS L", sequenceOf({ 0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0A })));
    EXPECT_FALSE(validates("CRC-MODBUS", sequenceOf({ 0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0A })));
}

// ":", twelve digits, two LRC digits, CR LF: the area is the digits between ":" and the LRC.
TEST(ChecksumFromSpec, modbusAsciiLrcAsTextBeforeTheLineEnd)
{
    const char *line = "(2, -5) LRC-ASCII A @ -4";
    // The digits count in pairs as bytes: 01 + 03 + 00 + 00 + 00 + 01 = 05, and 0x100 - 0x05 =
    // 0xFB, stored as 'F' and 'B'.
    EXPECT_EQ(
        stored(line, asciiSequence(":01030000000100\r\n")), elementsOf(asciiSequence(":010300000001FB\r\n")));
    // The first character lies outside the area, so replacing ":" leaves the LRC at FB.
    EXPECT_EQ(
        stored(line, asciiSequence("X01030000000100\r\n")), elementsOf(asciiSequence("X010300000001FB\r\n")));
    EXPECT_TRUE(validates(line, asciiSequence(":010300000001FB\r\n")));
    EXPECT_FALSE(validates(line, asciiSequence(":010300000001FC\r\n")));
}

TEST(ChecksumFromSpec, areaOfTheFirstThreeElementsWithTheResultAtTheTenth)
{
    ClSequence frame = sequenceOf({ 0x01, 0x02, 0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0 });
    // Positions in a line count from 1, so "@ 10" writes to the indexes 9 and 10.
    const Elements expected { 0x01, 0x02, 0x03, 0, 0, 0, 0, 0, 0, 0xA1, 0x10, 0 };
    EXPECT_EQ(stored("(1, 3) CRC-16 @ 10", frame), expected);
    // Indexes 3 and 11 belong neither to the area nor to the result, so the CRC must stay 0xA110.
    frame.setCharacter(3, 0x55);
    frame.setCharacter(11, 0x66);
    const Elements after = stored("(1, 3) CRC-16 @ 10", frame);
    EXPECT_EQ(after[9], 0xA1);
    EXPECT_EQ(after[10], 0x10);
}

TEST(ChecksumFromSpec, leadingMinusNegatesCrcsBelowThirtyTwoBits)
{
    const Elements crc16 = stored("-CRC-16", digitsWithTwoSlots());
    // The CRC of the nine digits is 0xBB3D, and 0x10000 - 0xBB3D = 0x44C3.
    EXPECT_EQ(Elements(crc16.end() - 2, crc16.end()), Elements({ 0x44, 0xC3 }));

    ClSequence crc32Frame = asciiSequence("123456789");
    for (int i = 0; i < 4; ++i)
        crc32Frame.appendCharacter(0);
    // At 32 bits the minus is accepted but has no effect.
    EXPECT_EQ(stored("-CRC-32", crc32Frame), stored("CRC-32", crc32Frame));
    const Elements crc32 = stored("CRC-32", crc32Frame);
    EXPECT_EQ(Elements(crc32.end() - 4, crc32.end()), Elements({ 0xCB, 0xF4, 0x39, 0x26 }));
}

TEST(ChecksumFromSpec, textResultStoresDigitCharacters)
{
    // A 16-bit result takes four elements as text, so the four dots are overwritten and 0xBB3D
    // appears as "BB3D".
    const Elements text = stored("CRC-16 A", asciiSequence("123456789...."));
    EXPECT_EQ(Elements(text.end() - 4, text.end()), Elements({ 'B', 'B', '3', 'D' }));
}

TEST(ChecksumFromSpec, invalidLinesNeitherComputeNorValidate)
{
    // The last element is already the right MOD256 of the first three, so a refusal comes from the
    // line and not from the data.
    const ClSequence frame = sequenceOf({ 0x01, 0x02, 0x03, 0x06 });
    for (const char *line : { "", "NOSUCH", "MOD256 @ 20000", "-XOR" }) {
        EXPECT_FALSE(validates(line, frame)) << line;
        EXPECT_EQ(stored(line, frame), elementsOf(frame)) << line;
    }
}

// A sequence shorter than the area: the end counted from the right lies before the first
// element. Taking it for the last element would make every one-byte frame its own MOD256.
TEST(ChecksumFromSpec, areaEndBeforeTheFirstElementCannotBeComputed)
{
    EXPECT_FALSE(validates("MOD256", sequenceOf({ 0x05 })));
    // The frame has four elements, so the area end at the fifth from the right does not exist.
    EXPECT_FALSE(validates("(2, -5) LRC-ASCII A @ -4", asciiSequence(":0\r\n")));
    // The two-byte result fills the whole frame, and the default area would have to end at the
    // third from the right.
    EXPECT_FALSE(validates("CRC-16", sequenceOf({ 0x00, 0x00 })));
    EXPECT_EQ(stored("MOD256", sequenceOf({ 0x05 })), Elements({ 0x05 }));
    // One element more and the area exists again.
    EXPECT_TRUE(validates("MOD256", sequenceOf({ 0x05, 0x05 })));
}

// Result positions beyond the received data are no match: a frame too short to hold its
// checksum fails "right checksum" validation.
TEST(ChecksumFromSpec, resultOutsideTheSequenceIsNoMatch)
{
    // The area of three elements exists, but positions 10 and 11 of the result do not.
    const ClSequence shortFrame = sequenceOf({ 0x01, 0x02, 0x03, 0x00, 0x00 });
    EXPECT_FALSE(validates("(1, 3) CRC-16 @ 10", shortFrame));
    EXPECT_EQ(stored("(1, 3) CRC-16 @ 10", shortFrame), elementsOf(shortFrame));
    // Half of the result inside: still no match, and only the element inside is written.
    const ClSequence halfFrame = sequenceOf({ 0x01, 0x02, 0x03, 0, 0, 0, 0, 0, 0, 0xA1 });
    // Index 9 already holds the right high byte 0xA1; the low byte 0x10 would belong at index 10,
    // behind the end.
    EXPECT_FALSE(validates("(1, 3) CRC-16 @ 10", halfFrame));
    EXPECT_EQ(stored("(1, 3) CRC-16 @ 10", halfFrame), elementsOf(halfFrame));
    EXPECT_FALSE(validates("(1, 1) XOR @ -9", sequenceOf({ 0x01, 0x02 })));
}

// With the result in front, the default area is what follows it, never the result itself.
TEST(ChecksumFromSpec, resultAtTheFirstElementCoversTheElementsAfterIt)
{
    // The old 0x77 does not enter the sum: 1 + 2 + 3 = 0x06.
    EXPECT_EQ(
        stored("MOD256 @ 1", sequenceOf({ 0x77, 0x01, 0x02, 0x03 })), Elements({ 0x06, 0x01, 0x02, 0x03 }));

    // A CRC-16 at position 1 fills two elements, so the area starts at the third, as the
    // explanation below spells out.
    ClSequence frame = sequenceOf({ 0x00, 0x00 });
    frame.appendSequence(asciiSequence("123456789"));
    const Elements withCrc = stored("CRC-16 @ 1", frame);
    EXPECT_EQ(Elements(withCrc.begin(), withCrc.begin() + 2), Elements({ 0xBB, 0x3D }));
    EXPECT_TRUE(validates("CRC-16 @ 1", sequenceOf(withCrc)));
    EXPECT_EQ(parsedLine(QStringLiteral("CRC-16 @ 1")).getChecksumSpecExplanation(),
        QStringLiteral("\"CRC-16\" checksum from character pos \"3rd from left\" to pos \"1st from right\". "
                       "Store result at pos \"1st from left\"."));
}

// A start counted from the right with a length beyond the end stops at the last element
// instead of turning into a position counted from the left.
TEST(ChecksumFromSpec, lengthFromTheRightIsClampedToTheLastElement)
{
    const ClSequence frame = sequenceOf({ 0x00, 0x10, 0x20, 0x03, 0x04, 0x05 });
    // The start is index 3 and three elements remain: 3 + 4 + 5 = 0x0C. In the next line the
    // length fits, and 0x10 + 0x20 = 0x30.
    EXPECT_EQ(stored("(-3, 5) MOD256 @ 1", frame), Elements({ 0x0C, 0x10, 0x20, 0x03, 0x04, 0x05 }));
    EXPECT_EQ(stored("(-5, 2) MOD256 @ 1", frame), Elements({ 0x30, 0x10, 0x20, 0x03, 0x04, 0x05 }));
    // The clamp needs no sequence: from the third from the right at most three elements can
    // follow, so a length of 5 reads as 3.
    EXPECT_EQ(parsedLine(QStringLiteral("(-3, 5) MOD256 @ 1")).getChecksumSpecExplanation(),
        QStringLiteral("\"MOD256\" checksum from character pos \"3rd from right\" with length 3. "
                       "Store result at pos \"1st from left\"."));
}

TEST(ChecksumFromSpec, malformedNumbersComputeLikeTheirLeadingNumbers)
{
    const ClSequence frame = sequenceOf({ 0x01, 0x02, 0x03, 0x04, 0x00, 0x00 });
    EXPECT_EQ(stored("(1-2, 3.) MOD256 @ 5-", frame), stored("(1, 3) MOD256 @ 5", frame));
    // All three numbers read as 0, which selects the default area and the default result position.
    EXPECT_EQ(stored("(., -) MOD256 @ -", frame), stored("MOD256", frame));
}

TEST(ChecksumDocumentedSequence, marksAreaAndResultInTheRepresentation)
{
    const ClSequence frame = sequenceOf({ 0x01, 0x02, 0x03, 0x00 });
    ClChecksumCalc mod256 = parsedLine(QStringLiteral("MOD256"));
    // Braces enclose the area and parentheses the result. The result shown is the computed 06, not
    // the 00 that the frame holds.
    EXPECT_EQ(mod256.getDocumentedSequence(frame, SequenceRepresentation::HEX),
        QStringLiteral("{01 02 03}  = (06) "));
    EXPECT_EQ(mod256.getDocumentedSequence(frame, SequenceRepresentation::Decimal),
        QStringLiteral("{001 002 003}  = (006) "));

    const ClSequence digits = asciiSequence("123456789");
    // The four text digits take the places of the characters 6 to 9; the 5 between area and result
    // is shown unmarked.
    EXPECT_EQ(parsedLine(QStringLiteral("(2, 3) CRC-16 A @ 6"))
                  .getDocumentedSequence(digits, SequenceRepresentation::ASCII),
        QStringLiteral("1 {2 3 4} 5  = (E 8 B 4) "));
    // The result may come before the area. It replaces the first element, and the XOR of the
    // single element 0x33 is 0x33.
    EXPECT_EQ(parsedLine(QStringLiteral("(3, 1) XOR @ 1"))
                  .getDocumentedSequence(digits, SequenceRepresentation::HEX),
        QStringLiteral(" = (33) 32 {33} 34 35 36 37 38 39 "));
}

TEST(ChecksumDocumentedSequence, specialCharactersShowAsTheirSymbols)
{
    const ClSequence frame = sequenceOf({ 0x01, SpecialCharacter::AnyByte, 0x00 });
    // The special character enters the sum with the code of its symbol: 0x01 + 0x3F = 0x40.
    EXPECT_EQ(parsedLine(QStringLiteral("MOD256")).getDocumentedSequence(frame, SequenceRepresentation::HEX),
        QStringLiteral("{01 3F}  = (40) "));
}

TEST(ChecksumDocumentedSequence, unusedLineGivesThePlainClipboardText)
{
    const ClSequence frame = sequenceOf({ 0x01, 0x02, 0x03, 0x00 });
    EXPECT_EQ(parsedLine(QString()).getDocumentedSequence(frame, SequenceRepresentation::HEX),
        QStringLiteral("01 02 03 00"));
}
