/*
 * Checks three lookups of the communication window: the action of a key, the key code handed to
 * the console and the popup items that are enabled. They take plain numbers and flags, so the
 * tables need no window. The key actions and the popup items also depend on whether the window is
 * running or stopped.
 */
#include "display/CommPopupMenu.h"
#include "display/CommWindowKeys.h"

#include <gtest/gtest.h>

namespace {

constexpr int16_t shift = 1, ctrl = 2, alt = 4;

TEST(WindowKeys, actionOfEachKey)
{
    struct Case
    {
        int16_t key, modifiers;
        bool running;
        CommWindowKeyAction expected;
    };
    using A = CommWindowKeyAction;
    // Modifiers must match exactly: 'X' with Ctrl cuts, with Ctrl and Alt it does nothing. Keys 46
    // and 8 without modifiers are swallowed while running and left alone otherwise.
    const Case cases[] = {
        { 'X', ctrl, false, A::cut },
        { 46, shift, true, A::cut },
        { 'C', ctrl, true, A::copy },
        { 45, ctrl, false, A::copy },
        { 'V', ctrl, true, A::paste },
        { 45, shift, false, A::paste },
        { 'A', ctrl, true, A::selectAll },
        { 9, ctrl, false, A::nextTab },
        { 'W', ctrl, false, A::clean },
        { 'F', ctrl, true, A::find },
        { 46, 0, true, A::swallow },
        { 8, 0, true, A::swallow },
        { 46, 0, false, A::none },
        { 8, 0, false, A::none },
        { 'X', ctrl | alt, false, A::none },
        { 'X', 0, true, A::none },
        { 9, 0, false, A::none },
    };
    for (const Case &c : cases)
        EXPECT_EQ(commWindowKeyAction(c.key, c.modifiers, c.running), c.expected)
            << "key " << c.key << " modifiers " << c.modifiers << " running " << c.running;
}

TEST(WindowKeys, ctrlLettersReachTheConsoleOnlyForNOPST)
{
    // The filter covers 65 to 111 and gives 0 for a refused key. It needs Ctrl, with or without
    // Shift; Shift alone lets the key through. The two checks after the loop sit just outside the
    // range.
    for (int16_t key = 65; key <= 111; ++key) {
        const bool kept = key == 'N' || key == 'O' || key == 'P' || key == 'S' || key == 'T';
        EXPECT_EQ(consoleKeyCode(key, ctrl), kept ? key : 0) << key;
        EXPECT_EQ(consoleKeyCode(key, ctrl | shift), kept ? key : 0) << key;
        EXPECT_EQ(consoleKeyCode(key, shift), key) << key;
    }
    EXPECT_EQ(consoleKeyCode(112, ctrl), 112) << "F1 is outside the range";
    EXPECT_EQ(consoleKeyCode(64, ctrl), 64);
}

TEST(WindowKeys, popupItemsFollowSelectionAndState)
{
    struct Case
    {
        bool empty, stopped;
        bool cut, copy, paste, del;
    };
    // When stopped, pasting needs no selection but cut, copy and delete do. When running, copying
    // a selection is all that remains.
    const Case cases[] = {
        { true, true, false, false, true, false },
        { false, true, true, true, true, true },
        { true, false, false, false, false, false },
        { false, false, false, true, false, false },
    };
    for (const Case &c : cases) {
        const CommPopupMenuState state = commPopupMenuState(c.empty, c.stopped);
        EXPECT_EQ(state.cut, c.cut);
        EXPECT_EQ(state.copy, c.copy);
        EXPECT_EQ(state.paste, c.paste);
        EXPECT_EQ(state.del, c.del);
    }
}

} // namespace
