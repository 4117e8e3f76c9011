/*
 * Feeds RTF bytes to RtfReader::read() and checks the paragraphs, runs and formats that come out,
 * or the exact error text. The helpers keep the cases short: readOk() expects success and hands on
 * the content, textOf() flattens it to one line, and formatWith() builds a format to compare with.
 * The later tests cover numbers out of range, broken input and the limits on depth and size, where
 * an error has to leave the content empty.
 */
#include "platform/RtfReader.h"

#include "platform/RtfWriter.h"
#include "tests/common/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

RtfRunFormat formatWith(std::optional<uint32_t> colour, bool bold = false)
{
    RtfRunFormat format;
    format.colour = colour;
    format.bold = bold;
    return format;
}

// The paragraphs' text, "|" between paragraphs.
QString textOf(const RtfContent &content)
{
    // A line break inside a paragraph is U+2028 and not a newline, so it stays distinct from the
    // "|" of a paragraph's end.
    return content.plainText().replace(QLatin1Char('\n'), QLatin1Char('|'));
}

// A failed read is recorded and the test goes on with the content of the result, as an ASSERT
// cannot be used in a function that returns a value.
RtfContent readOk(QByteArrayView rtf)
{
    const RtfReader::Result result = RtfReader::read(rtf);
    EXPECT_TRUE(result.ok()) << result.error.toStdString();
    return result.content;
}

} // namespace

TEST(RtfReader, readsTablesFormatsAndBreaks)
{
    // The space that ends a control word belongs to the word and is not text. The empty first
    // entry of the colour table is number 0, so \cf1 is red and \cf2 blue.
    const RtfContent content = readOk("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 "
                                      "Calibri;}{\\f1\\fmodern Consolas;}}\r\n"
                                      "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
                                      "\\f0\\fs22 plain {\\b bold} {\\i\\cf1 red {\\ul under}}\\par\r\n"
                                      "\\f1\\fs20\\cf2 one\\line two\\tab three\\par\r\n"
                                      "\\plain\\b on\\b0 off\\ul u\\ulnone n}");

    ASSERT_EQ(content.paragraphs.size(), 3u);
    EXPECT_EQ(textOf(content), QStringLiteral("plain bold red under|one\u2028two\tthree|onoffun"));
    const std::vector<RtfRun> &first = content.paragraphs[0].runs;
    // The runs are "plain ", "bold", " ", "red " and "under". Closing the bold group brings back
    // the format before it, which makes the single space a run of its own.
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(first[0].format.halfPoints, 22);
    EXPECT_TRUE(first[0].format.fontFamily.isEmpty()); // the default font
    EXPECT_TRUE(first[1].format.bold);
    EXPECT_FALSE(first[2].format.bold);
    EXPECT_TRUE(first[3].format.italic);
    EXPECT_EQ(first[3].format.colour, std::optional<uint32_t>(0xFF0000));
    EXPECT_TRUE(first[4].format.underline);

    const RtfRun &second = content.paragraphs[1].runs.at(0);
    EXPECT_EQ(second.format.fontFamily, QStringLiteral("Consolas"));
    EXPECT_EQ(second.format.halfPoints, 20);
    EXPECT_EQ(second.format.colour, std::optional<uint32_t>(0x0000FF));
    // \plain: the default font and size, automatic colour.
    EXPECT_EQ(content.paragraphs[2].runs.at(0).format, formatWith(std::nullopt, true));
}

TEST(RtfReader, readsEscapesThroughTheCodePageAndUnicode)
{
    const RtfContent content = readOk("{\\rtf1 \\'e9\\'80 \xE9 \\{\\}\\\\ \\u937?\\uc2\\u26085\\'3f\\'3fx"
                                      "{\\uc0\\u-10179\\u-8704}\\~}");
    EXPECT_EQ(textOf(content),
        QStringLiteral("\u00E9\u20AC \u00E9 {}\\ \u03A9\u65E5x") + QString::fromUtf8("\xF0\x9F\x98\x80")
            + QChar(0x00A0));
}

TEST(RtfReader, skipsDestinationsItDoesNotShowWithoutRunningThem)
{
    // \bin4 takes the next four bytes as raw data, braces or not, so the fifth brace is the one
    // that closes the \pict group. Counting the four as group ends would close the document early
    // and lose "after".
    const RtfContent content = readOk(
        "{\\rtf1{\\*\\generator Writer;}{\\stylesheet{\\s0 Normal;}}{\\info{\\title secret}}"
        "before {\\pict\\pngblip\\bin4 }}}}}after{\\object\\objemb{\\*\\objclass Package}{\\*\\objdata 0102}"
        "{\\result shown}}{\\*\\unknownword hidden {nested}} end}");
    EXPECT_EQ(textOf(content), QStringLiteral("before after end"));
}

