// The placeholders of a receive sequence's comment filled in from one match: fixed ones,
// data in the four representations whole or in part, and what stays as typed.

#include "comm/CommentPlaceholders.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/sequence_elements.h"

#include <gtest/gtest.h>

using namespace tess::test;

namespace {

// One row of the table. The defaults let a row give only its name, comment and expected text; the
// match then holds the bytes 1, 2, 3 of a sequence called poll. GoogleTest takes the name into the
// test's name, so it must be unique and made of letters and digits.
struct PlaceholderCase
{
    const char *name;
    QString comment;
    QString expected;
    Elements captured { 1, 2, 3 };
    QString sequenceName = QStringLiteral("poll");
};

class Placeholders : public testing::TestWithParam<PlaceholderCase>
{
};

TEST_P(Placeholders, fillInTheMatch)
{
    CommentPlaceholders::MatchValues values;
    // The stamp brings its own blank at the end, which is why "%_T%_N" reads "17:10:20.400 poll"
    // in the results.
    values.stampText = [] { return QStringLiteral("17:10:20.400 "); };
    // Counted from 0 here but shown from 1: "%_C" gives 2.
    values.direction = 1;
    values.channelDisplayName = QStringLiteral("Meter");
    values.sequenceIndex = 4;
    values.sequenceName = GetParam().sequenceName;
    values.capturedData = sequenceOf(GetParam().captured);
    const CommentPlaceholders::Expansion expansion = CommentPlaceholders::expand(GetParam().comment, values);
    EXPECT_EQ(expansion.text, GetParam().expected);
    // The beep is told apart from the text, which loses its "%_S". A small "%_s" must not set it,
    // as the search is case-sensitive.
    EXPECT_EQ(expansion.beep, GetParam().comment.contains(QLatin1String("%_S")));
}

// A part is given as (start,length). Start counts from 1, and 0 means the first as well; a
// negative start counts from the end, so (-2,2) of 01 02 03 begins at 02. A negative length names
// the last element the same way: (1,-2) runs from the first to the last but one, 001 002. A length
// of 1.5 takes two elements. A bracket without comma or closing end stays as typed, and so does
// the placeholder before it.
INSTANTIATE_TEST_SUITE_P(CommentPlaceholders, Placeholders,
    testing::Values(PlaceholderCase { "noPlaceholder", "plain 100%", "plain 100%" },
        PlaceholderCase { "fixedOnes", "%_T%_N #%_I on %_C (%_X)", "17:10:20.400 poll #4 on 2 (Meter)" },
        PlaceholderCase { "lineBreaks", "a%_Lb%_L", "a\r\nb\r\n" },
        PlaceholderCase { "fixedOnesAreCaseSensitive", "%_l %_n %_t", "%_l %_n %_t" },
        PlaceholderCase { "beepsAreRemoved", "x%_Sy%_S", "xy" },
        PlaceholderCase { "hexWhole", "%_H", "01 02 03" },
        PlaceholderCase {
            "everyRepresentation", "%_a|%_d|%_b", "<SOH><STX><ETX>|001 002 003|00000001 00000010 00000011" },
        PlaceholderCase { "partFromTheLeft", "%_h(2,1)", "02" },
        PlaceholderCase { "partFromTheEnd", "%_H(-2,2)", "02 03" },
        PlaceholderCase { "startZeroIsTheFirst", "%_H(0,1)", "01" },
        PlaceholderCase { "negativeLengthEndsBeforeTheEnd", "%_D(1,-2)", "001 002" },
        PlaceholderCase { "lengthClipped", "%_H(2,9)", "02 03" },
        PlaceholderCase { "lengthZeroGivesNothing", "x%_H(2,0)y", "xy" },
        PlaceholderCase { "blanksAndFractions", "%_H( 2, 1.5)", "02 03" },
        PlaceholderCase { "noNumberCountsZero", "%_H(abc,1)", "01" },
        PlaceholderCase { "bracketNotClosed", "%_A(1,3", "%_A(1,3" },
        PlaceholderCase { "noComma", "%_H(1) %_H", "%_H(1) 01 02 03" },
        PlaceholderCase { "bracketClosedBeforeComma", "%_H(1),2", "%_H(1),2" },
        PlaceholderCase { "noRepresentationLetter", "%_Z %_", "%_Z %_" },
        PlaceholderCase { "twoInARow", "%_H%_H", "01 02 0301 02 03" },
        // Inserted data are never read as placeholders.
        PlaceholderCase { "dataLookingLikeAPlaceholder", "%_A", "%_H", { '%', '_', 'H' } },
        // A name is inserted after "%_C" was handled, but before the data are.
        PlaceholderCase { "nameHoldingPlaceholders", "%_N", "n%_C 01 02 03", { 1, 2, 3 }, "n%_C %_H" },
        PlaceholderCase {
            "gapAndChecksumMarks", "%_H", "&& 32 41 31", { SpecialCharacter::Delay, 50, 'A', '1' } },
        PlaceholderCase { "nothingCaptured", "[%_H]", "[]", {} }),
    [](const testing::TestParamInfo<PlaceholderCase> &info) { return std::string(info.param.name); });

} // namespace
