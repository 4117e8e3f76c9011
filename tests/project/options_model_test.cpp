// The options dialog's logic without its widgets: the checks of its fields in the user's locale,
// the time resolution both ways, the colour dialog's remembered colour and the tab keys.

#include "project/OptionsModel.h"
#include "project/settings/ProgramSettings.h"
#include "tests/project/options_test_support.h"

#include <QLocale>

using namespace optionstest;
namespace PS = ProgramSettings;

namespace {

// The base class is built before the model, so the scratch user settings and the fake message and
// colour services are in place when load() runs in the constructor.
class OptionsModelTest : public OptionsTest
{
protected:
    OptionsModelTest() { model.load(); }
    // The default locale belongs to the whole process, so a row that leaves de_DE set would change
    // how later tests read and print decimal numbers.
    ~OptionsModelTest() override { QLocale::setDefault(QLocale::c()); }

    OptionsModel model;
};

const QString illegalValue = QStringLiteral("Illegal value. Please correct.");

} // namespace

// A number outside the bounds is replaced by the nearest bound, and text that is no number, or
// empty, by the lower one. For the interval, "0.05" becomes "0.1" and "100" becomes "99"; for the
// pause, "" and "-3" become "0.002". Rewriting alone is no refusal: "2.50" turns into "2.5" and is
// still accepted.
TEST_F(OptionsModelTest, intervalAndPauseTextsAreHeldInTheirBoundsWithAMessage)
{
    struct Case
    {
        const char *locale;
        bool pause;
        const char *typed;
        const char *shown;
        bool accepted;
        int32_t storedMs;
    };
    const Case cases[] = {
        { "C", false, "0.05", "0.1", false, 100 },
        { "C", false, "100", "99", false, 99000 },
        { "C", false, "0.1", "0.1", true, 100 },
        { "C", false, "2.50", "2.5", true, 2500 },
        { "C", false, "abc", "0.1", false, 100 },
        { "C", true, "", "0.002", false, 2 },
        { "C", true, "0.001", "0.002", false, 2 },
        { "C", true, " 1.5 ", "1.5", true, 1500 },
        { "C", true, "-3", "0.002", false, 2 },
        { "de_DE", false, "2,5", "2,5", true, 2500 },
        { "de_DE", true, "0,0025", "0,0025", true, 2 },
    };
    for (const Case &c : cases) {
        // The locale has to change before load(), which refills both fields in it. Otherwise the
        // field that this row does not type into would reach ok() with the decimal sign of the
        // previous row's locale.
        QLocale::setDefault(QLocale(QLatin1String(c.locale)));
        model.load();
        QString &text = c.pause ? model.controls.stampPauseText : model.controls.stampIntervalText;
        text = QLatin1String(c.typed);
        const bool accepted = c.pause ? model.checkStampPause() : model.checkStampInterval();
        EXPECT_EQ(accepted, c.accepted) << c.typed;
        EXPECT_EQ(text, QLatin1String(c.shown)) << c.typed;
        EXPECT_EQ(takeMessages(), c.accepted ? QStringList() : QStringList { illegalValue }) << c.typed;

        // OK stores what the check left in the field, not what was typed, so "abc" ends as 100 ms.
        // A pause of "0,0025" stays on show as typed while 2.5 ms is stored as 2.
        model.ok();
        EXPECT_EQ(c.pause ? PS::additionalStampPauseMs : PS::additionalStampIntervalMs, c.storedMs)
            << c.typed;
    }
}

TEST_F(OptionsModelTest, loadShowsStoredMillisecondsAsSecondsOfTheLocale)
{
    PS::additionalStampIntervalMs = 500;
    PS::additionalStampPauseMs = 2;
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    model.load();
    EXPECT_EQ(model.controls.stampIntervalText, QStringLiteral("0,5"));
    EXPECT_EQ(model.controls.stampPauseText, QStringLiteral("0,002"));
}

