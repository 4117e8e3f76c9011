#include "tests/common/qstring_printer.h"
#include "ui/ToolbarIcons.h"
#include "ui/ToolbarMenuStates.h"

#include <gtest/gtest.h>

namespace {

using ToolbarMenuStates::ControlState;
using ToolbarMenuStates::ProgramState;

// One character per control: '1' set, '0' cleared, '-' left as it is.
std::string flags(const std::vector<ControlState> &controls, bool enabled)
{
    std::string text;
    for (const ControlState &control : controls) {
        const std::optional<bool> &value = enabled ? control.enabled : control.shown;
        text += value ? (*value ? '1' : '0') : '-';
    }
    return text;
}

QStringList names(const std::vector<ControlState> &controls)
{
    QStringList all;
    for (const ControlState &control : controls)
        all.append(control.name);
    return all;
}

ProgramState stateOf(const char *flagsText)
{
    // s stopped, m modified, l logging, n snapshot armed, c console on, M Monitoring.
    const std::string text = flagsText;
    const auto has = [&text](char flag) { return text.find(flag) != std::string::npos; };
    ProgramState state;
    state.stopped = has('s');
    state.projectModified = has('m');
    state.logging = has('l');
    state.snapshotArmed = has('n');
    state.keyboardConsoleOn = has('c');
    state.monitoring = has('M');
    return state;
}

} // namespace

TEST(ToolbarMenuStates, theButtonsStandInOrderWithTheirTipsPicturesAndSeparators)
{
    QStringList keys;
    QStringList separatedAfter;
    for (const auto &button : ToolbarMenuStates::toolbarButtons()) {
        keys.append(QLatin1String(button.key));
        if (button.separatorAfter)
            separatedAfter.append(QLatin1String(button.key));
    }
    EXPECT_EQ(keys,
        QStringList({ "New", "Open", "Save", "Print", "Start", "Stop", "ProjectSettings", "Options", "Find",
            "Clean", "LogStart", "LogStop", "SnapStart", "SnapStop", "ConsoleOn", "ConsoleOff" }));
    EXPECT_EQ(separatedAfter, QStringList({ "Print", "Stop", "Options", "Clean" }));
    const auto &buttons = ToolbarMenuStates::toolbarButtons();
    EXPECT_STREQ(buttons[3].toolTip, "Print Communication... (Ctrl+P)");
    EXPECT_STREQ(buttons[8].toolTip, "Find a Sequence in Comm. Window (Ctrl+F)");
    EXPECT_STREQ(buttons[13].toolTip, "Abort Snapshot / Enable Communication Display");
    EXPECT_STREQ(buttons[6].imageKey, "properties");
    EXPECT_STREQ(buttons[10].imageKey, "startlog");
}

// Buttons: New Open Save Print | Start Stop | ProjectSettings Options | Find Clean |
// LogStart LogStop SnapStart SnapStop ConsoleOn ConsoleOff.
// Menus: Tools > Start/Stop Logging, Start/Stop Snapshot Mode, Console On/Off; the top-level
// menus File Edit Run Tools Help; the top-level "Stop Communication" item.
TEST(ToolbarMenuStates, everyButtonAndMenuFollowsTheProgramState)
{
    const struct
    {
        const char *state;
        const char *buttonsEnabled;
        const char *buttonsShown;
        const char *menusEnabled;
        const char *menusShown;
    } cases[] = {
        { "s", "110110111-1-1-11", "1111111111101010", "10101011111-", "-----------0" },
        { "sm", "111110111-1-1-11", "1111111111101010", "10101011111-", "-----------0" },
        // Running: the project commands wait, the whole menu bar too; the stop item shows.
        { "m", "000001110-1-1-11", "1111111111101010", "10101000000-", "-----------1" },
        // Logging: start logging keeps its enabling while hidden, snapshots cannot start.
        { "sl", "110110111---0-11", "1111111111011010", "01001011111-", "-----------0" },
        // Snapshot mode: no logging and no console.
        { "sn", "110110111-0-0-00", "1111111111100110", "00010011111-", "-----------0" },
        { "sln", "110110111---0-00", "1111111111010110", "01010011111-", "-----------0" },
        { "c", "000001110-1-1-11", "1111111111101001", "10100100000-", "-----------1" },
        // Monitoring: the console buttons and the console-on item are off; console-off stays.
        { "sM", "110110111-1-1-00", "1111111111101010", "10100011111-", "-----------0" },
        { "cM", "000001110-1-1-00", "1111111111101001", "10100100000-", "-----------1" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.state);
        const ProgramState state = stateOf(c.state);
        const auto buttons = ToolbarMenuStates::toolbarStates(state);
        EXPECT_EQ(flags(buttons, true), c.buttonsEnabled);
        EXPECT_EQ(flags(buttons, false), c.buttonsShown);
        const auto menus = ToolbarMenuStates::menuStates(state);
        EXPECT_EQ(flags(menus, true), c.menusEnabled);
        EXPECT_EQ(flags(menus, false), c.menusShown);
    }
    const ProgramState any;
    QStringList keys;
    for (const auto &button : ToolbarMenuStates::toolbarButtons())
        keys.append(QLatin1String(button.key));
    EXPECT_EQ(names(ToolbarMenuStates::toolbarStates(any)), keys);
    EXPECT_EQ(names(ToolbarMenuStates::menuStates(any)),
        QStringList({ "mnuToolsStartLogging", "mnuToolsStopLogging", "mnuToolsStartSnapshotMode",
            "mnuToolsStopSnapshotMode", "mnuToolsConsoleOn", "mnuToolsConsoleOff", "mnuFile", "mnuEdit",
            "mnuRun", "mnuTools", "mnuHelp", "mnuTopLevelStopCommunication" }));
}

TEST(ToolbarIcons, theLargerSetServesDenseScreensScaledToTheirDensity)
{
    // Below 13 twips a pixel the larger set, its 20 pixels scaled by 15 / twips per pixel.
    const struct
    {
        double dotsPerInch;
        int set;
        int scaledLargerSet;
    } cases[] = { { 96, 0, 20 }, { 1440.0 / 13, 0, 23 }, { 120, 1, 25 }, { 144, 1, 30 }, { 192, 1, 40 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dotsPerInch);
        const double twipsPerPixel = 1440.0 / c.dotsPerInch;
        EXPECT_EQ(ToolbarIcons::iconSetFor(twipsPerPixel), c.set);
        EXPECT_EQ(ToolbarIcons::rescaledImageSize(ToolbarIcons::designedImageSize[1], twipsPerPixel),
            c.scaledLargerSet);
    }
    EXPECT_EQ(ToolbarIcons::rescaledImageSize(ToolbarIcons::designedImageSize[0], 15), 16);
    // Halves go to the even pixel: 18 x 15 / 12 = 22.5.
    EXPECT_EQ(ToolbarIcons::rescaledImageSize(18, 12), 22);
}
