// Fuzz target of the stored shortcut text: any text gives a table, and the text written for that
// table reads back as the same table.

#include "fuzz/fuzz_support.h"
#include "sequence/modShortcutManagement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    modShortcutManagement::ShortcutTable first;
    modShortcutManagement::shortcutsFromString(fuzz::textOf(data, size), first);
    const QString text = modShortcutManagement::shortcutsToString(first);
    modShortcutManagement::ShortcutTable second;
    modShortcutManagement::shortcutsFromString(text, second);
    fuzz::require(
        modShortcutManagement::shortcutsToString(second) == text, "a written shortcut text reads back");
    return 0;
}
