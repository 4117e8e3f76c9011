// The main window's key table and the keyboard console's translation of keys into the codes it
// sends, on virtual-key codes with the modifier bits Shift 1, Ctrl 2, Alt 4.

#include "tests/common/qstring_printer.h"
#include "ui/KeyPreview.h"
#include "ui/KeyboardConsole.h"

#include <gtest/gtest.h>

namespace {

using KeyPreview::Effect;

constexpr int16_t keyTab = 9;
constexpr int16_t keyEnter = 13;
constexpr int16_t keyEscape = 27;
constexpr int16_t keyDelete = 46;
constexpr int16_t keyF2 = 113;
constexpr int16_t keyF3 = 114;
constexpr int16_t keyF5 = 116;
constexpr int16_t keyF6 = 117;
constexpr int16_t keyF12 = 123;
constexpr int16_t shiftBit = 1;
constexpr int16_t ctrlBit = 2;
constexpr int16_t altBit = 4;

TEST(KeyPreviewTable, eachKeyLeavesOrRunsItsCommandAndIsTakenOrPassedOn)
{
    struct Case
    {
        int16_t keyCode;
        int16_t shift;
        int32_t userControlMode;
        Effect effect;
        const char *command;
        bool consumed;
    };
    const Case cases[] = {
        { keyF6, 0, 1, Effect::pendingCommand, "Stop", true },
        { keyF5, 0, 1, Effect::pendingCommand, "Start", true },
        { keyF5, ctrlBit, 1, Effect::pendingCommand, "ConsoleOn", true },
        { keyF6, ctrlBit, 1, Effect::pendingCommand, "ConsoleOff", true },
        // The logging keys still reach the focused control.
        { keyF2, 0, 1, Effect::pendingCommand, "LogStart", false },
        { keyF3, 0, 1, Effect::pendingCommand, "LogStop", false },
        { keyF12, 0, 1, Effect::toggleDocumentationArea, "", true },
        { keyTab, ctrlBit, 1, Effect::nextCommWindow, "", true },
        { keyTab, ctrlBit | shiftBit, 1, Effect::nextCommWindow, "", true },
        { 'W', ctrlBit, 1, Effect::pendingCommand, "Clean", true },
        { 'W', ctrlBit | altBit | shiftBit, 1, Effect::pendingCommand, "Clean", true },
        { 'F', ctrlBit, 1, Effect::pendingCommand, "Find", true },
        { 'F', ctrlBit | shiftBit, 1, Effect::none, "", false },
        { 'F', 0, 1, Effect::none, "", false },
        // Other modifiers than the row names leave the key alone.
        { keyF5, shiftBit, 1, Effect::none, "", false },
        { keyF5, ctrlBit | altBit, 1, Effect::none, "", false },
        { keyF2, ctrlBit, 1, Effect::none, "", false },
        { keyF12, shiftBit, 1, Effect::none, "", false },
        { keyTab, 0, 1, Effect::none, "", false },
        { 'W', 0, 1, Effect::none, "", false },
        { 'A', 0, 1, Effect::none, "", false },
        // Outside user-control mode only the window's own keys count.
        { keyF5, 0, 0, Effect::none, "", false },
        { keyF6, ctrlBit, 0, Effect::none, "", false },
        { keyF12, 0, 0, Effect::toggleDocumentationArea, "", true },
        { 'W', ctrlBit, 0, Effect::pendingCommand, "Clean", true },
        { 'F', ctrlBit, 0, Effect::pendingCommand, "Find", true },
    };
    for (const Case &c : cases) {
        const KeyPreview::Action action = KeyPreview::keyDownAction(c.keyCode, c.shift, c.userControlMode);
        SCOPED_TRACE(testing::Message()
            << "key " << c.keyCode << " shift " << c.shift << " mode " << c.userControlMode);
        EXPECT_EQ(action.effect, c.effect);
        EXPECT_EQ(action.command, QString::fromLatin1(c.command));
        EXPECT_EQ(action.consumed, c.consumed);
    }
}

TEST(KeyboardConsoleKeys, enterEscapeAndUserShortcutsSendTheirCodesAndTakeTheKey)
{
    modShortcutManagement::ShortcutTable table;
    // The default shortcuts (Ctrl+Enter CR, Ctrl+Shift+Enter LF) and a user's Ctrl+M for CR.
    modShortcutManagement::shortcutsFromString(QStringLiteral("10,3,13,n,13,2,13,r,"), table);
    table[13].keyCode = 'M';
    table[13].shift = ctrlBit;
    table[27].keyCode = 'E';
    table[27].shift = altBit;
    struct Case
    {
        int16_t keyCode;
        int16_t shift;
        std::vector<int16_t> codes;
    };
    const Case cases[] = {
        { keyEnter, 0, { 13, 10 } },
        { keyEnter, shiftBit, { 13, 10 } },
        { keyEscape, 0, { 27 } },
        { 'M', ctrlBit, { 13 } },
        { 'E', altBit, { 27 } },
        // Ctrl+Enter no longer has a shortcut (Ctrl+M took CR): plain Enter's CR LF.
        { keyEnter, ctrlBit, { 13, 10 } },
        { keyEnter, ctrlBit | shiftBit, { 10 } },
        // Typed characters and other keys are left to the key press.
        { 'A', 0, {} },
        { 'M', 0, {} },
        { 'M', shiftBit, {} },
        { keyF5, 0, {} },
        { keyTab, 0, {} },
        // A key the window's table took.
        { 0, ctrlBit, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.keyCode << " shift " << c.shift);
        int16_t keyCode = c.keyCode;
        EXPECT_EQ(KeyboardConsole::keyDownCodes(keyCode, c.shift, table), c.codes);
        EXPECT_EQ(keyCode, c.codes.empty() ? c.keyCode : 0);
    }
}

TEST(KeyboardConsoleKeys, typedCharactersAreSentAsTheirAnsiCodes)
{
    struct Case
    {
        QString text;
        int16_t keyCode;
        int16_t shift;
        std::vector<int16_t> codes;
    };
    const Case cases[] = {
        { QStringLiteral("A"), 'A', shiftBit, { 65 } },
        { QStringLiteral(" "), 32, 0, { 32 } },
        { QStringLiteral("~"), 192, shiftBit, { 126 } },
        { QString(QChar(0xE9)), 0, 0, { 233 } },
        { QString(QChar(0x20AC)), 'E', ctrlBit | altBit, { 128 } },
        // A character the code page lacks is one question mark, also beyond 16 bits.
        { QString(QChar(0x3A9)), 0, 0, { 63 } },
        { QString::fromUcs4(U"\U0001F600"), 0, 0, { 63 } },
        // Control characters are sent only by the key-down routine.
        { QStringLiteral("\r"), keyEnter, 0, {} },
        { QString(QChar(27)), keyEscape, 0, {} },
        { QString(QChar(13)), 'M', ctrlBit, {} },
        // Alt keys are the menus' access keys; Delete types nothing.
        { QStringLiteral("f"), 'F', altBit, {} },
        { QString(QChar(127)), keyDelete, 0, {} },
        { QString(), keyF5, 0, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.text.toStdString() << " key " << c.keyCode);
        EXPECT_EQ(KeyboardConsole::keyPressCodes(c.text, c.keyCode, c.shift), c.codes);
    }
}

} // namespace
