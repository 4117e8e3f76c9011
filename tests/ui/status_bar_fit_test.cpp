/*
 * Checks how fit() shares a given width among status bar panels, using a fake text measure so that
 * the expected widths can be worked out by counting characters. Small helpers build the panels and
 * the results expected of them, and one table takes them from room for all down to no room at all.
 * The results are compared panel by panel, then their sum is held against the width on offer.
 */
#include "tests/common/qstring_printer.h"
#include "ui/StatusBarFit.h"

#include <gtest/gtest.h>
#include <numeric>

namespace {

using namespace StatusBarFit;

// Every character one unit wide, the ellipsis too.
class CharacterMeasure final : public TextMeasure
{
public:
    int width(const QString &text) const override { return int(text.size()); }
    QString elided(const QString &text, int width) const override
    {
        if (text.size() <= width)
            return text;
        // Without the guard a width of 0 would ask for left(-1), which in Qt is the whole string
        // and not an empty one.
        return width < 1 ? QString() : text.left(width - 1) + QChar(0x2026);
    }
    int ellipsisWidth() const override { return 1; }
};

// Part of a panel's width besides its text, while spacing lies only between neighbours: four
// panels have three gaps.
constexpr int chrome = 2;
constexpr int spacing = 1;

// The communication state, which keeps its words, and three panels that give way.
Panel state(const QString &words, const QString &detail = {})
{
    // The two numbers count the characters kept before and after the detail. "Ports open" with
    // "COM2: waiting" keeps 12 and 2 of its 27, so 13 may give way; without a detail the first
    // number covers the whole text.
    if (detail.isEmpty())
        return { { words, words.size(), 0 }, chrome, true };
    return { { words + QStringLiteral(" (") + detail + QStringLiteral(") "), words.size() + 2, 2 }, chrome,
        true };
}
Panel other(const QString &text)
{
    return { { text }, chrome, false };
}

const Panel mode = other(QStringLiteral("Mode"));
const Panel channels = other(QStringLiteral("COM1 [a long alias] / COM2"));
const Panel parameters = other(QStringLiteral("9600, N, 8, 1"));

Fitted whole(const Panel &panel)
{
    return { panel.text.text, chrome + int(panel.text.text.size()), false };
}
Fitted cut(const char *text, int width)
{
    return { QString::fromUtf8(text), width, true };
}

TEST(StatusBarFit, theStateKeepsItsWordsAndTheWidestOfTheOthersGiveWayFirst)
{
    const Panel closed = state(QStringLiteral("Port closed"));
    const Panel waiting = state(QStringLiteral("Ports open"), QStringLiteral("COM2: waiting"));
    // Whole, the first four panels take 13 + 6 + 28 + 15 and 3 gaps, 65 in all. At 45 the two wide
    // ones share 45 - 3 - 13 - 6 = 23, and the odd unit goes to the first: 12 and 11.
    const struct
    {
        const char *what;
        std::vector<Panel> panels;
        int available;
        std::vector<Fitted> expected;
    } cases[] = {
        { "room for all", { closed, mode, channels, parameters }, 65,
            { whole(closed), whole(mode), whole(channels), whole(parameters) } },
        { "the widest gives way alone", { closed, mode, channels, parameters }, 60,
            { whole(closed), whole(mode), cut("COM1 [a long alias] …", 23), whole(parameters) } },
        { "the two wide ones end equally wide", { closed, mode, channels, parameters }, 45,
            { whole(closed), whole(mode), cut("COM1 [a l…", 12), cut("9600, N,…", 11) } },
        { "the state stays whole though it is the widest", { waiting, mode, channels }, 43,
            { whole(waiting), whole(mode), cut("COM…", 6) } },
        { "the others down to an ellipsis", { waiting, mode, channels }, 37,
            { whole(waiting), cut("…", 3), cut("…", 3) } },
        { "with less the state's detail gives way, its words stay", { waiting, mode, channels }, 30,
            { cut("Ports open (COM2:…) ", 22), cut("…", 3), cut("…", 3) } },
        { "a state without a detail is cut at its end", { closed }, 8, { cut("Port …", 8) } },
        { "a state with a detail is cut at its end when its words have no room", { waiting }, 9,
            { cut("Ports …", 9) } },
        { "no room at all", { closed, mode }, 1, { cut("", 0), cut("", 0) } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Fitted> fitted = fit(c.panels, c.available, spacing, CharacterMeasure());
        ASSERT_EQ(fitted.size(), c.expected.size());
        for (std::size_t i = 0; i < fitted.size(); ++i) {
            EXPECT_EQ(fitted[i].text, c.expected[i].text) << i;
            EXPECT_EQ(fitted[i].width, c.expected[i].width) << i;
            EXPECT_EQ(fitted[i].cut, c.expected[i].cut) << i;
            // A panel of width 0 has no room for its chrome either, so the bound stops at 0
            // instead of -2.
            EXPECT_LE(CharacterMeasure().width(fitted[i].text), std::max(fitted[i].width - chrome, 0)) << i;
        }
        const int used = std::accumulate(fitted.begin(), fitted.end(), spacing * int(fitted.size() - 1),
            [](int sum, const Fitted &panel) { return sum + panel.width; });
        // The gaps are counted even when the panels have shrunk to nothing, so the limit is never
        // less than the gaps.
        EXPECT_LE(used, std::max(c.available, spacing * int(fitted.size() - 1)));
    }
}

} // namespace
