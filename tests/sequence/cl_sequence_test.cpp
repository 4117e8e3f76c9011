/*
 * Checks ClSequence, a growing array of 16-bit elements whose content ends at a -1 marker.
 * IntSequence() exposes the whole stored array, and expectStoredArrayConsistent uses it to check
 * marker and length after operations that move or replace content. Refused values and arguments
 * must raise an internal error with a fixed number and text and leave the content as it was.
 * Further tests cover slices, searches for special characters, comparison and the filter that
 * removes special characters along with their operands.
 */
#include "sequence/ClSequence.h"
#include "sequence/SequenceCodec.h"
#include "tests/sequence/sequence_test_support.h"

#include <functional>
#include <gtest/gtest.h>

using namespace seqtest;

namespace {

// Every entry of the stored array behind the content must be readable as an end: the marker at
// size(), and the array exactly capacity() + 1 entries long.
void expectStoredArrayConsistent(const ClSequence &seq)
{
    // The length is asserted first because the next line indexes the array at size(), which is
    // within bounds as long as the content fits the capacity.
    const Elements all = seq.IntSequence();
    ASSERT_EQ(static_cast<int32_t>(all.size()), seq.capacity() + 1);
    EXPECT_EQ(all[static_cast<std::size_t>(seq.size())], -1);
}

} // namespace

TEST(ClSequenceStore, NewSequenceHoldsOnlyTheEndMarker)
{
    ClSequence seq;
    EXPECT_EQ(seq.size(), 0);
    EXPECT_EQ(seq.numOfCursors(), 0);
    const Elements all = seq.IntSequence();
    // Room for 1024 elements plus one entry for the marker.
    ASSERT_EQ(all.size(), 1025u);
    EXPECT_EQ(all[0], -1);
}

TEST(ClSequenceStore, AppendingDoublesTheArrayAtEachBoundary)
{
    ClSequence seq;
    // The array grows with the 1025th, 2049th and 4097th element, not one earlier: 1024 elements
    // still fit in 1025 entries because the marker takes the last. The capacity doubles, and the
    // extra entry does not.
    for (int32_t n = 1; n <= 4097; ++n) {
        seq.appendCharacter(static_cast<int16_t>(n % 256));
        const std::size_t expected = n <= 1024 ? 1025u : n <= 2048 ? 2049u : n <= 4096 ? 4097u : 8193u;
        ASSERT_EQ(seq.IntSequence().size(), expected) << "after " << n << " elements";
    }
    expectStoredArrayConsistent(seq);
    // Index i was filled when n was i + 1.
    for (int32_t i = 0; i < seq.size(); ++i)
        ASSERT_EQ(seq.getCharacter(i), (i + 1) % 256) << "content lost at " << i;
}

TEST(ClSequenceStore, InsertingAtTheFrontAcrossTheBoundaryKeepsOrder)
{
    // Each insertion moves the whole content by one, also in the step that enlarges the array at
    // the 1025th element. The last value inserted ends up in front, so index i holds (1029 - i) %
    // 200.
    ClSequence seq;
    for (int32_t n = 0; n < 1030; ++n)
        seq.insertCharacter(0, static_cast<int16_t>(n % 200));
    EXPECT_EQ(seq.capacity(), 2048);
    expectStoredArrayConsistent(seq);
    for (int32_t i = 0; i < seq.size(); ++i)
        ASSERT_EQ(seq.getCharacter(i), (1029 - i) % 200);
}

