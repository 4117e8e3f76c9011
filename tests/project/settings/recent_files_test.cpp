/*
 * Checks the list of recently used projects, kept as four numbered keys of the Recent section with
 * the newest in slot 1. Cases fill it through addRecentFile, or write slots straight into the
 * shared user store when they need a state that adding would not give. They then compare the raw
 * slots, the search result or the menu entries.
 */
#include "project/settings/RecentFiles.h"
#include "project/settings/SettingsStore.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/scoped_user_settings.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using ProgramSettings::RecentListType;

class RecentFiles : public testing::Test
{
protected:
    // Reads the slots past the recent list functions. A missing key and an empty one both come out
    // as an empty string.
    static QStringList storedSlots()
    {
        QStringList values;
        for (int slot = 1; slot <= 4; ++slot)
            values.append(SettingsStore::user()
                              .value(QStringLiteral("Recent"), QStringLiteral("RecentProject%1").arg(slot))
                              .value_or(QString()));
        return values;
    }

    static void add(const QStringList &entries)
    {
        for (const QString &entry : entries)
            ProgramSettings::addRecentFile(RecentListType::Projects, entry);
    }

    tess::test::ScopedUserSettings settings;
};

TEST_F(RecentFiles, theNewestComesFirstAndTheFifthPushesTheOldestOut)
{
    // Entries are added from left to right, so the last one is the newest. With E, D, C, B stored,
    // adding "c" finds slot 3: E and D move down one, B stays in slot 4, and slot 1 takes the new
    // spelling.
    const struct
    {
        QStringList added;
        QStringList stored;
    } cases[] = {
        { { "A" }, { "A", "", "", "" } },
        { { "A", "B" }, { "B", "A", "", "" } },
        { { "A", "B", "C", "D", "E" }, { "E", "D", "C", "B" } },
        // Found further down: only the entries above it move.
        { { "A", "B", "C", "D", "E", "c" }, { "c", "E", "D", "B" } },
        { { "A", "B", "C", "B" }, { "B", "C", "A", "" } },
        // Found in slot 1: only its letter case changes.
        { { "A", "B", "b" }, { "b", "A", "", "" } },
    };
    for (const auto &c : cases) {
        // The user store is shared by the rows, so after its file is removed it must reload, or it
        // could still give the entries of the row before.
        QFile::remove(SettingsStore::userFilePath());
        SettingsStore::user().reload();
        add(c.added);
        EXPECT_EQ(storedSlots(), c.stored) << c.added.join(QLatin1Char(',')).toStdString();
    }
}

TEST_F(RecentFiles, anEntryIsFoundWhateverItsCaseInTheLastSlotThatHoldsIt)
{
    // Written directly, because adding "/w/b" after "/w/B" would replace the entry instead of
    // leaving two that differ in case only. Slots 2 and 3 both match then, and the search gives 3.
    for (const auto &[key, value] : { std::pair { "RecentProject1", "/w/a" }, { "RecentProject2", "/w/B" },
             { "RecentProject3", "/w/b" } })
        SettingsStore::user().setValue(QStringLiteral("Recent"), QLatin1String(key), QLatin1String(value));
    EXPECT_EQ(ProgramSettings::findRecentFile(RecentListType::Projects, QStringLiteral("/W/A")), 1);
    EXPECT_EQ(ProgramSettings::findRecentFile(RecentListType::Projects, QStringLiteral("/w/b")), 3);
    // Slots count from 1, which leaves 0 to mean not found.
    EXPECT_EQ(ProgramSettings::findRecentFile(RecentListType::Projects, QStringLiteral("/w/c")), 0);
    EXPECT_TRUE(ProgramSettings::getRecentListKeys(RecentListType(7)).section.isEmpty());
}

TEST_F(RecentFiles, theMenuListsTheSectionInTheStoresOrderOnlyWithAFirstSlot)
{
    EXPECT_FALSE(ProgramSettings::recentFilesMenuEntries(RecentListType::Projects));
    SettingsStore::user().setValue(
        QStringLiteral("Recent"), QStringLiteral("RecentProject2"), QStringLiteral("/w/A"));
    // Slot 2 alone gives no list at all: the menu depends on slot 1.
    EXPECT_FALSE(ProgramSettings::recentFilesMenuEntries(RecentListType::Projects));

    // Four additions push "/w/A" out and leave E, D, C, B in slots 1 to 4. Read in the order 2, 3,
    // 1, 4 that is D, C, E, B.
    add({ "/w/B", "/w/C", "/w/D", "/w/E" });
    // The keys came into the store as slots 2, 3, 1 and 4, and are listed so.
    EXPECT_EQ(ProgramSettings::recentFilesMenuEntries(RecentListType::Projects),
        (QStringList { "/w/D", "/w/C", "/w/E", "/w/B" }));
}

} // namespace
