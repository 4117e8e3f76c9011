/*
 * Tests how ClSequence recognises its pattern in a stream of elements offered one at a time. Each
 * cursor keeps its own position in the pattern; characterMatching moves it on, or back to the
 * start on a mismatch, and returns true once the pattern is complete. A new sequence has no
 * cursors, so setNumOfCursors comes before any offer. The table covers single patterns on cursor
 * 0, and the tests after it cover the operators, several cursors, illegal arguments and the
 * agreement of startsWith with the matcher.
 */
#include "sequence/ClSequence.h"
#include "tests/sequence/sequence_test_support.h"

#include <gtest/gtest.h>

using namespace seqtest;

namespace {

constexpr int16_t A = 'A';
constexpr int16_t B = 'B';
constexpr int16_t C = 'C';
constexpr int16_t X = 'X';
constexpr int16_t Y = 'Y';

// The results of offering the elements one by one to cursor 0, "T" for a completed sequence.
std::string offer(ClSequence &seq, const Elements &offered)
{
    std::string results;
    // The sequence is passed by reference and not reset here, so a second call goes on where the
    // first one stopped.
    for (int16_t c : offered)
        results += seq.characterMatching(0, c) ? 'T' : 'F';
    return results;
}

struct MatchCase
{
    // Also becomes part of the test's name, so it must be unique and hold only characters allowed
    // there.
    const char *name;
    Elements pattern;
    Elements offered;
    std::string expected;
    // Counts operators and operands as well: { A, Mask, 240, 48, B } is complete at 5, although
    // only three elements are offered.
    int32_t cursorAfter;
};

// The test framework finds this by argument type, so it has to stay in the namespace of MatchCase.
// A failure then shows the case's name instead of raw bytes.
void PrintTo(const MatchCase &c, std::ostream *os)
{
    *os << c.name;
}

class SequenceMatcher : public testing::TestWithParam<MatchCase>
{
};

} // namespace

// An element that breaks an attempt is used up by it. With the pattern A B, the offers A A B give
// cursors 1, 0 and 0: the second A is not tried as a new start, so the B finds nothing to
// continue.
TEST_P(SequenceMatcher, OffersAdvanceTheCursor)
{
    const MatchCase &c = GetParam();
    ClSequence seq = sequenceOf(c.pattern);
    seq.setNumOfCursors(1);
    EXPECT_EQ(offer(seq, c.offered), c.expected);
    EXPECT_EQ(seq.Cursors(0), c.cursorAfter);
}

// An Opt is skipped if the element behind it fits, but one retry stays open. With { A, Opt, B, C }
// and the offers A B B C, the first B skips the Opt and moves the cursor to 3. The second B is not
// C, so the first is now counted as the Opt's and the second as the pattern's B; the cursor stays
// at 3 and C completes. A third B would find no retry left. For Mask, 63 fits 240, 48 because 63 &
// 240 is 48.
INSTANTIATE_TEST_SUITE_P(Cases, SequenceMatcher,
    testing::Values(MatchCase { "PlainStaysCompleteUntilReset", { A, B }, { A, B, B }, "FTT", 2 },
        MatchCase { "BreakingElementIsNotTriedAsNewStart", { A, B }, { A, A, B }, "FFF", 0 },
        MatchCase { "OfferedAgainAfterFailure", { A, B }, { A, A, B, A, B }, "FFFFT", 2 },
        MatchCase { "OptionalTakesNothing", { A, Opt, B }, { A, B }, "FT", 3 },
        MatchCase { "OptionalTakesOne", { A, Opt, B }, { A, X, B }, "FFT", 3 },
        MatchCase { "OptionalTakesOneOnlyOnce", { A, Opt, B }, { A, X, Y, B }, "FFFF", 0 },
        MatchCase { "FallBackAfterPartialMatch", { A, Opt, B, C }, { A, B, B, C }, "FFFT", 4 },
        MatchCase { "OnlyOneFallBackPerSkip", { A, Opt, B, C }, { A, B, B, B, C }, "FFFFF", 0 },
        MatchCase { "OptionalRunTakesTwo", { A, Opt, Opt, B }, { A, X, Y, B }, "FFFT", 4 },
        MatchCase { "OptionalRunFallsBackInside", { A, Opt, Opt, B, C }, { A, B, B, C }, "FFFT", 5 },
        MatchCase { "OptionalAfterPartialMatch", { A, B, Opt, C }, { A, B, X, C }, "FFFT", 4 },
        MatchCase { "OptionalAfterPartialMatchEmpty", { A, B, Opt, C }, { A, B, C }, "FFT", 4 },
        MatchCase { "LeadingOptional", { Opt, A }, { A }, "T", 2 },
        MatchCase { "LeadingOptionalTakesOne", { Opt, A }, { X, A }, "FT", 2 },
        MatchCase { "TrailingOptional", { A, Opt }, { A }, "T", 2 },
        MatchCase { "OnlyOptionals", { Opt, Opt }, { X }, "T", 2 },
        MatchCase { "EmptyNeverCompletes", {}, { A, X }, "FF", 0 },
        MatchCase { "OptionalBeforeAnyByte", { A, Opt, Any, B }, { A, X, B }, "FFT", 4 },
        MatchCase { "AnyByteTakesEverything", { Any, Any, Any }, { 0, 255, Line }, "FFT", 3 },
        MatchCase { "NotByte", { Not, A }, { B }, "T", 2 },
        MatchCase { "NotByteTakesEvents", { Not, A }, { Brk }, "T", 2 },
        MatchCase { "NotByteRefusesItsValue", { Not, A }, { A }, "F", 0 },
        MatchCase { "NotByteBetweenBytes", { A, Not, B, C }, { A, X, C }, "FFT", 4 },
        MatchCase { "MaskBetweenBytes", { A, Mask, 240, 48, B }, { A, 63, B }, "FFT", 5 },
        MatchCase { "OptionalBeforeMask", { A, Opt, Mask, 240, 48 }, { A, 50 }, "FT", 5 },
        MatchCase { "OptionalBeforeNot", { A, Opt, Not, B }, { A, B, C }, "FFT", 4 },
        MatchCase { "DelayIsAnOrdinaryElement", { Delay, 10, A }, { A }, "F", 0 },
        MatchCase { "DelayOfferedAsEvent", { Delay, 10, A }, { Delay, 10, A }, "FFT", 3 },
        MatchCase { "DelayOperandMustBeOffered", { Delay, 10, A }, { Delay, A }, "FF", 0 },
        MatchCase { "BreakAndLineState", { Brk, Line, 3 }, { Brk, Line, 3 }, "FFT", 3 },
        MatchCase { "MaskOfferedAsItselfWithoutOperands", { A, Mask }, { A, Mask, B }, "FTT", 2 },
        MatchCase { "NotOfferedAsItselfWithoutOperand", { A, Not }, { A, Not }, "FT", 2 }),
    [](const testing::TestParamInfo<MatchCase> &info) { return std::string(info.param.name); });