TEST(ClSequenceStore, SetSequenceStopsAtEndMarkerAndNeverReadsTheLastEntry)
{
    struct Case
    {
        Elements array;
        Elements expected;
    };
    // The last entry counts as the place of the marker whatever it holds, so 68 is lost in the
    // second case and a single 65 gives an empty sequence. A marker further in front ends the
    // content there, and 66 behind it is ignored.
    const Case cases[] = {
        { { 65, 66, 67, -1 }, { 65, 66, 67 } },
        { { 65, 66, 67, 68 }, { 65, 66, 67 } },
        { { 65 }, {} },
        { {}, {} },
        { { 65, -1, 66, -1 }, { 65 } },
        { { Mask, 15, 5, Any, -1 }, { Mask, 15, 5, Any } },
    };
    for (const Case &c : cases) {
        // Starting with five elements shows that the old content is replaced, even by an empty
        // array.
        ClSequence seq = sequenceOf({ 1, 2, 3, 4, 5 });
        seq.setSequence(c.array);
        EXPECT_EQ(elementsOf(seq), c.expected);
        expectStoredArrayConsistent(seq);
    }
}

TEST(ClSequenceStore, IntSequenceRoundTripKeepsEveryElement)
{
    // Holds all seven special characters, with operands after those that take them, and the byte
    // limits 0 and 255.
    const ClSequence original
        = sequenceOf({ 0, 255, Any, Opt, Delay, 10, Brk, Line, 3, Mask, 240, 48, Not, 7 });
    ClSequence copy;
    copy.setSequence(original.IntSequence());
    EXPECT_TRUE(copy.isEqual(original));
}

TEST(ClSequenceStore, CopyFromTakesContentAndCapacityButKeepsOwnCursorCount)
{
    // 3000 elements bring the capacity to 4096, well above the 1024 of the source.
    ClSequence big;
    for (int i = 0; i < 3000; ++i)
        big.appendCharacter(1);
    big.setNumOfCursors(5);
    ClSequence small = sequenceOf({ 7, 8 });
    small.setNumOfCursors(2);
    small.setCursors(1, 1);

    big.copyFrom(small);
    EXPECT_EQ(elementsOf(big), (Elements { 7, 8 }));
    EXPECT_EQ(big.capacity(), 1024); // the source's array comes along, so the copy shrinks
    EXPECT_EQ(big.numOfCursors(), 5);
    // Copying a sequence onto itself must not lose the content. The cursor is still reset, from 1
    // to 0.
    small.copyFrom(small);
    EXPECT_EQ(elementsOf(small), (Elements { 7, 8 }));
    EXPECT_EQ(small.Cursors(1), 0);
    expectStoredArrayConsistent(big);
}

TEST(ClSequenceStore, ClearKeepsCapacityAndResetsCursors)
{
    ClSequence seq;
    // 1500 elements double the capacity once, to 2048, and clear() keeps that array for reuse.
    for (int i = 0; i < 1500; ++i)
        seq.appendCharacter(1);
    seq.setNumOfCursors(2);
    seq.setCursors(1, 1000);
    seq.clear();
    EXPECT_EQ(seq.size(), 0);
    EXPECT_EQ(seq.capacity(), 2048);
    EXPECT_EQ(seq.Cursors(1), 0);
    EXPECT_EQ(seq.IntSequence()[0], -1);
}

TEST(ClSequenceValues, AcceptsBytesAndTheSevenSpecialCharacters)
{
    ClSequence seq = sequenceOf({ 0 });
    // The limits of the byte range and the seven negative codes of the special characters.
    for (int16_t value : { 0, 1, 127, 128, 255, -63, -35, -38, -37, -33, -94, -126 }) {
        seq.setCharacter(0, value);
        EXPECT_EQ(seq.getCharacter(0), value);
    }
}

TEST(ClSequenceValues, RefusesEverythingElseLeavingTheContentAlone)
{
    // -1 is the end marker and must not become content. The other values lie just outside what is
    // accepted, such as -64 beside -63 and 256 beside 255, or at the limits of int16_t.
    for (int16_t value : { -1, -2, -32, -64, -127, 256, 32767, -32768 }) {
        SCOPED_TRACE(value);
        ClSequence seq = sequenceOf({ 1, 2, 3 });
        const std::string message = "Illegal character ASCII=" + std::to_string(value);
        // Setting, inserting and appending share one check with one message. It has to come before
        // the content is touched, since the same sequence is compared after all three.
        expectInternalError([&] { seq.setCharacter(1, value); }, 1002, message);
        expectInternalError([&] { seq.insertCharacter(1, value); }, 1002, message);
        expectInternalError([&] { seq.appendCharacter(value); }, 1002, message);
        EXPECT_EQ(elementsOf(seq), (Elements { 1, 2, 3 }));
        expectStoredArrayConsistent(seq);
    }
}

