#pragma once

#include <QString>
#include <array>
#include <cstdint>

// Keyboard shortcuts for characters that cannot be typed: the control characters 0 to 31 (which
// also get a letter for the sequence editor) and the bytes 127 to 255.
namespace modShortcutManagement {

// Modifier bits of a shortcut, as stored in the settings text.
enum ShortcutModifier : int16_t { modifierShift = 1, modifierCtrl = 2, modifierAlt = 4 };

struct ShortcutEntry
{
    int16_t keyCode = 0; // Windows virtual-key code of the regular key; 0: no shortcut
    int16_t shift = 0; // modifier bits; 0: no shortcut
    QString name; // control-character name without brackets, codes 0 to 31 only
    QString description; // control-character description, codes 0 to 31 only
    QString editorCharacter; // letter used by the sequence editor, codes 0 to 31 only
};

// Indexed by character code. The fixed size is what keeps every routine inside 0 to 255.
using ShortcutTable = std::array<ShortcutEntry, 256>;

// The program's one table; the options dialog edits a copy of it.
ShortcutTable &controlCharShortcutTable();

// The stored text form: per defined entry "code,shift,keyCode,editorCharacter," in code order.
// An entry is written when it has an editor character or at least Ctrl or Alt.
QString shortcutsToString(const ShortcutTable &table);

// Resets every entry (names and descriptions filled in for 0 to 31), then applies the text's
// definitions. Malformed text never fails: a wrong field count leaves the table reset, a group
// with a code outside 0-31/127-255 or a number beyond 16 bits is skipped.
void shortcutsFromString(const QString &text, ShortcutTable &table);

void copyShortcutTable(ShortcutTable &destination, const ShortcutTable &source);

// The character code whose shortcut is this key with these modifier bits, or -1. A key without
// modifiers is never a shortcut. Codes 0-31 are searched before 127-255, lowest first.
int16_t findShortcutCharacter(int16_t keyCode, int16_t modifierBits);
int16_t findShortcutCharacter(const ShortcutTable &table, int16_t keyCode, int16_t modifierBits);

} // namespace modShortcutManagement
