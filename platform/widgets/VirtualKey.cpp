/*
 * Turns a Qt key and its modifiers into the key code and modifier bits of a VirtualKeyPress. A key
 * from the keypad is looked up among the keypad codes first; whatever has no code there, and a key
 * from elsewhere, goes through the general lookup of ranges and table. The functions keep no
 * state, so the result depends on the arguments alone.
 */
#include "platform/widgets/VirtualKey.h"

#include <QKeyEvent>
#include <array>
#include <utility>

namespace {

// Keys whose code is not a simple range. Shifted punctuation (US layout) maps to its unshifted
// key, as the virtual-key code names the key, not the character.
constexpr std::array<std::pair<int, int16_t>, 62> keyTable { {
    { Qt::Key_Backspace, 8 },
    { Qt::Key_Tab, 9 },
    { Qt::Key_Backtab, 9 },
    { Qt::Key_Clear, 12 },
    { Qt::Key_Return, 13 },
    { Qt::Key_Enter, 13 },
    { Qt::Key_Shift, 16 },
    { Qt::Key_Control, 17 },
    { Qt::Key_Alt, 18 },
    { Qt::Key_Pause, 19 },
    { Qt::Key_CapsLock, 20 },
    { Qt::Key_Escape, 27 },
    { Qt::Key_Space, 32 },
    { Qt::Key_PageUp, 33 },
    { Qt::Key_PageDown, 34 },
    { Qt::Key_End, 35 },
    { Qt::Key_Home, 36 },
    { Qt::Key_Left, 37 },
    { Qt::Key_Up, 38 },
    { Qt::Key_Right, 39 },
    { Qt::Key_Down, 40 },
    { Qt::Key_Print, 44 },
    { Qt::Key_Insert, 45 },
    { Qt::Key_Delete, 46 },
    { Qt::Key_Help, 47 },
    { Qt::Key_Menu, 93 },
    { Qt::Key_NumLock, 144 },
    { Qt::Key_ScrollLock, 145 },
    { Qt::Key_Semicolon, 186 },
    { Qt::Key_Colon, 186 },
    { Qt::Key_Equal, 187 },
    { Qt::Key_Plus, 187 },
    { Qt::Key_Comma, 188 },
    { Qt::Key_Less, 188 },
    { Qt::Key_Minus, 189 },
    { Qt::Key_Underscore, 189 },
    { Qt::Key_Period, 190 },
    { Qt::Key_Greater, 190 },
    { Qt::Key_Slash, 191 },
    { Qt::Key_Question, 191 },
    { Qt::Key_QuoteLeft, 192 },
    { Qt::Key_AsciiTilde, 192 },
    { Qt::Key_BracketLeft, 219 },
    { Qt::Key_BraceLeft, 219 },
    { Qt::Key_Backslash, 220 },
    { Qt::Key_Bar, 220 },
    { Qt::Key_BracketRight, 221 },
    { Qt::Key_BraceRight, 221 },
    { Qt::Key_Apostrophe, 222 },
    { Qt::Key_QuoteDbl, 222 },
    { Qt::Key_Exclam, '1' },
    { Qt::Key_At, '2' },
    { Qt::Key_NumberSign, '3' },
    { Qt::Key_Dollar, '4' },
    { Qt::Key_Percent, '5' },
    { Qt::Key_AsciiCircum, '6' },
    { Qt::Key_Ampersand, '7' },
    { Qt::Key_Asterisk, '8' },
    { Qt::Key_ParenLeft, '9' },
    { Qt::Key_ParenRight, '0' },
    { Qt::Key_Meta, 91 },
    { Qt::Key_Super_L, 91 },
} };

// Keypad keys have codes of their own (96 to 111).
int16_t keypadCode(int qtKey)
{
    // Keypad 5 gives 96 + 5 = 101, while the 5 of the main row gives 53.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return static_cast<int16_t>(96 + (qtKey - Qt::Key_0));
    // Zero sends the caller on to plainCode: keypad Enter, or an arrow with the keypad modifier,
    // has no code here and gets its ordinary one.
    switch (qtKey) {
    case Qt::Key_Asterisk:
        return 106;
    case Qt::Key_Plus:
        return 107;
    case Qt::Key_Minus:
        return 109;
    case Qt::Key_Period:
        return 110;
    case Qt::Key_Slash:
        return 111;
    default:
        return 0;
    }
}

// Tries the ranges before the table. Returns 0 for a key found in neither, which callers see as a
// key without a code.
int16_t plainCode(int qtKey)
{
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<int16_t>(qtKey); // the same codes as the letters and digits
    // F1 to F24 are consecutive in Qt as well, so F5 gives 112 + 4 = 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<int16_t>(112 + (qtKey - Qt::Key_F1));
    // The first match wins; no Qt key stands in the table twice, so the order of its entries does
    // not matter.
    for (const auto &[key, code] : keyTable)
        if (key == qtKey)
            return code;
    return 0;
}

} // namespace

VirtualKeyPress virtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers)
{
    VirtualKeyPress press;
    // keyCode starts at 0, so without the keypad modifier the next test goes straight to
    // plainCode.
    if (modifiers & Qt::KeypadModifier)
        press.keyCode = keypadCode(qtKey);
    if (press.keyCode == 0)
        press.keyCode = plainCode(qtKey);
    // Ctrl+Shift gives 2 | 1 = 3. Other modifiers, such as Meta and the keypad one, leave no bit.
    press.modifiers = static_cast<int16_t>(((modifiers & Qt::ShiftModifier) ? 1 : 0)
        | ((modifiers & Qt::ControlModifier) ? 2 : 0) | ((modifiers & Qt::AltModifier) ? 4 : 0));
    return press;
}

VirtualKeyPress virtualKeyFromEvent(const QKeyEvent &event)
{
    return virtualKeyFromQt(event.key(), event.modifiers());
}