TEST(ClSequenceValues, AnEndMarkerCannotCutTheContentShort)
{
    ClSequence seq = sequenceOf({ 65, 66, 67 });
    // With -1 at index 1, setSequence would stop there and the sequence read back would hold just
    // 65.
    expectInternalError([&] { seq.setCharacter(1, -1); }, 1002, "Illegal character ASCII=-1");
    ClSequence reread;
    reread.setSequence(seq.IntSequence());
    EXPECT_EQ(elementsOf(reread), (Elements { 65, 66, 67 }));
}

TEST(ClSequenceEditing, InsertRemoveAndParts)
{
    ClSequence seq = sequenceOf({ 9 });
    seq.insertSequence(0, sequenceOf({ 1, 2, 3 }));
    EXPECT_EQ(elementsOf(seq), (Elements { 1, 2, 3, 9 }));
    // The old content 1 2 3 9 goes in between 1 2 and 3 9.
    seq.insertSequence(2, seq); // inserting a sequence into itself inserts its old content
    EXPECT_EQ(elementsOf(seq), (Elements { 1, 2, 1, 2, 3, 9, 3, 9 }));
    seq.appendSequence(ClSequence());
    EXPECT_EQ(seq.size(), 8);

    EXPECT_EQ(seq.removeCharacter(7), 9);
    EXPECT_EQ(seq.size(), 7);
    // The marker moves forward with the end of the content.
    EXPECT_EQ(seq.IntSequence()[7], -1);
    EXPECT_EQ(seq.removeCharacter(0), 1);
    EXPECT_EQ(elementsOf(seq), (Elements { 2, 1, 2, 3, 9, 3 }));

    // Both bounds are inclusive: indexes 1 to 3 hold 1, 2 and 3.
    seq.deletePart(1, 3);
    EXPECT_EQ(elementsOf(seq), (Elements { 2, 9, 3 }));
    // An end before the begin removes nothing and is no error, provided both indexes are valid.
    seq.deletePart(2, 1);
    EXPECT_EQ(seq.size(), 3);
    expectStoredArrayConsistent(seq);

    ClSequence part = sequenceOf({ 77 });
    seq.getPart(1, 2, part);
    EXPECT_EQ(elementsOf(part), (Elements { 9, 3 }));
    // The same reversed bounds give an empty part, and what the destination held before is gone.
    seq.getPart(2, 1, part);
    EXPECT_EQ(part.size(), 0);
    // Source and destination may be the same sequence.
    seq.getPart(0, 1, seq);
    EXPECT_EQ(elementsOf(seq), (Elements { 2, 9 }));
}

TEST(ClSequenceEditing, AppendFromStringTakesAnsiCodes)
{
    ClSequence seq = sequenceOf({ 1 });
    // Start and end count from 1 and are inclusive, so the "x" is skipped. The euro sign becomes
    // 128, and the last character, which has no ANSI code, becomes 63, the question mark.
    seq.appendFromString(QString::fromUtf8("xA\u20ACB\u0100"), 2, 5);
    EXPECT_EQ(elementsOf(seq), (Elements { 1, 65, 128, 66, 63 }));
    seq.appendFromString(QStringLiteral("Q"), 1, 1);
    EXPECT_EQ(seq.getCharacter(5), 81);
}