TEST(SequenceMatcherOperators, MaskFitsExactlyTheValuesItLetsThrough)
{
    // The first operand picks the bits and the second gives their value: 0x35 & 0xF0 is 0x30 and
    // fits, 0x40 does not.
    ClSequence seq = sequenceOf({ Mask, 0xF0, 0x30 });
    seq.setNumOfCursors(1);
    for (int c = 0; c <= 255; ++c) {
        // Needed before each value, because a completed sequence answers true to whatever is
        // offered next.
        seq.resetCursors();
        ASSERT_EQ(seq.characterMatching(0, static_cast<int16_t>(c)), c >= 0x30 && c <= 0x3F) << c;
    }
    // With no bits picked there is nothing to compare, so the 0x55 is ignored and even an event
    // value fits.
    ClSequence open = sequenceOf({ Mask, 0, 0x55 });
    open.setNumOfCursors(1);
    for (int16_t c : { int16_t { 0 }, int16_t { 255 }, Brk }) {
        open.resetCursors();
        EXPECT_TRUE(open.characterMatching(0, c)) << c;
    }
}

TEST(SequenceMatcherOperators, NotAndAnyOnNegativeEventValues)
{
    ClSequence notA = sequenceOf({ Not, A });
    ClSequence any = sequenceOf({ Any });
    notA.setNumOfCursors(1);
    any.setNumOfCursors(1);
    // The explicit int16_t gives all entries one type, without which the list's type could not be
    // deduced.
    for (int16_t c : { int16_t { 0 }, int16_t { 255 }, Line, Brk, Delay, int16_t { -1 } }) {
        notA.resetCursors();
        any.resetCursors();
        EXPECT_TRUE(notA.characterMatching(0, c)) << c;
        EXPECT_TRUE(any.characterMatching(0, c)) << c;
    }
}

TEST(SequenceMatcherCursors, SeveralCursorsWalkIndependently)
{
    ClSequence seq = sequenceOf({ A, Opt, B, C });
    seq.setNumOfCursors(3);
    EXPECT_FALSE(seq.characterMatching(0, A));
    EXPECT_FALSE(seq.characterMatching(1, A));
    EXPECT_FALSE(seq.characterMatching(0, B)); // cursor 0 skipped the "#" and may fall back
    EXPECT_FALSE(seq.characterMatching(1, X)); // cursor 1 let the "#" take X
    EXPECT_FALSE(seq.characterMatching(2, C));
    EXPECT_EQ(seq.Cursors(0), 3);
    EXPECT_EQ(seq.Cursors(1), 2);
    EXPECT_EQ(seq.Cursors(2), 0);
    EXPECT_FALSE(seq.characterMatching(0, B)); // falls back: the first B was the "#"
    // This cursor let the Opt take X and stood at 2, so the same B that makes cursor 0 fall back
    // is a plain match here. Both now stand at 3 and complete with C.
    EXPECT_FALSE(seq.characterMatching(1, B));
    EXPECT_TRUE(seq.characterMatching(0, C));
    EXPECT_TRUE(seq.characterMatching(1, C));
    // The failed C has left cursor 2 at the start, ready for a new attempt.
    EXPECT_FALSE(seq.characterMatching(2, A));
    EXPECT_EQ(seq.Cursors(2), 1);

    seq.resetCursors();
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(seq.Cursors(k), 0);
}

