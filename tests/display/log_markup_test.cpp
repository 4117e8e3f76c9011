/*
 * Checks how log text becomes HTML and RTF, and how log files are named. Literal cases send one
 * text of one colour through a LogMarkup with fixed styles, and direct calls pin down the colour,
 * RTF and file name helpers. The last test compares appendMarkup with a slow reference that
 * applies the same escapes byte by byte. Both tests that build a LogMarkup call initHtmlTemplates
 * first.
 */
#include "display/LogFileMarkup.h"
#include "display/LogFileNames.h"
#include "display/MdLogFileSettings.h"

#include "tests/common/qstring_printer.h"

#include <gtest/gtest.h>

using namespace MdLogFile;

namespace {

// The styles are indexed by colour: colour 0 has none, colour 1 is bold, colour 2 is bold, italic
// and underlined. The cases below pick their styling through colourIndex alone.
DisplaySettings styled()
{
    DisplaySettings s;
    s.textBold = { false, true, true };
    s.textItalics = { false, false, true };
    s.textUnderline = { false, false, true };
    return s;
}

struct MarkupCase
{
    const char *name;
    int colourIndex;
    int format;
    QByteArray text;
    QByteArray expected;
};

class Markup : public testing::TestWithParam<MarkupCase>
{
};

TEST_P(Markup, marksUpOneTextOfOneColour)
{
    initHtmlTemplates();
    const LogMarkup markup(styled(), htmlDataElementTemplate);
    const MarkupCase &c = GetParam();
    EXPECT_EQ(markup.addMarkup(c.colourIndex, c.format, c.text), c.expected);
}

// In RTF the colour number is the index plus one, since entry 0 of the colour table is blank:
// index 2 gives \cf3. A line break on its own gets neither colour nor style. The blank behind the
// \line made from a form feed ends the control word; without it the d would be read as \lined.
// Each name becomes part of a test name, so it must be unique.
INSTANTIATE_TEST_SUITE_P(LogFiles, Markup,
    testing::Values(MarkupCase { "plainTextUnchanged", 0, formatPlainText, "a<b\r\n", "a<b\r\n" },
        MarkupCase { "htmlEscapedInItsColour", 0, formatHtml, "a<&>\"b",
            "<span style=\"color:#048106\">a&lt;&amp;&gt;&quot;b</span>" },
        MarkupCase { "htmlLineBreakAloneHasNoSpan", 0, formatHtml, "\r\n", "<br>\r\n" },
        MarkupCase { "htmlBreaksInsideTheSpan", 2, formatHtml, "AB\r\n",
            "<span style=\"color:#D00000\"><u><i><b>AB<br>\r\n</b></i></u></span>" },
        MarkupCase { "htmlBold", 1, formatHtml, "x", "<span style=\"color:#2500A7\"><b>x</b></span>" },
        // Data that look like placeholders stay data.
        MarkupCase { "htmlPlaceholdersInDataStay", 0, formatHtml, "%TEXTCOLOR% %DATA%",
            "<span style=\"color:#048106\">%TEXTCOLOR% %DATA%</span>" },
        MarkupCase { "rtfEscapes", 0, formatRtf, "a\\b{c}\fd", "\\cf1 a\\\\b\\{c\\}\\line d" },
        MarkupCase { "rtfLineBreakAlone", 1, formatRtf, "\r\n", "\\line\r\n" },
        MarkupCase { "rtfStyles", 2, formatRtf, "AB\r\n", "\\ul\\i\\b\\cf3 AB\\line\r\n\\b0 \\i0 \\ulnone" },
        MarkupCase { "rtfBytesAbove127Stay", 0, formatRtf, "\xe4", "\\cf1 \xe4" }),
    [](const testing::TestParamInfo<MarkupCase> &info) { return info.param.name; });

TEST(LogFiles, colourAndRtfHelpers)
{
    EXPECT_EQ(colorToHtml(0x000000), "000000");
    EXPECT_EQ(colorToHtml(0x0000D0), "D00000");
    // Red sits in the low byte, while HTML wants it first, so the bytes are reversed: A7 00 25
    // becomes 25 00 A7.
    EXPECT_EQ(colorToHtml(0xA70025), "2500A7");
    EXPECT_EQ(rtfPlainText("a}\r\nb\r\n"), "\\cf4 a\\}\\par\r\nb\\par\r\n");

    DisplaySettings s;
    EXPECT_EQ(buildRtfHeader(s),
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Consolas;}}{\\colortbl "
        ";\\red4\\green129\\blue6;\\red37\\green0\\blue167;\\red208\\green0\\blue0;\\red0\\green0\\blue0;}"
        "\\f0\\fs20 ");
    // The code page changes the font entry, not the head: \ansicpg1252 stays while \cpg1250 and
    // \fcharset238 appear. Sizes are in half points, so 12 gives \fs24.
    s.rtfAnsiCodepage = 1250;
    s.plainText = true;
    s.fontSize = 12;
    EXPECT_TRUE(buildRtfHeader(s).startsWith(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\cpg1250\\fcharset238 Courier;}}"));
    EXPECT_TRUE(buildRtfHeader(s).endsWith("\\f0\\fs24 "));
}