TEST(ClSequenceEditing, GetPartAltSlices)
{
    struct Case
    {
        int32_t start;
        int32_t length;
        Elements expected;
    };
    // A positive start counts from 1, a negative one from the right, and 0 acts like the first
    // element. A negative length is an end position from the right: with ten elements, -2 ends at
    // the value 8, while -8 ends at the value 2, before start 5, and gives nothing. A start before
    // the first element is clamped first, so -20 with length 3 gives the first three. The 32-bit
    // limits check that start plus length does not overflow.
    const Case cases[] = {
        { 3, 4, { 2, 3, 4, 5 } },
        { -4, -1, { 6, 7, 8, 9 } },
        { -4, 2, { 6, 7 } },
        { 0, 100, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 } },
        { 1, -2, { 0, 1, 2, 3, 4, 5, 6, 7, 8 } },
        { 11, 1, {} },
        { 10, 5, { 9 } },
        { -20, 3, { 0, 1, 2 } },
        { 5, 0, {} },
        { 5, -8, {} },
        { 2147483647, 2147483647, {} },
        { -2147483647 - 1, 2147483647, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 } },
    };
    const ClSequence seq = sequenceOf({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 });
    for (const Case &c : cases) {
        // The destination starts with an element so that the empty results prove it is cleared.
        ClSequence part = sequenceOf({ 99 });
        seq.getPartAlt(part, c.start, c.length);
        EXPECT_EQ(elementsOf(part), c.expected) << "start " << c.start << " length " << c.length;
    }
}

TEST(ClSequenceErrors, ArgumentErrorsReportTheirNumberAndText)
{
    // One faulty call on a sequence of three elements, with the error number and text it must
    // raise.
    struct Case
    {
        const char *what;
        std::function<void(ClSequence &)> action;
        int32_t number;
        std::string message;
    };
    // The lambdas that capture by reference write to these, so they are declared ahead of the
    // table.
    ClSequence part;
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
    // Valid indexes are 0 to 2, but inserting also accepts 3, the end, so 4 is the first refused
    // insert position. An empty sequence has no valid begin, so even getPart(0, 0) fails there.
    // The begin is checked before the end. appendFromString counts from 1, which makes 0 an
    // illegal start, and an empty string has no valid start.
    const Case cases[] = {
        { "getCharacter -1", [](ClSequence &s) { s.getCharacter(-1); }, 1003, "Illegal sequence index" },
        { "getCharacter size", [](ClSequence &s) { s.getCharacter(3); }, 1003, "Illegal sequence index" },
        { "setCharacter size", [](ClSequence &s) { s.setCharacter(3, 1); }, 1003, "Illegal sequence index" },
        { "insert -1", [](ClSequence &s) { s.insertCharacter(-1, 1); }, 1003, "Illegal insert position" },
        { "insert size+1", [](ClSequence &s) { s.insertCharacter(4, 1); }, 1003, "Illegal insert position" },
        { "insertSequence size+1", [](ClSequence &s) { s.insertSequence(4, sequenceOf({ 1 })); }, 1003,
            "Illegal insert position" },
        { "remove size", [](ClSequence &s) { s.removeCharacter(3); }, 1003,
            "Illegal sequence index for remove" },
        { "remove -1", [](ClSequence &s) { s.removeCharacter(-1); }, 1003,
            "Illegal sequence index for remove" },
        { "getPart begin", [&](ClSequence &s) { s.getPart(3, 0, part); }, 1003, "Illegal index begin" },
        { "getPart end", [&](ClSequence &s) { s.getPart(0, 3, part); }, 1003, "Illegal index end" },
        { "getPart empty", [&](ClSequence &) { ClSequence().getPart(0, 0, part); }, 1003,
            "Illegal index begin" },
        { "deletePart begin", [](ClSequence &s) { s.deletePart(-1, 0); }, 1003, "Illegal index begin" },
        { "deletePart end", [](ClSequence &s) { s.deletePart(0, -1); }, 1003, "Illegal index end" },
        { "appendFromString start 0", [](ClSequence &s) { s.appendFromString(QStringLiteral("AB"), 0, 1); },
            1003, "Illegal <startIndex> value" },
        { "appendFromString start > len",
            [](ClSequence &s) { s.appendFromString(QStringLiteral("AB"), 3, 3); }, 1003,
            "Illegal <startIndex> value" },
        { "appendFromString empty", [](ClSequence &s) { s.appendFromString(QString(), 1, 1); }, 1003,
            "Illegal <startIndex> value" },
        { "appendFromString end < start",
            [](ClSequence &s) { s.appendFromString(QStringLiteral("AB"), 2, 1); }, 1003,
            "Illegal <endIndex> value" },
        { "appendFromString end > len", [](ClSequence &s) { s.appendFromString(QStringLiteral("AB"), 1, 3); },
            1003, "Illegal <endIndex> value" },
        { "findNextWildcardPosition", [&](ClSequence &s) { s.findNextWildcardPosition(a, b, c, -1); }, 1003,
            "Illegal start index for findNextWildcardPosition" },
        { "findNextFunctionCharacterPosition", [](ClSequence &s) { s.findNextFunctionCharacterPosition(-1); },
            1003, "Illegal start index for findnextFunctionCharacterPosition..." },
    };
    for (const Case &tc : cases) {
        SCOPED_TRACE(tc.what);
        // A fresh sequence for each case, so that a change made by one call cannot hide in the
        // next.
        ClSequence seq = sequenceOf({ 1, 2, 3 });
        expectInternalError([&] { tc.action(seq); }, tc.number, tc.message);
        EXPECT_EQ(elementsOf(seq), (Elements { 1, 2, 3 }));
    }
}

