/*
 * Turns keys into console character codes in two stages that share the key code. keyDownCodes
 * handles shortcuts, Enter and Esc and zeroes the caller's key code when it takes one;
 * keyPressCodes then converts typed text to ANSI.
 */
#include "ui/KeyboardConsole.h"

#include "platform/AnsiCodePage.h"

#include <QList>

namespace KeyboardConsole {
namespace {

constexpr int16_t keyEnter = 13;
constexpr int16_t keyEscape = 27;
constexpr int16_t keyDelete = 46;
constexpr int16_t ctrlBit = 2;
constexpr int16_t altBit = 4;
constexpr int16_t lineFeed = 10;
constexpr uint firstPrintable = 32;

} // namespace

std::vector<int16_t> keyDownCodes(
    int16_t &keyCode, int16_t shift, const modShortcutManagement::ShortcutTable &table)
{
    std::vector<int16_t> codes;
    if (keyCode == 0)
        return codes;
    const int16_t shortcut = modShortcutManagement::findShortcutCharacter(table, keyCode, shift);
    // Tested before Enter and Esc, so a shortcut on either replaces its usual codes; 0 is a valid
    // shortcut character.
    if (shortcut >= 0) {
        codes.push_back(shortcut);
        keyCode = 0;
    } else if (keyCode == keyEnter) {
        codes = { keyEnter, lineFeed };
        keyCode = 0;
    } else if (keyCode == keyEscape) {
        codes.push_back(keyEscape);
        keyCode = 0;
    }
    return codes;
}

std::vector<int16_t> keyPressCodes(const QString &text, int16_t keyCode, int16_t shift)
{
    std::vector<int16_t> codes;
    // AltGr arrives as Ctrl+Alt, so bits 6 still type while 4 alone does not.
    if (((shift & altBit) && !(shift & ctrlBit)) || keyCode == keyDelete)
        return codes;
    // Whole code points, so a surrogate pair gives one code, not two.
    for (const uint character : text.toUcs4()) {
        if (character < firstPrintable)
            continue;
        const int code = AnsiCodePage::code(character);
        codes.push_back(static_cast<int16_t>(code < 0 ? AnsiCodePage::replacementByte : code));
    }
    return codes;
}

} // namespace KeyboardConsole
