/*
 * Checks the small text helpers: conversion of characters to code page bytes, recognition of
 * separators, names and letters of representations, and splitting at colons. Most checks run over
 * tables or ranges that include values just outside the accepted ones.
 */
#include "sequence/Common_Function.h"

#include <gtest/gtest.h>

using namespace Common_Function;

TEST(CommonFunctionText, safeAnsiCodeGivesCodePageBytes)
{
    struct Case
    {
        char16_t character;
        int16_t code;
    };
    // Characters of the code page give their byte, such as 128 for U+20AC, and the rest give 63, a
    // question mark. U+0080 gives 63 although its value would fit in a byte, and so does half a
    // surrogate pair.
    const Case cases[] = {
        { u'A', 65 },
        { u'\0', 0 },
        { u'\u00E9', 233 },
        { u'\u20AC', 128 },
        { u'\u0178', 159 },
        { u'\u00FF', 255 },
        { u'\u0100', 63 },
        { u'\u4E2D', 63 },
        { u'\u0080', 63 },
        { char16_t(0xD83D), 63 },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(safeAnsiCode(QChar(c.character)), c.code) << int(c.character);
        EXPECT_EQ(safeAnsiCode(QString(QChar(c.character))), c.code) << int(c.character);
    }
    EXPECT_EQ(safeAnsiCode(QString()), 63);
    EXPECT_EQ(safeAnsiCode(QString::fromUcs4(U"\U0001F600")), 63);
}

TEST(CommonFunctionText, whitespaceSeparators)
{
    // The range goes past 255 so that a code such as 288, which is 256 + 32, is not mistaken for a
    // space.
    for (int16_t code = -1; code < 300; ++code) {
        const bool expected = code == 32 || code == 13 || code == 9 || code == 10;
        EXPECT_EQ(isWhitespaceSeparator(code), expected) << code;
    }
}

TEST(CommonFunctionText, representationNamesAndLetters)
{
    const char *names[] = { "ASCII", "HEX", "Decimal", "Binary" };
    for (int32_t representation = 0; representation < 4; ++representation)
        EXPECT_EQ(representationName(representation), QString::fromLatin1(names[representation]));
    EXPECT_EQ(representationName(-1), QString());
    EXPECT_EQ(representationName(4), QString());

    struct Case
    {
        const char *letter;
        bool known;
        int32_t representation;
    };
    const Case cases[] = {
        { "A", true, 0 },
        { " h ", true, 1 },
        { "d", true, 2 },
        { "B", true, 3 },
        { "X", false, 0 },
        { "", false, 0 },
        { "HH", false, 0 },
        { "\tH", false, 0 },
    };
    for (const Case &c : cases) {
        // 7 is not a valid representation, so the unknown letters prove that the function writes 0
        // and does not leave the old value. Spaces around a letter are accepted, but a tab is not.
        int32_t representation = 7;
        EXPECT_EQ(representationFromLetter(representation, QString::fromLatin1(c.letter)), c.known)
            << c.letter;
        EXPECT_EQ(representation, c.representation) << c.letter;
    }
}

TEST(CommonFunctionText, colonFields)
{
    const QString text = QStringLiteral("  first part : Second  ");
    EXPECT_EQ(getColonField(text, 0, false), QStringLiteral("FIRST PART"));
    EXPECT_EQ(getColonField(text, 1, false), QStringLiteral("SECOND"));
    EXPECT_EQ(getColonField(text, 2, false), QString());
    EXPECT_EQ(getColonField(text, -1, false), QString());
    EXPECT_EQ(getColonField(text, 0, true), QStringLiteral("first part"));
    EXPECT_EQ(getColonField(text, 1, true), QStringLiteral("Second"));
    // An empty field keeps its position, so "C" is field 2 and not field 1.
    EXPECT_EQ(getColonField(QStringLiteral("a::c"), 1, false), QString());
    EXPECT_EQ(getColonField(QStringLiteral("a::c"), 2, false), QStringLiteral("C"));
}
