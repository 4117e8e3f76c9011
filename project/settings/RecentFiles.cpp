/*
 * Keeps short lists of entries in the user's settings store. A list type is first turned into a
 * section and a key stem; a type without a list gives an empty section, at which finding, adding
 * and listing stop early. Slots are read and written one key at a time, while the menu takes the
 * section's entries in one go.
 */
#include "project/settings/RecentFiles.h"

#include "project/settings/SettingsStore.h"

namespace ProgramSettings {

namespace {

constexpr int slotCount = 4;

QString slotKey(const RecentListKeys &keys, int slot)
{
    return keys.keyStem + QString::number(slot);
}

QString slotValue(const RecentListKeys &keys, int slot)
{
    return SettingsStore::user().value(keys.section, slotKey(keys, slot)).value_or(QString());
}

void setSlot(const RecentListKeys &keys, int slot, const QString &value)
{
    SettingsStore::user().setValue(keys.section, slotKey(keys, slot), value);
}

} // namespace

RecentListKeys getRecentListKeys(RecentListType listType)
{
    if (listType == RecentListType::Projects)
        return { QStringLiteral("Recent"), QStringLiteral("RecentProject") };
    return {};
}

int findRecentFile(RecentListType listType, const QString &entry)
{
    const RecentListKeys keys = getRecentListKeys(listType);
    if (keys.section.isEmpty())
        return 0;
    int found = 0;
    for (int slot = 1; slot <= slotCount; ++slot) {
        if (slotValue(keys, slot).toLower() == entry.toLower())
            found = slot;
    }
    return found;
}

void addRecentFile(RecentListType listType, const QString &entry)
{
    const RecentListKeys keys = getRecentListKeys(listType);
    if (keys.section.isEmpty())
        return;
    // The slot writes are staged and saved together when the outermost batch ends; reads meanwhile
    // give the staged values.
    const SettingsStore::Batch batch;
    const int found = findRecentFile(listType, entry);
    if (found >= 2) {
        // Runs from the old slot towards slot 1 so that each value is copied before it is
        // overwritten: with A, B, C, D and C added again, slot 3 takes B, slot 2 takes A, and D
        // stays.
        for (int slot = found; slot >= 2; --slot)
            setSlot(keys, slot, slotValue(keys, slot - 1));
    } else if (found == 0) {
        for (int slot = slotCount; slot >= 2; --slot) {
            const QString above = slotValue(keys, slot - 1);
            // An empty slot is not copied down: a list with one entry writes only slots 2 and 1.
            if (!above.isEmpty())
                setSlot(keys, slot, above);
        }
    }
    setSlot(keys, 1, entry);
}

std::optional<QStringList> recentFilesMenuEntries(RecentListType listType)
{
    const RecentListKeys keys = getRecentListKeys(listType);
    if (keys.section.isEmpty() || slotValue(keys, 1).isEmpty())
        return std::nullopt;
    QStringList entries;
    for (const SettingsStore::Entry &entry : SettingsStore::user().entries(keys.section)) {
        if (entries.size() == slotCount)
            break;
        entries.append(entry.second);
    }
    return entries;
}

} // namespace ProgramSettings
