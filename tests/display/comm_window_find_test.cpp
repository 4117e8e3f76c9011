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
        EXPECT_FALSE(match.has_value()) << c.what << ": found at " << match->start;
        return;
    }
    ASSERT_TRUE(match.has_value()) << c.what;
    EXPECT_EQ(match->start, c.matchStart) << c.what;
    EXPECT_EQ(match->length, c.matchLength) << c.what;
}

const QString stampedHex = QStringLiteral("41\n14:03:20.000 [COM1] - 42");

TEST(CommWindowFind, numbersAreTokensSetApartByWhitespace)
{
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

// The breaks a window adds to an endless line are no data: a match runs over them.
TEST(CommWindowFind, addedBreaksAreLeftOut)
{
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
