/*
 * Keeps a 256-entry table of key combinations indexed by character code, converts it to and from
 * comma-separated text, and finds the code for a pressed key. Parsing resets the table and then
 * applies groups of four fields, so a code absent from the text ends up at its defaults. Parsing
 * and lookup share one code filter, while writing goes by what an entry contains. The two-argument
 * lookup works on the static table; the other routines take theirs from the caller.
 */
#include "sequence/modShortcutManagement.h"

#include "sequence/LeadingNumber.h"
#include "sequence/SequenceCodec.h"

#include <QStringList>
#include <optional>

namespace modShortcutManagement {
namespace {

// Refuses the codes 32 to 126 and whatever lies outside 0 to 255, so a code that passes is also a
// valid table index.
bool takesShortcut(int code)
{
    return (code >= 0 && code <= 31) || (code >= 127 && code <= 255);
}

// A field read as a decimal number (its longest numeric prefix; none reads as 0) and rounded to
// a 16-bit integer, half to even; nothing when the number does not fit in 16 bits.
std::optional<int16_t> readNumberField(const QString &field)
{
    const QString text = field.trimmed();
    const bool negative = text.startsWith(u'-');
    const bool hasSign = negative || text.startsWith(u'+');
    const int64_t magnitude
        = Common_Function::roundedLeadingMagnitude(QStringView(text).mid(hasSign ? 1 : 0)).value_or(0);
    // The sign is applied in 64 bits after rounding: "-32768" passes through the magnitude 32768
    // and fits, while "32768" gives nothing.
    const int64_t value = negative ? -magnitude : magnitude;
    if (value < -32768 || value > 32767)
        return std::nullopt;
    return static_cast<int16_t>(value);
}

void resetTable(ShortcutTable &table)
{
    for (int code = 0; code < 256; ++code) {
        ShortcutEntry &entry = table[code];
        entry = ShortcutEntry {};
        entry.name = Common_Function::controlCharName(static_cast<int16_t>(code), false);
        entry.description = Common_Function::controlCharDescription(static_cast<int16_t>(code));
    }
}

void applyGroup(const QStringList &fields, qsizetype first, ShortcutTable &table)
{
    const auto code = readNumberField(fields[first]);
    const auto shift = readNumberField(fields[first + 1]);
    const auto keyCode = readNumberField(fields[first + 2]);
    // One unusable number drops the whole group before the entry is touched. The code test must
    // precede the indexing below, because operator[] of std::array does not check its range.
    if (!code || !shift || !keyCode || !takesShortcut(*code))
        return;
    ShortcutEntry &entry = table[*code];
    entry.shift = *shift;
    entry.keyCode = *keyCode;
    entry.editorCharacter = fields[first + 3];
}

// Shift alone (1) is not enough, but Shift with Ctrl (3) is.
bool isWritten(const ShortcutEntry &entry)
{
    return !entry.editorCharacter.isEmpty() || entry.shift >= modifierCtrl;
}

} // namespace

ShortcutTable &controlCharShortcutTable()
{
    static ShortcutTable table = [] {
        ShortcutTable fresh;
        resetTable(fresh);
        return fresh;
    }();
    return table;
}

QString shortcutsToString(const ShortcutTable &table)
{
    QString text;
    for (int code = 0; code < 256; ++code) {
        const ShortcutEntry &entry = table[code];
        // The editor character is inserted last, so a percent sign in it is not taken for a place
        // marker.
        if (isWritten(entry))
            text += QStringLiteral("%1,%2,%3,%4,")
                        .arg(code)
                        .arg(entry.shift)
                        .arg(entry.keyCode)
                        .arg(entry.editorCharacter);
    }
    return text;
}

void shortcutsFromString(const QString &text, ShortcutTable &table)
{
    resetTable(table);
    if (text.isEmpty())
        return;
    const QStringList fields = text.split(u',');
    const qsizetype lastIndex = fields.size() - 1;
    // Each group ends in a comma, so well-formed text leaves an empty last field:
    // "13,2,77,a,14,2,78,b," splits into 9 fields, and lastIndex is 8.
    if (lastIndex % 4 != 0)
        return;
    // A code given twice keeps the later group.
    for (qsizetype i = 0; i < lastIndex; i += 4)
        applyGroup(fields, i, table);
}

void copyShortcutTable(ShortcutTable &destination, const ShortcutTable &source)
{
    destination = source;
}

int16_t findShortcutCharacter(const ShortcutTable &table, int16_t keyCode, int16_t modifierBits)
{
    // Unset entries hold key 0 and modifiers 0, so without this test such a query would match one
    // of them.
    if (modifierBits == 0)
        return -1;
    for (int code = 0; code < 256; ++code) {
        if (!takesShortcut(code))
            continue;
        // The modifiers must match exactly: a shortcut with Ctrl (2) is not found for Ctrl with
        // Shift (3).
        if (table[code].shift == modifierBits && table[code].keyCode == keyCode)
            return static_cast<int16_t>(code);
    }
    return -1;
}

int16_t findShortcutCharacter(int16_t keyCode, int16_t modifierBits)
{
    return findShortcutCharacter(controlCharShortcutTable(), keyCode, modifierBits);
}

} // namespace modShortcutManagement
