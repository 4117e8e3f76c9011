#pragma once

#include <array>
#include <cstdint>

// Every help topic the program shows, by number: each one is the page "<number>.html" of the
// help folder beside the program (help/ in the source tree). Code that opens help or gives a
// message box a Help button takes its number from here, so that the table is the whole list
// of pages the program needs; a test checks that each has its page.
namespace HelpTopics {

inline constexpr int32_t mainWindow = 1;
inline constexpr int32_t optionsDisplay = 5;
inline constexpr int32_t projectSettingsCommunication = 6;
inline constexpr int32_t loggingDialog = 7;
inline constexpr int32_t snapshotTriggerMissing = 8;
inline constexpr int32_t modemSample = 9;
inline constexpr int32_t pingPongSample = 10;
inline constexpr int32_t sendSequenceEditor = 12;
inline constexpr int32_t receiveSequenceEditor = 13;
inline constexpr int32_t findDialog = 14;
inline constexpr int32_t wildcardDialog = 15;
inline constexpr int32_t optionsTimeStamps = 16;
inline constexpr int32_t optionsShortcuts = 17;
inline constexpr int32_t projectSettingsFlowControl = 18;
inline constexpr int32_t optionsDisplayModes = 19;
inline constexpr int32_t wildcardsInAnswer = 21;
inline constexpr int32_t projectSettingsFilterAlias = 22;
inline constexpr int32_t networkAddressInUse = 24;
inline constexpr int32_t htmlTemplateEditor = 42;
inline constexpr int32_t expertOptions = 80;
inline constexpr int32_t contents = 100;

inline constexpr std::array all = { mainWindow, optionsDisplay, projectSettingsCommunication, loggingDialog,
    snapshotTriggerMissing, modemSample, pingPongSample, sendSequenceEditor, receiveSequenceEditor,
    findDialog, wildcardDialog, optionsTimeStamps, optionsShortcuts, projectSettingsFlowControl,
    optionsDisplayModes, wildcardsInAnswer, projectSettingsFilterAlias, networkAddressInUse,
    htmlTemplateEditor, expertOptions, contents };

} // namespace HelpTopics
