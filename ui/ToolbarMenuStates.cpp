/*
 * Holds the toolbar's button table and turns a ProgramState into lists of control states.
 * toolbarStates and menuStates depend on nothing but the state passed in and build a new list on
 * each call, with control making the entries. An entry is tied to its button or menu item by name
 * alone, so the names must agree with the table's keys and the menus' object names.
 */
#include "ui/ToolbarMenuStates.h"

namespace ToolbarMenuStates {

namespace {

ControlState control(const char *name, std::optional<bool> enabled, std::optional<bool> shown)
{
    return { QLatin1String(name), enabled, shown };
}

} // namespace

const std::array<ToolbarButton, toolbarButtonCount> &toolbarButtons()
{
    // Built on the first call and shared by all callers. toolbarStates spells out the same 16 keys
    // in the same order, so a button added, renamed or moved here needs the same change there.
    static const std::array<ToolbarButton, toolbarButtonCount> buttons { {
        { "New", "New Project (Ctrl+N)", "new", false },
        { "Open", "Open Project (Ctrl+O)", "open", false },
        { "Save", "Save Project (Ctrl+S)", "save", false },
        { "Print", "Print Communication... (Ctrl+P)", "print", true },
        { "Start", "Start Communication (F5)", "start", false },
        { "Stop", "Stop Communication (F6)", "stop", true },
        { "ProjectSettings", "Project / Communication Settings", "properties", false },
        { "Options", "Options", "options", true },
        { "Find", "Find a Sequence in Comm. Window (Ctrl+F)", "find", false },
        { "Clean", "Clear Communication Window (Ctrl+W)", "clean", true },
        { "LogStart", "Start Communication Logging (F2)", "startlog", false },
        { "LogStop", "Stop Communication Logging (F3)", "stoplog", false },
        { "SnapStart", "Snapshot (triggered by a receive sequence)", "snapstart", false },
        { "SnapStop", "Abort Snapshot / Enable Communication Display", "snapstop", false },
        { "ConsoleOn", "Keyboard Console On (Ctrl+F5)", "consoleon", false },
        { "ConsoleOff", "Keyboard Console Off (Ctrl+F6)", "consoleoff", false },
    } };
    return buttons;
}

std::vector<ControlState> toolbarStates(const ProgramState &state)
{
    const bool stopped = state.stopped;
    const bool snapshot = state.snapshotArmed;
    const bool logging = state.logging;
    // Governs both console buttons: while monitoring or with a snapshot armed, neither is enabled,
    // whichever of the two is shown.
    const bool consoleAllowed = !state.monitoring && !snapshot;
    // Start logging keeps its enabling while it is hidden; stop logging, stop snapshot and clear
    // keep the enabled state they were made with.
    const std::optional<bool> logStartEnabled = logging ? std::nullopt : std::optional<bool>(!snapshot);
    // Of each logging, snapshot and console pair exactly one button is shown, while Start and Stop
    // both stay visible and swap their enabling. During logging SnapStart remains shown but
    // disabled, as it needs both flags off.
    return {
        control("New", stopped, true),
        control("Open", stopped, true),
        control("Save", stopped && state.projectModified, true),
        control("Print", stopped, true),
        control("Start", stopped, true),
        control("Stop", !stopped, true),
        control("ProjectSettings", true, true),
        control("Options", true, true),
        control("Find", stopped, true),
        control("Clean", std::nullopt, true),
        control("LogStart", logStartEnabled, !logging),
        control("LogStop", std::nullopt, logging),
        control("SnapStart", !logging && !snapshot, !snapshot),
        control("SnapStop", std::nullopt, snapshot),
        control("ConsoleOn", consoleAllowed, !state.keyboardConsoleOn),
        control("ConsoleOff", consoleAllowed, state.keyboardConsoleOn),
    };
}

const std::array<const char *, 5> &topLevelMenus()
{
    static const std::array<const char *, 5> menus { "mnuFile", "mnuEdit", "mnuRun", "mnuTools", "mnuHelp" };
    return menus;
}

std::vector<ControlState> menuStates(const ProgramState &state)
{
    const bool snapshot = state.snapshotArmed;
    const bool logging = state.logging;
    // These items are enabled or disabled but not hidden. mnuToolsConsoleOff follows the console
    // flag alone: with the console on and a snapshot armed it is enabled, while the toolbar's
    // ConsoleOff is not.
    std::vector<ControlState> menus {
        control("mnuToolsStartLogging", !logging && !snapshot, std::nullopt),
        control("mnuToolsStopLogging", logging, std::nullopt),
        control("mnuToolsStartSnapshotMode", !logging && !snapshot, std::nullopt),
        control("mnuToolsStopSnapshotMode", snapshot, std::nullopt),
        control(
            "mnuToolsConsoleOn", !state.monitoring && !snapshot && !state.keyboardConsoleOn, std::nullopt),
        control("mnuToolsConsoleOff", state.keyboardConsoleOn, std::nullopt),
    };
    for (const char *menu : topLevelMenus())
        menus.push_back(control(menu, state.stopped, std::nullopt));
    // Shown exactly while the five menus above are disabled, since both follow the stopped flag.
    menus.push_back(control(stopCommunicationItem, std::nullopt, !state.stopped));
    return menus;
}

} // namespace ToolbarMenuStates