TEST(ClSequenceSearch, WildcardRunsCountLengthAndMinimum)
{
    // Any adds 1 to length and minimum, Opt adds 1 to the length alone, and Not adds 1 to the
    // minimum alone. The operand of Not belongs to the run without being counted. The run from
    // index 1 to 5 therefore has length 1 + 1 + 0 + 1 = 3 and minimum 1 + 0 + 1 + 1 = 3.
    const ClSequence seq = sequenceOf({ 65, Any, Opt, Not, 5, Any, 66, Opt, Opt, 67, Not, 63 });
    int32_t start = 0;
    int32_t length = 0;
    int32_t minimum = 0;
    ASSERT_TRUE(seq.findNextWildcardPosition(start, length, minimum, 0));
    EXPECT_EQ(start, 1);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(minimum, 3);
    ASSERT_TRUE(seq.findNextWildcardPosition(start, length, minimum, 6));
    EXPECT_EQ(start, 7);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(minimum, 0);
    ASSERT_TRUE(seq.findNextWildcardPosition(start, length, minimum, 9));
    EXPECT_EQ(start, 10);
    // A run made of Not alone has length 0, so a result must be recognised by the return value or
    // the start, not by the length.
    EXPECT_EQ(length, 0);
    EXPECT_EQ(minimum, 1);
    // Index 12 is just behind the last element. That is no error, and the outputs are reset
    // instead of keeping the previous run.
    EXPECT_FALSE(seq.findNextWildcardPosition(start, length, minimum, 12));
    EXPECT_EQ(start, -1);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(minimum, 0);
}

