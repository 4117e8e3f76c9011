#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

// The main window's toolbar buttons and which of them, and of the menus, are enabled and shown
// in each state of the program: plain rules over the state, so the window only applies them.
namespace ToolbarMenuStates {

struct ToolbarButton
{
    // The button's pending command, also its object name.
    const char *key;
    const char *toolTip;
    // The picture's key in either icon set.
    const char *imageKey;
    bool separatorAfter;
};

inline constexpr int toolbarButtonCount = 16;

// The buttons in their order from the left.
const std::array<ToolbarButton, toolbarButtonCount> &toolbarButtons();

// What the rules read; none of it is changed here.
struct ProgramState
{
    bool stopped = true;
    bool snapshotArmed = false;
    bool keyboardConsoleOn = false;
    bool logging = false;
    bool monitoring = false;
    bool projectModified = false;
};

// One control's states; an empty one is left as it is.
struct ControlState
{
    QString name;
    std::optional<bool> enabled;
    std::optional<bool> shown;
};

// The 16 buttons by key, in toolbar order.
std::vector<ControlState> toolbarStates(const ProgramState &state);

// The logging, snapshot and console items of the Tools menu, the five top-level menus and the
// top-level item that stops the communication, by object name.
std::vector<ControlState> menuStates(const ProgramState &state);

// Object names of the top-level menus that are offered only while the communication is stopped.
const std::array<const char *, 5> &topLevelMenus();
inline constexpr const char *stopCommunicationItem = "mnuTopLevelStopCommunication";

} // namespace ToolbarMenuStates