// Leaving the field and pressing OK treat fractions differently. "5.5" and "32.5" are left
// standing, and OK rounds them to 6 and 32, both within the bounds. Ties go to the even neighbour,
// so 12.5 gives 12 and 13.5 gives 14. Of "12abc" the leading number counts.
TEST_F(OptionsModelTest, fontSizeIsHeldIn6To32SilentlyAndRoundedHalfToEvenOnOk)
{
    const std::tuple<const char *, const char *, int16_t> cases[] = {
        { "abc", "6", 6 },
        { "40", "32", 32 },
        { "12abc", "12abc", 12 },
        { "12.5", "12.5", 12 },
        { "13.5", "13.5", 14 },
        { "5.5", "5.5", 6 },
        { "32.5", "32.5", 32 },
    };
    for (const auto &[typed, shown, stored] : cases) {
        model.controls.fontSize = QLatin1String(typed);
        model.fontSizeLeft();
        EXPECT_EQ(model.controls.fontSize, QLatin1String(shown)) << typed;
        model.ok();
        EXPECT_EQ(PS::dispFontSize, stored) << typed;
    }
    EXPECT_EQ(takeMessages(), QStringList());
}

TEST_F(OptionsModelTest, theLastWindowModeLeftIsTickedAgain)
{
    model.controls.windowModes = { true, false, false, false };
    // Mode 0 is still ticked here, so the check passes and must add no message; the list compared
    // at the end holds just the one from the second call.
    EXPECT_TRUE(model.checkWindowModes(1));
    model.controls.windowModes[0] = false;
    EXPECT_FALSE(model.checkWindowModes(0));
    EXPECT_EQ(model.controls.windowModes, (std::array<bool, 4> { true, false, false, false }));
    EXPECT_EQ(takeMessages(),
        QStringList {
            QStringLiteral("At least one of the display modes (ASCII, HEX, ...) must be selected.") });
}

// Without milliseconds the V18 flag does not matter for the option shown, so both such pairs give
// option 2. Storing option 2 clears both flags.
TEST_F(OptionsModelTest, timeResolutionShowsAndStoresTheTwoFlags)
{
    // milliseconds, V18 -> option shown
    const std::tuple<bool, bool, int> shown[]
        = { { true, false, 0 }, { true, true, 1 }, { false, false, 2 }, { false, true, 2 } };
    for (const auto &[ms, v18, option] : shown) {
        PS::stampMilliSeconds = ms;
        PS::stampMilliSecondsV18 = v18;
        model.load();
        EXPECT_EQ(model.controls.timeResolution, option) << ms << v18;
    }
    const std::tuple<int, bool, bool> stored[]
        = { { 0, true, false }, { 1, true, true }, { 2, false, false } };
    for (const auto &[option, ms, v18] : stored) {
        model.controls.timeResolution = option;
        model.ok();
        EXPECT_EQ(PS::stampMilliSeconds, ms) << option;
        EXPECT_EQ(PS::stampMilliSecondsV18, v18) << option;
    }
}

TEST_F(OptionsModelTest, colourDialogOpensOnTheBoxsColourAndCancelKeepsIt)
{
    const int32_t comments = model.colorOf(OptionsModel::commentsColor);
    // One chosen colour, then two cancelled dialogs.
    colors.script = { 0x00AA00, std::nullopt, std::nullopt };
    model.pickColor(OptionsModel::channel1Color);
    model.pickColor(OptionsModel::backgroundColor);
    model.pickColor(OptionsModel::commentsColor);
    // The setting is read after the first pick has changed the box, so this match relies on a pick
    // changing the model and leaving PS::commTextColor alone.
    EXPECT_EQ(colors.openedWith, (std::vector<int32_t> { PS::commTextColor[1], 0xFFFFFF, comments }));
    EXPECT_EQ(model.colorOf(OptionsModel::channel1Color), 0x00AA00);
    EXPECT_EQ(model.colorOf(OptionsModel::backgroundColor), 0xFFFFFF);

    model.pickColor(OptionsModel::channel1Color);
    EXPECT_EQ(colors.openedWith.back(), 0x00AA00) << "the colour chosen before";
}

// The two calls undo each other: false leads from shortcutsTab to displayTab, and true leads back.
TEST_F(OptionsModelTest, tabKeysWrapBothWays)
{
    model.controls.tab = OptionsModel::shortcutsTab;
    model.selectNextTab(false);
    EXPECT_EQ(model.controls.tab, OptionsModel::displayTab);
    model.selectNextTab(true);
    EXPECT_EQ(model.controls.tab, OptionsModel::shortcutsTab);
    for (const auto &[tab, topic] : { std::pair { 0, 5 }, { 1, 19 }, { 2, 16 }, { 3, 17 } })
        EXPECT_EQ(OptionsModel::helpTopic(tab), topic);
}
