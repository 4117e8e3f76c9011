#include "platform/AnsiCodePage.h"

#include <gtest/gtest.h>

TEST(AnsiCodePage, everyByteSurvivesDecodeAndEncode)
{
    QByteArray allBytes;
    for (int byte = 0; byte < 256; ++byte)
        allBytes.append(static_cast<char>(byte));

    const QString text = AnsiCodePage::decode(allBytes);

    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(AnsiCodePage::encode(text), allBytes);
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_EQ(AnsiCodePage::code(text[byte].unicode()), byte) << "byte " << byte;
}

TEST(AnsiCodePage, upperRangeHoldsTheWindowsCharacters)
{
    struct Case
    {
        uint8_t byte;
        char16_t character;
    };
    const Case cases[] = {
        { 0x80, u'\u20AC' },
        { 0x8A, u'\u0160' },
        { 0x91, u'\u2018' },
        { 0x96, u'\u2013' },
        { 0x9F, u'\u0178' },
        // Bytes the code page leaves undefined keep their own value.
        { 0x81, u'\u0081' },
        { 0x8D, u'\u008D' },
        { 0x8F, u'\u008F' },
        { 0x90, u'\u0090' },
        { 0x9D, u'\u009D' },
        // Latin-1 range above is the identity.
        { 0xA0, u'\u00A0' },
        { 0xE9, u'\u00E9' },
        { 0xFF, u'\u00FF' },
        { 0x00, u'\u0000' },
        { 0x7F, u'\u007F' },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(AnsiCodePage::character(c.byte).unicode(), c.character) << "byte " << int(c.byte);
        EXPECT_EQ(AnsiCodePage::code(c.character), c.byte) << "byte " << int(c.byte);
    }
}

TEST(AnsiCodePage, charactersOutsideTheCodePageBecomeQuestionMarks)
{
    // U+0080 and U+009F are control characters whose bytes the code page gives to other
    // characters; the rest lie outside it; a character beyond the basic plane is one "?".
    const QString text = QString::fromUtf16(u"a\u0080\u009F\u0100\u4E2D") + QString::fromUcs4(U"\U0001F600")
        + QStringLiteral("z");

    EXPECT_EQ(AnsiCodePage::encode(text), QByteArray("a?????z"));
    EXPECT_EQ(AnsiCodePage::code(0x0100), -1);
    EXPECT_EQ(AnsiCodePage::code(0x1F600), -1);
}

TEST(AnsiCodePage, loneSurrogateBecomesOneQuestionMark)
{
    const QChar lone[] = { QChar(u'x'), QChar(char16_t(0xD800)), QChar(u'y'), QChar(char16_t(0xDC00)) };

    EXPECT_EQ(AnsiCodePage::encode(QStringView(lone, 4)), QByteArray("x?y?"));
}