TEST(SequenceMatcherCursors, SettingACursorDropsThePendingFallBack)
{
    ClSequence seq = sequenceOf({ A, Opt, B, C });
    seq.setNumOfCursors(1);
    EXPECT_EQ(offer(seq, { A, B }), "FF");
    ASSERT_EQ(seq.Cursors(0), 3);
    // Sets the value the cursor already has, so the only effect is on the retry. Without this line
    // the offers B, C would give "FT".
    seq.setCursors(0, 3);
    EXPECT_EQ(offer(seq, { B, C }), "FF"); // without the fall-back the second B breaks the attempt
}

TEST(SequenceMatcherCursors, CursorAtTheEndCompletesOnTheNextOffer)
{
    ClSequence seq = sequenceOf({ A, B });
    seq.setNumOfCursors(1);
    // The length itself is a legal position and means complete, so X is answered with true
    // although the pattern does not hold it. The refused values 3 and -1 leave the cursor at 2.
    seq.setCursors(0, 2);
    EXPECT_TRUE(seq.characterMatching(0, X));
    expectInternalError([&] { seq.setCursors(0, 3); }, 1003, "Cursor outside of sequence");
    expectInternalError([&] { seq.setCursors(0, -1); }, 1003, "Cursor outside of sequence");
    EXPECT_EQ(seq.Cursors(0), 2);
}

TEST(SequenceMatcherCursors, ClearAndCopyResetCursorsButKeepTheirNumber)
{
    ClSequence seq = sequenceOf({ A, B, C });
    seq.setNumOfCursors(2);
    seq.characterMatching(1, A);
    // The new content equals the old, yet cursor 1 goes back from 1 to 0: the reset does not
    // depend on a difference.
    seq.copyFrom(sequenceOf({ A, B, C }));
    EXPECT_EQ(seq.numOfCursors(), 2);
    EXPECT_EQ(seq.Cursors(1), 0);
    seq.characterMatching(1, A);
    seq.clear();
    EXPECT_EQ(seq.numOfCursors(), 2);
    EXPECT_EQ(seq.Cursors(1), 0);
    // The highest number allowed; the next test shows that 32768 is refused.
    seq.setNumOfCursors(32767);
    EXPECT_EQ(seq.numOfCursors(), 32767);
}

TEST(SequenceMatcherCursors, CursorArgumentErrors)
{
    ClSequence seq = sequenceOf({ A, B });
    // The sequence has no cursors yet, so even number 0 is illegal.
    expectInternalError([&] { seq.characterMatching(0, A); }, 1003, "Illegal cursor number");
    expectInternalError([&] { seq.Cursors(0); }, 1003, "Illegal cursor index");
    seq.resetCursors(); // allowed without cursors
    expectInternalError([&] { seq.setNumOfCursors(0); }, 1003, "Illegal number of cursors");
    expectInternalError([&] { seq.setNumOfCursors(32768); }, 1003, "Illegal number of cursors");
    seq.setNumOfCursors(2);
    // Two cursors make 0 and 1 legal, so -1 and 2 are the nearest values outside.
    // characterMatching speaks of a cursor number, the other two methods of a cursor index.
    expectInternalError([&] { seq.characterMatching(-1, A); }, 1003, "Illegal cursor number");
    expectInternalError([&] { seq.characterMatching(2, A); }, 1003, "Illegal cursor number");
    expectInternalError([&] { seq.Cursors(2); }, 1003, "Illegal cursor index");
    expectInternalError([&] { seq.setCursors(-1, 0); }, 1003, "Illegal cursor index");
    expectInternalError([&] { seq.setCursors(2, 0); }, 1003, "Illegal cursor index");
}

// The receive matching leaves a sequence that waits at its start out of the offers of elements
// that cannot start it: which those are must be what the matcher does with a first offer.
TEST(SequenceMatcherStart, StartsWithAgreesWithAFirstOffer)
{
    // Includes operators that lack operands, as in { Mask, 0x0F } and { Not }, and the empty
    // pattern, which nothing can start.
    const std::vector<Elements> patterns { { A, B }, { Opt, A }, { Opt }, { Any, A }, { Mask, 0xF0, 0x30, A },
        { Mask, 0x0F }, { Not, A, B }, { Not }, { Delay, 10, A }, { Brk, A }, { Line, 3 }, {} };
    for (const Elements &pattern : patterns) {
        ClSequence seq = sequenceOf(pattern);
        seq.setNumOfCursors(1);
        for (int c = -128; c <= 255; ++c) {
            seq.resetCursors();
            seq.characterMatching(0, static_cast<int16_t>(c));
            // A first offer that fits leaves the cursor above 0, even if it completes the pattern:
            // { Opt } ends at 1. The result of characterMatching would not do, since it is false
            // for a good start of a longer pattern.
            ASSERT_EQ(seq.startsWith(static_cast<int16_t>(c)), seq.Cursors(0) > 0)
                << seq.getSeqRepresentation(SequenceRepresentation::HEX, true).toStdString() << " offered "
                << c;
        }
    }
}
