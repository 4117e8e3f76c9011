/*
 * Runs tables of searches through CommWindowFind::findSequence, a function of the window's text
 * alone, so no window is needed here. A table row gives the text, the breaks the window added, the
 * number format, the pattern and the start; check makes the call and compares position and length.
 * The tables go from number windows over wildcards to ASCII line breaks, control character names
 * and added breaks.
 */
#include "display/CommWindowFind.h"
#include "sequence/SequenceElement.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/sequence_elements.h"

#include <gtest/gtest.h>

namespace {

using tess::test::Elements;
using tess::test::sequenceOf;
using namespace tess::test::special;
namespace R = SequenceRepresentation;

// Positions and lengths count characters of text as the window shows it, not bytes of data.
// softBreaks holds the positions of those '\n' in text that the window put in itself: { 2 } for
// "AB\nCD". With matchStart at -1, matchLength is not looked at.
struct Case
{
    const char *what;
    QString text;
    std::vector<int32_t> softBreaks;
    int representation;
    Elements pattern;
    int32_t start;
    int32_t matchStart; // -1: nothing found
    int32_t matchLength;
};

void check(const Case &c)
{
    const std::optional<CommWindowFind::Match> match = CommWindowFind::findSequence(
        c.text, c.softBreaks, c.representation, sequenceOf(c.pattern), c.start);
    if (c.matchStart < 0) {
        // The message reads match->start, which is allowed because it is evaluated only when the
        // expectation fails, and then there is a match.
        EXPECT_FALSE(match.has_value()) << c.what << ": found at " << match->start;
        return;
    }
    // A failed ASSERT leaves check but not the loop that called it, so the remaining rows still
    // run.
    ASSERT_TRUE(match.has_value()) << c.what;
    EXPECT_EQ(match->start, c.matchStart) << c.what;
    EXPECT_EQ(match->length, c.matchLength) << c.what;
}

// The length is 27: "41" and its break take 3, the stamp with its blank 13, "[COM1] - " 9 and "42"
// 2. No digits of the stamp or header stand alone between blanks, so none of them interrupts the
// match.
const QString stampedHex = QStringLiteral("41\n14:03:20.000 [COM1] - 42");

TEST(CommWindowFind, numbersAreTokensSetApartByWhitespace)
{
    // After a failed attempt the search goes on at the next number: in "41 41 42" the try at 0
    // fails on the second 41, and that same 41 then starts the match at 3. A start inside a number
    // skips the rest of it: from 1 the next whole 41 is at 6.
    const Case cases[] = {
        { "first match", QStringLiteral("41 42 43 41 42"), {}, R::HEX, { 0x41, 0x42 }, 0, 0, 5 },
        { "next match behind it", QStringLiteral("41 42 43 41 42"), {}, R::HEX, { 0x41, 0x42 }, 5, 9, 5 },
        { "no further match", QStringLiteral("41 42 43 41 42"), {}, R::HEX, { 0x41, 0x42 }, 14, -1, 0 },
        { "match inside a failed attempt", QStringLiteral("41 41 42"), {}, R::HEX, { 0x41, 0x42 }, 0, 3, 5 },
        { "start inside a number", QStringLiteral("41 42 41 42"), {}, R::HEX, { 0x41, 0x42 }, 1, 6, 5 },
        { "across a line end, a stamp and a header", stampedHex, {}, R::HEX, { 0x41, 0x42 }, 0, 0, 27 },
        { "right after a line break", QStringLiteral("41\n42 43"), {}, R::HEX, { 0x42 }, 3, 3, 2 },
        { "digits glued to other text are no token", QStringLiteral("[COM41] 42"), {}, R::HEX, { 0x41 }, 0,
            -1, 0 },
        { "decimal", QStringLiteral("\n065 066"), {}, R::Decimal, { 65, 66 }, 0, 1, 7 },
        { "binary", QStringLiteral("01000001 01000010"), {}, R::Binary, { 0x41, 0x42 }, 0, 0, 17 },
        { "a short number is no binary token", QStringLiteral("0100 01000010"), {}, R::Binary, { 0x42 }, 0, 5,
            8 },
        { "beyond the end", QStringLiteral("41"), {}, R::HEX, { 0x41 }, 7, -1, 0 },
        { "empty pattern", QStringLiteral("41"), {}, R::HEX, {}, 0, -1, 0 },
        { "empty window", QString(), {}, R::HEX, { 0x41 }, 0, -1, 0 },
    };
    for (const Case &c : cases)
        check(c);
}

TEST(CommWindowFind, wildcardsMatchButFunctionCharactersAreNotData)
{
    // The mask row compares under 0xF0: 0x41 gives 0x40 and fails, 0x35 gives 0x30 and matches at
    // 3. A pattern holding a delay, break or line control finds nothing, even where the window
    // shows the numbers around it.
    const Case cases[] = {
        { "? takes any number", QStringLiteral("41 42 43"), {}, R::HEX, { Any, 0x43 }, 0, 3, 5 },
        { "# takes one number", QStringLiteral("41 99 42"), {}, R::HEX, { 0x41, Opt, 0x42 }, 0, 0, 8 },
        { "# takes none", QStringLiteral("41 42"), {}, R::HEX, { 0x41, Opt, 0x42 }, 0, 0, 5 },
        { "delay", QStringLiteral("41 26 0A 42"), {}, R::HEX, { 0x41, Delay, 10, 0x42 }, 0, -1, 0 },
        { "break", QStringLiteral("41 25 42"), {}, R::HEX, { 0x41, Brk, 0x42 }, 0, -1, 0 },
        { "line control", QStringLiteral("41 21 01"), {}, R::HEX, { 0x41, Line, 1 }, 0, -1, 0 },
        { "mask", QStringLiteral("41 35 42"), {}, R::HEX, { Mask, 0xF0, 0x30 }, 0, 3, 2 },
        { "negation", QStringLiteral("41 41 42"), {}, R::HEX, { Not, 0x41 }, 0, 6, 2 },
    };
    for (const Case &c : cases)
        check(c);
}

// In ASCII every character counts, and a line break is the CR LF it stands for.
TEST(CommWindowFind, asciiLineBreaksAreCrLf)
{
    // The one '\n' stands for two bytes but takes one position. K, 13, 10, O in "OK\nOK\n"
    // therefore covers positions 1 to 3, a length of 3 for four elements. A pattern may also end
    // after the CR or begin with the LF, and still selects the whole break.
    const Case cases[] = {
        { "across the break", QStringLiteral("OK\nOK\n"), {}, R::ASCII, { 'K', 13, 10, 'O' }, 0, 1, 3 },
        { "right after a break", QStringLiteral("OK\nOK\n"), {}, R::ASCII, { 'O', 'K' }, 3, 3, 2 },
        { "CR alone selects the break", QStringLiteral("OK\nOK\n"), {}, R::ASCII, { 'K', 13 }, 0, 1, 2 },
        { "LF alone selects the break", QStringLiteral("OK\nOK\n"), {}, R::ASCII, { 10, 'O' }, 0, 2, 2 },
        { "search from the break", QStringLiteral("OK\nOK\n"), {}, R::ASCII, { 10 }, 2, 2, 1 },
        { "next search behind it", QStringLiteral("OK\nOK\n"), {}, R::ASCII, { 10 }, 3, 5, 1 },
        { "header text counts", QStringLiteral("[TX] - AT\n"), {}, R::ASCII, { ']', ' ' }, 0, 3, 2 },
        { "code page character", QStringLiteral("A\u00e9B"), {}, R::ASCII, { 0xE9, 'B' }, 0, 1, 2 },
    };
    for (const Case &c : cases)
        check(c);
}

// The ASCII window shows a control character by its name, with the character itself behind it
// unless control characters are suppressed, and a CR or LF by its name and the line break it
// ends. The name is found as the byte it names, and still as the characters it is made of.
TEST(CommWindowFind, asciiControlCharacterNamesAreTheBytesTheyName)
{
    const QString ping = QStringLiteral("PING<CR>\n");
    const QString status = QStringLiteral("STATUS?<CR><LF>\n");
    const QString lines = QStringLiteral("OK<CR><LF>\nOK<CR><LF>\n");
    // A name counts with its full width: PING is 4 and <CR> 4, so the match is 8 long and leaves
    // out the '\n' behind it. That break belongs to the name, so K, 13, 10, O in "OK<CR><LF>\nOK"
    // runs over it without a second CR LF: 1 + 4 + 4 + 1 + 1 = 11. Only a further '\n' counts as
    // CR LF of its own, as in "A<CR>\n\nB".
    const Case cases[] = {
        { "a CR", ping, {}, R::ASCII, { 'P', 'I', 'N', 'G', 13 }, 0, 0, 8 },
        { "CR LF", status, {}, R::ASCII, { 'S', 'T', 'A', 'T', 'U', 'S', '?', 13, 10 }, 0, 0, 15 },
        { "the name's characters", ping, {}, R::ASCII, { 'G', '<', 'C', 'R', '>' }, 0, 3, 5 },
        { "the break behind CR LF is theirs", lines, {}, R::ASCII, { 'K', 13, 10, 'O' }, 0, 1, 11 },
        { "next match behind the first", lines, {}, R::ASCII, { 'K', 13, 10 }, 10, 12, 9 },
        { "a line break of its own counts", QStringLiteral("A<CR>\n\nB"), {}, R::ASCII,
            { 'A', 13, 13, 10, 'B' }, 0, 0, 8 },
        { "the character behind its name", QStringLiteral("<STX>\u0002A<ETX>\u0003"), {}, R::ASCII,
            { 2, 'A', 3 }, 0, 0, 13 },
        { "suppressed characters", QStringLiteral("<STX>A<ETX>"), {}, R::ASCII, { 2, 'A', 3 }, 0, 0, 11 },
        { "NUL shows 127 behind it", QStringLiteral("<NUL>\u007fA"), {}, R::ASCII, { 0, 'A' }, 0, 0, 7 },
        { "a form feed breaks the line", QStringLiteral("<FF>\nA"), {}, R::ASCII, { 12, 'A' }, 0, 0, 6 },
        { "? takes a name", QStringLiteral("A<CR>B"), {}, R::ASCII, { 'A', Any, 'B' }, 0, 0, 6 },
        { "a < before a name", QStringLiteral("<<ESC>"), {}, R::ASCII, { '<', 27 }, 0, 0, 6 },
        { "search from inside a name", QStringLiteral("<CR>A<CR>"), {}, R::ASCII, { 13 }, 1, 5, 4 },
        { "no name but its like", QStringLiteral("<CRX><XY>"), {}, R::ASCII, { 13 }, 0, -1, 0 },
        { "names over an added break", QStringLiteral("A<C\nR>B"), { 3 }, R::ASCII, { 'A', 13, 'B' }, 0, 0,
            7 },
    };
    for (const Case &c : cases)
        check(c);
}

// The breaks a window adds to an endless line are no data: a match runs over them.
TEST(CommWindowFind, addedBreaksAreLeftOut)
{
    // An added break matches no pattern element but does count in the length, because the result
    // has to select a stretch of the window: B and C in "AB\nCD" are 3 long. In "AB\nC\nD" the
    // break at 2 is skipped while the one at 4 is still CR LF.
    const Case cases[] = {
        { "ascii over an added break", QStringLiteral("AB\nCD"), { 2 }, R::ASCII, { 'B', 'C' }, 0, 1, 3 },
        { "an added break is no CR LF", QStringLiteral("AB\nCD"), { 2 }, R::ASCII, { 13, 10 }, 0, -1, 0 },
        { "a real break beside it", QStringLiteral("AB\nC\nD"), { 2 }, R::ASCII, { 'C', 13, 10, 'D' }, 0, 3,
            3 },
        { "start on an added break", QStringLiteral("AB\nCD"), { 2 }, R::ASCII, { 'C' }, 2, 3, 1 },
        { "hex over an added break", QStringLiteral("41 \n42"), { 3 }, R::HEX, { 0x41, 0x42 }, 0, 0, 6 },
    };
    for (const Case &c : cases)
        check(c);
}

} // namespace
