/*
 * Compares the bytes RtfWriter makes with fixed expected text. head() writes everything up to the
 * first character of the body, escapeText() and escapeAnsi() make text fit for the body, and
 * write() puts a whole RtfContent into a complete document. The output is compared byte for byte,
 * so even a changed space or line end shows.
 */
#include "platform/RtfWriter.h"

#include <gtest/gtest.h>

TEST(RtfWriter, headHasTheFontAndColourTablesAndTheSize)
{
    // Colours are 0xRRGGBB: 0x048106 gives red 4, green 129, blue 6. The lone ";" before them is
    // the automatic colour, number 0, so the first colour given is \cf1.
    const RtfWriter::Head head { { QStringLiteral("Consolas") }, 1252, 0,
        { 0x048106, 0x2500A7, 0xD00000, 0x000000 }, 20 };
    EXPECT_EQ(RtfWriter::head(head),
        QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Consolas;}}"
                   "{\\colortbl ;\\red4\\green129\\blue6;\\red37\\green0\\blue167;\\red208\\green0\\blue0;"
                   "\\red0\\green0\\blue0;}\\f0\\fs20 "));

    // Another code page goes into every font entry, the document's own stays.
    const RtfWriter::Head central { { QStringLiteral("Courier"), QStringLiteral("Arial") }, 1250, 238, {},
        24 };
    EXPECT_EQ(RtfWriter::head(central),
        QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\cpg1250\\fcharset238 Courier;}"
                   "{\\f1\\fnil\\cpg1250\\fcharset238 Arial;}}{\\colortbl ;}\\f0\\fs24 "));
}

TEST(RtfWriter, charsetOfEachCodePage)
{
    // The last pairs show the fall-back: a code page without a charset of its own here, such as
    // 437, gives 0.
    const std::pair<int32_t, int32_t> cases[] = { { 874, 222 }, { 932, 128 }, { 936, 134 }, { 949, 129 },
        { 950, 136 }, { 1250, 238 }, { 1251, 204 }, { 1252, 0 }, { 1253, 161 }, { 1254, 162 }, { 1255, 177 },
        { 1256, 178 }, { 1257, 186 }, { 1258, 0 }, { 437, 0 } };
    for (const auto &[codePage, charset] : cases)
        EXPECT_EQ(RtfWriter::charsetFromCodepage(codePage), charset) << codePage;
}

TEST(RtfWriter, escapesText)
{
    // The space after \tab and \line ends the control word. Without it "col", tab, "umn" would be
    // read as the unknown word \tabumn. Units from 0x8000 up are written as negative numbers:
    // 0xFFFD is 65533 - 65536 = -3.
    const std::pair<QString, QByteArray> cases[] = {
        { QStringLiteral("plain text"), "plain text" },
        { QStringLiteral("a\\b{c}d"), "a\\\\b\\{c\\}d" },
        { QStringLiteral("col\tumn"), "col\\tab umn" },
        { QStringLiteral("one") + QChar::LineSeparator + QStringLiteral("two"), "one\\line two" },
        // The code page's characters as their byte, control characters too.
        { QStringLiteral("caf\u00E9 \u20AC"), "caf\\'e9 \\'80" },
        { QString(QChar(1)) + QChar(0x1B), "\\'01\\'1b" },
        // Everything else as a signed 16-bit unit with one fall-back character.
        { QStringLiteral("\u03A9"), "\\u937?" },
        { QStringLiteral("\uFFFD"), "\\u-3?" },
        { QString::fromUtf8("\xF0\x9F\x98\x80"), "\\u-10179?\\u-8704?" },
    };
    for (const auto &[text, rtf] : cases)
        EXPECT_EQ(RtfWriter::escapeText(text), rtf) << text.toStdString();
}

TEST(RtfWriter, escapesCodePageBytesOnlyWhereRtfNeedsIt)
{
    // Bytes from 0x80 up and control bytes stay as they are here, while escapeText() writes them
    // as \' escapes.
    EXPECT_EQ(RtfWriter::escapeAnsi("x{\\}\xE9\x0C"), QByteArray("x\\{\\\\\\}\xE9\x0C"));
}

TEST(RtfWriter, writesADocumentWithItsFormatsOnlyWhereTheyChange)
{
    RtfContent content;
    RtfRunFormat red;
    red.colour = 0xFF0000;
    red.bold = true;
    content.append(QStringLiteral("Hi "), red);
    // The same format as the piece before, so both come out as one stretch with a single set of
    // control words.
    content.append(QStringLiteral("there"), red);
    content.newParagraph();
    RtfRunFormat mono;
    mono.fontFamily = QStringLiteral("Consolas");
    mono.halfPoints = 20;
    mono.italic = true;
    mono.underline = true;
    content.append(QStringLiteral("{x}"), mono);
    content.newParagraph();
    content.append(QStringLiteral("again"), mono);

    // A change of format starts with \plain, which ends the red and bold before the new words are
    // set. The third paragraph has the format of the second, and as \par does not reset it, no
    // words are repeated. The red run names neither font nor size because it takes the document's.
    EXPECT_EQ(RtfWriter::write(content, QStringLiteral("Calibri"), 22),
        QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}"
                   "{\\f1\\fnil\\fcharset0 Consolas;}}{\\colortbl ;\\red255\\green0\\blue0;}\\f0\\fs22 "
                   "\\plain\\cf1\\b Hi there\\par\r\n"
                   "\\plain\\f1\\fs20\\i\\ul \\{x\\}\\par\r\n"
                   "again}"));
}
