/*
 * Checks how the window buffer makes room for new text. Text and colours are kept side by side,
 * one colour character for one text character, and append() takes the capacity that applies to
 * that call. When old and new text together exceed it, the excess plus a margin of 16000 is
 * dropped from the front, or everything old if there is less than that. A mark that lies in the
 * buffer's text moves along with the trimming.
 */
#include "display/CommWindowBuffer.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::string textOf(const CommWindowBuffer &buffer)
{
    return std::string(buffer.text(), static_cast<size_t>(buffer.length()));
}

struct TrimCase
{
    const char *name;
    int32_t pendingBefore;
    int32_t appended;
    int32_t capacity;
    int32_t lengthAfter; // including the appended text
};

void PrintTo(const TrimCase &c, std::ostream *out)
{
    *out << c.name;
}

class WindowBufferTrim : public testing::TestWithParam<TrimCase>
{
};

// Fills the buffer with numbered characters, appends a text of its own and checks what stayed:
// always the newest text, dropped in blocks with the margin.
TEST_P(WindowBufferTrim, keepsTheNewestTextWithTheMargin)
{
    const TrimCase &c = GetParam();
    CommWindowBuffer buffer;
    std::string before;
    for (int32_t i = 0; i < c.pendingBefore; ++i)
        before += char('a' + i % 26);
    // Fits as it is, so the capacity of the case matters for the second append alone.
    buffer.append(false, 1, before, true, CommWindowBuffer::size);
    const std::string added(c.appended, 'Z');
    buffer.append(false, 2, added, true, c.capacity);

    ASSERT_EQ(buffer.length(), c.lengthAfter);
    const std::string all = before + added;
    EXPECT_EQ(textOf(buffer), all.substr(all.size() - c.lengthAfter));
    const std::string colours(buffer.colours(), buffer.length());
    // The new text may itself be cut: 130000 characters with a capacity of 128000 leave 128000,
    // all of them in colour 2.
    EXPECT_EQ(colours.substr(colours.size() - std::min(c.appended, c.lengthAfter)),
        std::string(std::min(c.appended, c.lengthAfter), '2'));
}

INSTANTIATE_TEST_SUITE_P(WindowBuffer, WindowBufferTrim,
    testing::Values(
        // Full buffer and 2000 more: 18000 are dropped, 110000 stay before the new text.
        TrimCase { "fullBuffer", 128000, 2000, 128000, 112000 },
        TrimCase { "fits", 100000, 28000, 128000, 128000 },
        // Room of 16000 or less drops everything pending.
        TrimCase { "roomWithinTheMarginDropsAll", 120000, 112000, 128000, 112000 },
        TrimCase { "snapshotCapacity", 60000, 5000, 64000, 60000 - (60000 - 59000 + 16000) + 5000 },
        TrimCase { "textLongerThanTheCapacityKeepsItsEnd", 10, 130000, 128000, 128000 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(WindowBuffer, markFollowsTheTrimmingAndIsClearedWhenDropped)
{
    CommWindowBuffer buffer;
    buffer.append(false, 1, std::string(50000, 'x'), false, CommWindowBuffer::size);
    buffer.append(true, 1, "m", false, CommWindowBuffer::size);
    EXPECT_EQ(buffer.snapshot().markStart, 50000);
    EXPECT_EQ(buffer.snapshot().markLength, 1);

    buffer.append(false, 1, std::string(80000, 'y'), false, CommWindowBuffer::size);
    // 130001 > 128000: 50001 + 80000 - 128000 + 16000 = 18001 dropped in front of the mark.
    EXPECT_EQ(buffer.snapshot().markStart, 50000 - 18001);
    EXPECT_EQ(buffer.text()[buffer.snapshot().markStart], 'm');

    // 112000 characters are left by now: 112000 + 100000 - 128000 + 16000 = 100000 are dropped,
    // and the mark at 31999 goes with them.
    buffer.append(false, 1, std::string(100000, 'z'), false, CommWindowBuffer::size);
    EXPECT_EQ(buffer.snapshot().markStart, 0);
    EXPECT_EQ(buffer.snapshot().markLength, 0);
}

TEST(WindowBuffer, markInTheWindowIsNotMovedByTheBuffer)
{
    CommWindowBuffer buffer;
    buffer.snapshot() = { 500, 1, true, 0 };
    buffer.append(false, 1, std::string(128000, 'x'), false, CommWindowBuffer::size);
    // 128000 + 100 - 128000 + 16000 = 16100 characters go from the front, far past position 500,
    // yet the mark stays where it is because the third field of the snapshot is true.
    buffer.append(false, 1, std::string(100, 'x'), false, CommWindowBuffer::size);
    EXPECT_EQ(buffer.snapshot().markStart, 500);
}

TEST(WindowBuffer, markAtPositionZeroIsNoMark)
{
    SnapshotWindowState state { 0, 1, false, 0 };
    EXPECT_FALSE(state.hasMark());
    // Position 0 stands for no mark, so shifting leaves it alone although the length is 1.
    state.shiftSelectionMark(10);
    EXPECT_EQ(state.markStart, 0);
    EXPECT_EQ(state.markLength, 1);
}

} // namespace
