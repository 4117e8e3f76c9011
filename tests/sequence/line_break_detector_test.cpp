/*
 * Checks where the line break detector places breaks in a byte stream, and how the string builder
 * keeps its length while pieces are added and replaced. The detector is fed one byte at a time and
 * asked after each byte whether a break belongs before or after it.
 */
#include "sequence/ClLineBreakDetector.h"
#include "sequence/ClStringConcat.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Feeds bytes and writes the output as the renderer would: "|" marks each line break.
std::string breakLines(const std::string &bytes)
{
    ClLineBreakDetector detector;
    std::string out;
    for (char c : bytes) {
        // The step through unsigned char keeps bytes from 0x80 upwards positive where char is
        // signed.
        detector.processNextCharacter(static_cast<int16_t>(static_cast<unsigned char>(c)));
        if (detector.newLineBeforeCharacter())
            out += '|';
        out += c == '\r' ? 'R' : c == '\n' ? 'N' : c;
        if (detector.newLineAfterCharacter())
            out += '|';
    }
    return out;
}

struct LineCase
{
    std::string bytes;
    std::string expected;
};

// GoogleTest finds this overload by argument lookup and prints the readable form instead of raw CR
// and LF bytes.
void PrintTo(const LineCase &c, std::ostream *out)
{
    *out << '"' << c.expected << '"';
}

class LineBreaks : public testing::TestWithParam<LineCase>
{
};

TEST_P(LineBreaks, eachLineEndGivesOneBreak)
{
    EXPECT_EQ(breakLines(GetParam().bytes), GetParam().expected);
}

// A lone CR or LF can be told from a pair only when the next byte arrives. In "\r\r\n" the second
// CR puts a break before itself, then the LF completes the pair and puts one after, which gives
// "R|RN|".
INSTANTIATE_TEST_SUITE_P(Endings, LineBreaks,
    testing::Values(LineCase { "A\r\nB", "ARN|B" }, LineCase { "A\n\rB", "ANR|B" },
        LineCase { "A\rB", "AR|B" }, LineCase { "A\nB", "AN|B" }, LineCase { "\r\r\n", "R|RN|" },
        LineCase { "\n\n\nA", "N|N|N|A" }, LineCase { "\r\n\r\n", "RN|RN|" },
        LineCase { "\n\r\r\n", "NR|RN|" }),
    [](const testing::TestParamInfo<LineCase> &info) {
        // Test names may hold only letters, digits and underscores and must be unique, so a new
        // case needs an expected text that still differs after the replacement.
        std::string name = info.param.expected;
        std::replace(name.begin(), name.end(), '|', '_');
        return name;
    });

TEST(LineBreakDetector, finalLineEndStaysPendingUntilNextByteOrReset)
{
    ClLineBreakDetector detector;
    detector.processNextCharacter('A');
    EXPECT_FALSE(detector.lineBreakPending());
    detector.processNextCharacter('\r');
    EXPECT_TRUE(detector.lineBreakPending());
    detector.reset();
    EXPECT_FALSE(detector.lineBreakPending());
    detector.processNextCharacter('B');
    EXPECT_FALSE(detector.newLineBeforeCharacter()) << "reset forgets the pending CR";
}

TEST(StringConcat, keepsRunningLengthAcrossSlotGrowthAndReplace)
{
    ClStringConcat builder;
    for (int i = 0; i < 65; ++i)
        builder.append("x");
    EXPECT_EQ(builder.size(), 65);
    EXPECT_EQ(builder.getResult(), QString(65, 'x'));
    // Only the piece appended last is replaced, so the length becomes 65 - 1 + 2 = 66.
    builder.replace("yy");
    EXPECT_EQ(builder.size(), 66);
    EXPECT_EQ(builder.getResult(), QString(64, 'x') + "yy");
    builder.append("z");
    EXPECT_EQ(builder.getResult().right(3), "yyz") << "appending goes on after getResult";
}

TEST(StringConcat, replaceOnEmptyBuilderAppends)
{
    ClStringConcat builder;
    builder.replace("abc");
    EXPECT_EQ(builder.getResult(), "abc");
    EXPECT_EQ(builder.size(), 3);
    builder.reset();
    EXPECT_EQ(builder.size(), 0);
    EXPECT_TRUE(builder.getResult().isEmpty());
}

} // namespace