TEST(LogFiles, fileNamesAndTheirSplit)
{
    // The first argument selects the suffix (0 _asc, 1 _hex, 2 _dec, 3 _bin), the format selects
    // the extension, and blanks around the path are dropped.
    EXPECT_EQ(
        getLogFileName(1, formatHtml, QStringLiteral(" /logs/test ")), QStringLiteral("/logs/test_hex.htm"));
    EXPECT_EQ(getLogFileName(0, formatPlainText, QStringLiteral("/logs/test")),
        QStringLiteral("/logs/test_asc.txt"));
    EXPECT_EQ(getLogFileName(2, formatRtf, QStringLiteral("t")), QStringLiteral("t_dec.rtf"));
    EXPECT_EQ(getLogFileName(3, formatRtf, QStringLiteral("t")), QStringLiteral("t_bin.rtf"));

    struct Case
    {
        const char *path;
        const char *folder;
        const char *name;
    };
    // Only a dot in the last path part starts an extension, so the folder a.b stays whole. The
    // suffix is dropped with or without an extension, but _hex alone is kept because removing it
    // would leave no name.
    for (const Case &c : { Case { "/logs/test_asc.txt", "/logs/", "test" },
             Case { "/logs/run_dec", "/logs/", "run" }, Case { "C:\\logs\\run_bin.htm", "C:\\logs\\", "run" },
             Case { "/logs/test", "/logs/", "test" }, Case { "/logs/my.log", "/logs/", "my" },
             Case { "/logs/_hex.txt", "/logs/", "_hex" }, Case { "/logs/a.b/c", "/logs/a.b/", "c" },
             Case { "plain", "", "plain" }, Case { "/logs/", "/logs/", "" } }) {
        const SplitLogFileName split = splitLogFileName(QString::fromLatin1(c.path));
        EXPECT_EQ(split.folder, QLatin1String(c.folder)) << c.path;
        EXPECT_EQ(split.baseName, QLatin1String(c.name)) << c.path;
    }
}

} // namespace

// The pass looks at sixteen bytes at a time: every byte to change is found wherever it stands in
// or after a block, also right at a block's end, and appending keeps what the output held.
TEST(LogFiles, escapesAreFoundAtEveryPositionOfLongTexts)
{
    // Handles just the bytes this test feeds it: a new entry in specials, such as '>', needs a
    // branch here too. A CR without an LF behind it is copied as it is.
    const auto reference = [](const QByteArray &text, bool html) {
        QByteArray out;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char byte = text[i];
            if (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                out += html ? "<br>\r\n" : "\\line\r\n";
                ++i;
            } else if (html && byte == '&') {
                out += "&amp;";
            } else if (html && byte == '<') {
                out += "&lt;";
            } else if (!html && (byte == '\\' || byte == '{' || byte == '}')) {
                out += '\\';
                out += byte;
            } else if (!html && byte == '\f') {
                out += "\\line ";
            } else {
                out += byte;
            }
        }
        return out;
    };
    initHtmlTemplates();
    // With a template of nothing but the data, HTML output is the escaped text alone, so expected
    // needs a colour prefix only for RTF.
    const LogMarkup markup(DisplaySettings(), QByteArrayLiteral("%DATA%"));
    for (const bool html : { true, false }) {
        const QByteArray specials = html ? QByteArray("&<\r") : QByteArray("\\{}\f\r");
        for (const char special : specials) {
            // Positions 0 to 39 cover two full blocks, 0 to 15 and 16 to 31, and the rest after
            // them.
            for (qsizetype position = 0; position < 40; ++position) {
                QByteArray text(41, 'x');
                text[position] = special;
                text[40] = '\n'; // makes a CR at position 39 a line break
                const int format = html ? formatHtml : formatRtf;
                QByteArray out = "kept";
                markup.appendMarkup(out, 1, format, text);
                const QByteArray expected
                    = "kept" + (html ? QByteArray() : QByteArray("\\cf2 ")) + reference(text, html);
                EXPECT_EQ(out, expected) << int(special) << " at " << position;
            }
        }
    }
}