TEST(RtfReader, readsTheLogHeadAsTheLogWritesIt)
{
    // The head leaves its group open, and the brace at the end of the added text closes it. The
    // bare byte E9 is read through code page 1252.
    const QByteArray log = RtfWriter::head({ { QStringLiteral("Consolas") }, 1252, 0,
                               { 0x048106, 0x2500A7, 0xD00000, 0 }, 20 })
        + "\\cf4 Tessaline Log File \\par\r\n\\cf2 hi \\{\xE9\\}\\cf3 AB\\line\r\n\\cf4 \\par\r\n}";
    const RtfContent content = readOk(log);
    // The \par after the line break closes the second paragraph and opens a third, empty one,
    // hence the "|" at the end.
    EXPECT_EQ(textOf(content), QStringLiteral("Tessaline Log File |hi {\u00E9}AB\u2028|"));
    EXPECT_EQ(content.paragraphs[1].runs.at(0).format.colour, std::optional<uint32_t>(0x2500A7));
    EXPECT_EQ(content.paragraphs[1].runs.at(1).format.colour, std::optional<uint32_t>(0xD00000));
}

TEST(RtfReader, clampsHugeNumbers)
{
    const RtfContent content = readOk("{\\rtf1{\\colortbl;\\red99999999999999999999\\green-5\\blue7;}"
                                      "\\fs999999999999999999999\\cf99999999999999 a\\fs-3 b\\u99999999999 ?c"
                                      "\\uc99999999999\\u65 xyz}");
    ASSERT_EQ(content.paragraphs.at(0).runs.size(), 2u);
    EXPECT_EQ(content.paragraphs[0].runs[0].format.halfPoints, 3276);
    EXPECT_EQ(content.paragraphs[0].runs[0].format.colour, std::nullopt);
    EXPECT_EQ(content.paragraphs[0].runs[1].format.halfPoints, 1);
    EXPECT_EQ(textOf(content), QStringLiteral("ab\uFFFDcA"));
}

TEST(RtfReader, refusesMalformedAndHostileInput)
{
    // The outer group counts too: with maximumDepth inner ones this text is one level too deep,
    // while the next, with one fewer, just reaches the limit.
    const QByteArray deep = "{\\rtf1" + QByteArray(RtfReader::maximumDepth, '{') + "x"
        + QByteArray(RtfReader::maximumDepth + 1, '}');
    const QByteArray deepEnough = "{\\rtf1" + QByteArray(RtfReader::maximumDepth - 1, '{') + "x"
        + QByteArray(RtfReader::maximumDepth, '}');
    EXPECT_TRUE(RtfReader::read(deepEnough).ok());

    // Byte positions in messages count from 0: in the text with \'zz the backslash is byte 11, the
    // quote 12 and the first bad digit 13.
    const std::pair<QByteArray, QString> cases[] = {
        { "", QStringLiteral("This is not an RTF text.") },
        { "plain text {\\rtf1}", QStringLiteral("This is not an RTF text.") },
        { "{\\rtf1 text", QStringLiteral("The RTF text ends before its groups are closed.") },
        { "{\\rtf1 {\\b text}", QStringLiteral("The RTF text ends before its groups are closed.") },
        { "{\\rtf1 text\\", QStringLiteral("The RTF text ends inside an escape.") },
        { "{\\rtf1 text\\'4", QStringLiteral("The RTF text ends inside an escape.") },
        { "{\\rtf1 text\\'zz}", QStringLiteral("The RTF text has a broken \\' escape at byte 13.") },
        { "{\\rtf1 \\bin999999999999 ab}", QStringLiteral("The RTF text ends inside binary data.") },
        { "{\\rtf1 \\bin-1 ab}", QStringLiteral("The RTF text ends inside binary data.") },
        { deep, QStringLiteral("The RTF text nests its groups more than 256 deep.") },
    };
    for (const auto &[rtf, error] : cases) {
        const RtfReader::Result result = RtfReader::read(rtf);
        EXPECT_EQ(result.error, error) << rtf.left(40).toStdString();
        // What was read before the error is not handed out.
        EXPECT_EQ(result.content, RtfContent {});
    }
}

TEST(RtfReader, refusesATextAboveItsSize)
{
    QByteArray huge(RtfReader::maximumSize + 1, ' ');
    // Six bytes replace six, so the size stays one above the limit. The group is never closed
    // either, and the expected message shows that the size is checked first.
    huge.replace(0, 6, "{\\rtf1");
    EXPECT_EQ(RtfReader::read(huge).error, QStringLiteral("The RTF text is larger than 64 MB."));
}

TEST(RtfReader, ignoresWhatFollowsTheDocument)
{
    // The length is given because the text holds a NUL, at which a plain C string would end.
    EXPECT_EQ(textOf(readOk(QByteArray("  {\\rtf1 a}\r\n\0garbage}}", 23))), QStringLiteral("a"));
}
