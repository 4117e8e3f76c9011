/*
 * Checks the conversion of buffer bytes into the text a window shows. A CR LF pair becomes one
 * line feed and overlong lines get soft breaks, so positions shift between input and output. The
 * mark, the ends of the colour runs and the soft breaks are therefore given as positions in the
 * converted text.
 */
#include "display/CommWindowText.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Without colours a null pointer goes in. A mark of -1 means none and comes back as -1.
CommWindowText convert(const std::string &bytes, const std::string &colours, bool formatted, int32_t mark)
{
    CommWindowText::Options options;
    options.formFeedBreaks = formatted;
    options.mark = mark;
    return CommWindowText::convert(bytes.data(), colours.empty() ? nullptr : colours.data(),
        static_cast<int32_t>(bytes.size()), options);
}

TEST(WindowText, lineBreaksCountOnceAndTheMarkFollows)
{
    struct Case
    {
        std::string bytes;
        int32_t mark;
        QString text;
        int32_t markPosition;
    };
    const Case cases[] = {
        { "A\r\nB", 3, QStringLiteral("A\nB"), 2 },
        { "A\r\nB", 2, QStringLiteral("A\nB"), 1 }, // the LF of a pair is the line break
        { "A\r\nB", 1, QStringLiteral("A\nB"), 1 },
        { "\r\n\r\n\r\nX", 6, QStringLiteral("\n\n\nX"), 3 },
        { "A\rB\nC", 4, QStringLiteral("A\rB\nC"), 4 }, // lone CR and LF are one character each
        { "A", -1, QStringLiteral("A"), -1 },
    };
    for (const Case &c : cases) {
        const CommWindowText out = convert(c.bytes, {}, false, c.mark);
        EXPECT_EQ(out.text, c.text);
        EXPECT_EQ(out.markPosition, c.markPosition) << c.mark;
    }
}

TEST(WindowText, codePageFormFeedAndRuns)
{
    const CommWindowText plain = convert("\x80\f\xff", {}, false, -1);
    EXPECT_EQ(plain.text, QString(QChar(0x20AC)) + QChar(12) + QChar(0xFF));
    ASSERT_EQ(plain.runs.size(), 1u);

    // Colour 1 covers CR, LF and form feed: three bytes but two line feeds, so its run ends at 4.
    // An end is the position behind the run's last character.
    const CommWindowText formatted = convert("ab\r\n\fcd", "0011122", true, -1);
    EXPECT_EQ(formatted.text, QStringLiteral("ab\n\ncd"));
    ASSERT_EQ(formatted.runs.size(), 3u);
    EXPECT_EQ(formatted.runs[0].end, 2);
    EXPECT_EQ(formatted.runs[0].colourIndex, 0);
    EXPECT_EQ(formatted.runs[1].end, 4);
    EXPECT_EQ(formatted.runs[1].colourIndex, 1);
    EXPECT_EQ(formatted.runs[2].end, 6);
    EXPECT_EQ(formatted.runs[2].colourIndex, 2);
}

TEST(WindowText, longLinesAreBrokenSoftly)
{
    const int32_t max = CommWindowText::maxLineLength;
    CommWindowText::Options ascii;
    // Three places are left on the window's line, so the break comes after "abc". Mark 4 is the
    // 'e', which the break moves to 5. The x's start at 8 and fill one line up to 8 + max.
    ascii.lineLength = max - 3;
    ascii.mark = 4;
    const std::string bytes = "abcdef\r\n" + std::string(max + 5, 'x');
    const CommWindowText out = CommWindowText::convert(bytes.data(), nullptr, int32_t(bytes.size()), ascii);
    // The window's line had room for three more: a soft break after "abc", none before the CR LF,
    // one after the next full line.
    EXPECT_EQ(out.text.left(9), QStringLiteral("abc\ndef\nx"));
    EXPECT_EQ(out.softBreaks, (std::vector<int32_t> { 3, 8 + max }));
    EXPECT_EQ(out.markPosition, 5) << "the mark moves behind the soft break";

    CommWindowText::Options hex;
    hex.breakAtBlank = true;
    std::string digits;
    // Stops at most 12 characters past one full line, so a single break is due.
    while (int32_t(digits.size()) < max + 10)
        digits += "41 ";
    const CommWindowText numbers
        = CommWindowText::convert(digits.data(), nullptr, int32_t(digits.size()), hex);
    ASSERT_EQ(numbers.softBreaks.size(), 1u);
    EXPECT_EQ(numbers.text.at(numbers.softBreaks[0] - 1), QLatin1Char(' ')) << "between two numbers";
}

} // namespace