TEST(ClSequenceSearch, QueriesOnSpecialCharacters)
{
    EXPECT_TRUE(sequenceOf({ 1, Not, 2 }).containsWildcards());
    // Mask counts neither as a wildcard nor, in the next line, as a function character.
    EXPECT_FALSE(sequenceOf({ 1, Delay, 2, Mask, 1, 1 }).containsWildcards());
    EXPECT_FALSE(sequenceOf({ Any, Mask, 15, 5 }).containsFunctionCharacters());
    EXPECT_TRUE(sequenceOf({ Any, Line, 1 }).containsFunctionCharacters());

    const ClSequence seq = sequenceOf({ Delay, 10, 65, Brk, 66, Line, 3 });
    EXPECT_EQ(seq.findNextFunctionCharacterPosition(0), 0);
    // The search moves past the operand 10 and the plain 65 to Brk at index 3.
    EXPECT_EQ(seq.findNextFunctionCharacterPosition(1), 3);
    EXPECT_EQ(seq.findNextFunctionCharacterPosition(4), 5);
    EXPECT_EQ(seq.findNextFunctionCharacterPosition(6), -1);
    // A start far behind the end finds nothing; a negative start is an error.
    EXPECT_EQ(seq.findNextFunctionCharacterPosition(100), -1);

    EXPECT_TRUE(seq.containsThisCharacter(10)); // operands count like any element
    EXPECT_TRUE(seq.containsThisCharacter(Brk));
    // The marker stands behind the content in the array but is not part of it.
    EXPECT_FALSE(seq.containsThisCharacter(-1));
    EXPECT_FALSE(seq.containsThisCharacter(67));
}

TEST(ClSequenceSearch, IsEqualComparesContentOnly)
{
    EXPECT_TRUE(ClSequence().isEqual(ClSequence()));
    ClSequence a = sequenceOf({ 1, Any, 3 });
    ClSequence b = sequenceOf({ 1, Any, 3 });
    // The cursor state of a now differs from that of b, which must not affect the comparison.
    a.setNumOfCursors(1);
    a.characterMatching(0, 1);
    EXPECT_TRUE(a.isEqual(b));
    EXPECT_FALSE(a.isEqual(sequenceOf({ 1, Any })));
    EXPECT_FALSE(a.isEqual(sequenceOf({ 1, Opt, 3 })));
    b.removeCharacter(2); // leftovers behind the end marker do not count
    b.appendCharacter(3);
    EXPECT_TRUE(a.isEqual(b));
}

TEST(ClSequenceFilter, RemovesDisallowedSpecialCharactersWithTheirOperands)
{
    struct Case
    {
        QString allowed;
        Elements input;
        Elements expected;
        bool removed;
    };
    // Mask takes two operands, Delay, Line and Not take one, and Any, Opt and Brk none. In { Mask,
    // 1, Mask, 2, 3, Any } the first Mask takes 1 and the second Mask with it, so 2 and 3 remain
    // as plain elements. At the end of the content just the operands that exist are removed.
    // Special characters named in the allowed string stay together with their operands.
    const Case cases[] = {
        { Common_Function::sendSeqAllowedSpecialChars(), { Mask, 15, 5, 65 }, { 65 }, true },
        { Common_Function::sendSeqAllowedSpecialChars(), { Delay, 10, 65 }, { Delay, 10, 65 }, false },
        { QString(), { Not, 7, Brk, 66 }, { 66 }, true },
        { QString(), { 1, Any, 2, Opt, 3, Line, 9, Delay, 8 }, { 1, 2, 3 }, true },
        { QStringLiteral("?"), { Mask, 1, Mask, 2, 3, Any }, { 2, 3, Any },
            true }, // operands are whatever follows
        { QString(), { 65, Mask, 15 }, { 65 }, true }, // operands missing at the end
        { QString(), { 65, Delay }, { 65 }, true },
        { Common_Function::receiveSeqAllowedSpecialChars(),
            { Any, Opt, Delay, 1, Brk, Line, 2, Mask, 3, 4, Not, 5 },
            { Any, Opt, Delay, 1, Brk, Line, 2, Mask, 3, 4, Not, 5 }, false },
        { QStringLiteral("R?#"), { 1, Any, Opt, Not, 9 }, { 1, Any, Opt }, true },
    };
    for (const Case &c : cases) {
        ClSequence seq = sequenceOf(c.input);
        // The return value tells whether something was removed, so it is false when the content
        // was allowed as it stood.
        EXPECT_EQ(seq.filterSpecialCharacters(c.allowed), c.removed) << str(c.allowed);
        EXPECT_EQ(elementsOf(seq), c.expected) << str(c.allowed);
        expectStoredArrayConsistent(seq);
    }
}
