/*
 * Tests the table that maps key combinations to character codes, and its stored text. The text is
 * a run of groups of four fields, each field ended by a comma: character code, shift, key code and
 * editor character. The tests build tables from such text, then look up codes by key and shift or
 * write the table back and compare.
 */
#include "sequence/modShortcutManagement.h"

#include <gtest/gtest.h>
#include <string>

using namespace modShortcutManagement;

namespace {

const QString defaultShortcuts = QStringLiteral("10,3,13,n,13,2,13,r,");

ShortcutTable tableFrom(const QString &text)
{
    ShortcutTable table;
    shortcutsFromString(text, table);
    return table;
}

} // namespace

TEST(Shortcuts, defaultTextFindsLineFeedAndCarriageReturn)
{
    const ShortcutTable table = tableFrom(defaultShortcuts);
    // The lookup takes the key code before the shift, the reverse of their order in the text, and
    // gives -1 if nothing matches.
    EXPECT_EQ(findShortcutCharacter(table, 13, 3), 10);
    EXPECT_EQ(findShortcutCharacter(table, 13, 2), 13);
    EXPECT_EQ(findShortcutCharacter(table, 13, 0), -1) << "a key without modifiers is never a shortcut";
    EXPECT_EQ(table[10].editorCharacter, "n");
    EXPECT_EQ(shortcutsToString(table), defaultShortcuts);
}

TEST(Shortcuts, namesAndDescriptionsAreFilledEvenWithoutDefinitions)
{
    // Parsing also fills in the names of the control characters, so even empty text has to be
    // parsed before names are shown.
    const ShortcutTable table = tableFrom(QString());
    EXPECT_EQ(table[0].name, "NUL");
    EXPECT_EQ(table[0].description, "Null");
    EXPECT_EQ(table[31].name, "US");
    EXPECT_EQ(table[31].description, "Unit seperator");
    EXPECT_TRUE(table[200].name.isEmpty());
}

struct MalformedCase
{
    const char *text;
    int16_t code; // a code whose definition must be absent
};

void PrintTo(const MalformedCase &c, std::ostream *out)
{
    *out << '"' << c.text << '"';
}

class MalformedShortcuts : public testing::TestWithParam<MalformedCase>
{
};

// An undefined entry is one with shift 0, key code 0 and no editor character.
TEST_P(MalformedShortcuts, leaveTheEntryUndefined)
{
    const ShortcutTable table = tableFrom(QString::fromLatin1(GetParam().text));
    EXPECT_EQ(table[GetParam().code].shift, 0);
    EXPECT_EQ(table[GetParam().code].keyCode, 0);
    EXPECT_TRUE(table[GetParam().code].editorCharacter.isEmpty());
}

// The code forms the test name, and names must be unique, so a second row with the same code would
// clash.
INSTANTIATE_TEST_SUITE_P(Texts, MalformedShortcuts,
    testing::Values(MalformedCase { "10,3,13,n", 10 }, // no final comma: wrong field count
        MalformedCase { "65,2,66,x,", 65 }, // printable codes take no shortcut
        MalformedCase { "200,4,70000,,", 200 }, // key code beyond 16 bits
        MalformedCase { "10,3,13,n,13,2,13,r", 13 }), // field count breaks the whole text
    [](const testing::TestParamInfo<MalformedCase> &info) {
        return "code" + std::to_string(info.param.code);
    });

TEST(Shortcuts, groupOutsideTheRangesIsSkippedOthersApply)
{
    const ShortcutTable table = tableFrom("65,2,66,x,200,4,70,,");
    EXPECT_EQ(findShortcutCharacter(table, 70, 4), 200);
    EXPECT_EQ(findShortcutCharacter(table, 66, 2), -1);
}

TEST(Shortcuts, numbersReadLikeTheStoredTextWasWritten)
{
    // 7x reads as 7 and 3.5 as 4.
    const ShortcutTable table = tableFrom("7x,2,3.5,,abc,2,5,,");
    EXPECT_EQ(findShortcutCharacter(table, 4, 2), 7) << "prefix 7, 3.5 rounds half to even";
    EXPECT_EQ(findShortcutCharacter(table, 5, 2), 0) << "no number reads as 0";

    // 32766.5 goes to the even 32766 and -32768.5 to -32768, both within 16 bits. 32767.5 goes to
    // 32768, which no longer fits, so that group is skipped.
    const ShortcutTable edges = tableFrom(" +20 ,-32768.5,32766.5,,21,2,32767.5,,");
    EXPECT_EQ(findShortcutCharacter(edges, 32766, -32768), 20) << "signs, blanks and halves at 16 bits";
    EXPECT_EQ(edges[21].keyCode, 0) << "rounds past 16 bits";
}

TEST(Shortcuts, onlyShiftWithoutEditorCharacterIsNotWritten)
{
    ShortcutTable table = tableFrom(QString());
    table[200].shift = 4;
    table[200].keyCode = 70;
    // Shift 1 with no editor character is left out, whereas the entry above with shift 4 is
    // written with an empty last field.
    table[201].shift = 1;
    table[201].keyCode = 71;
    EXPECT_EQ(shortcutsToString(table), "200,4,70,,");
}

TEST(Shortcuts, duplicateShortcutGivesLowestCodeControlCharactersFirst)
{
    // Three codes share key 65 with shift 2; 5 wins although it comes last in the text.
    const ShortcutTable table = tableFrom("250,2,65,,20,2,65,,5,2,65,,");
    EXPECT_EQ(findShortcutCharacter(table, 65, 2), 5);
    const ShortcutTable highOnly = tableFrom("250,2,65,,130,2,65,,");
    EXPECT_EQ(findShortcutCharacter(highOnly, 65, 2), 130);
}

TEST(Shortcuts, copyTakesEveryField)
{
    const ShortcutTable source = tableFrom(defaultShortcuts);
    ShortcutTable destination = tableFrom(QString());
    copyShortcutTable(destination, source);
    EXPECT_EQ(shortcutsToString(destination), defaultShortcuts);
    EXPECT_EQ(destination[13].name, "CR");
}
