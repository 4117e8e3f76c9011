#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The lists of files used last, most recent first: four slots of a section of the settings
// store, slot 1 the most recent, an empty or missing key an empty slot. They always work on the
// store itself, never on the options text. A slot that cannot be read or written is skipped.
// GUI thread only.
namespace ProgramSettings {

enum class RecentListType { Projects = 0 };

struct RecentListKeys
{
    QString section;
    QString keyStem; // followed by the slot's digit
};

// Section "Recent" with "RecentProject1" to "RecentProject4" for the projects (folder and
// name without ".ptp"); both empty for a list not kept.
RecentListKeys getRecentListKeys(RecentListType listType);

// The slot (1 to 4) whose entry equals entry when both are lower-cased, the last one when
// several do; 0 when none does.
int findRecentFile(RecentListType listType, const QString &entry);

// Puts entry into slot 1 as it is written: the entries above its old slot move down one, or,
// when it was not in the list, every entry moves down one and the fourth falls out.
void addRecentFile(RecentListType listType, const QString &entry);

// What the File menu lists: every value of the list's section in the store's order, at most
// four; nothing while slot 1 is empty or missing (then the menu stays as it is).
std::optional<QStringList> recentFilesMenuEntries(RecentListType listType);

} // namespace ProgramSettings
