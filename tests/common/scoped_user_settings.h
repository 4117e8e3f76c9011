#pragma once

#include "project/settings/ProgramSettings.h"
#include "project/settings/SettingsStore.h"

#include <QFile>

namespace tess::test {

// The user's settings as at program start, on both ends of the scope: no settings file, the
// process-wide store reading afresh, every program setting at its default.
class ScopedUserSettings
{
public:
    ScopedUserSettings() { restore(); }
    ~ScopedUserSettings() { restore(); }

    ScopedUserSettings(const ScopedUserSettings &) = delete;
    ScopedUserSettings &operator=(const ScopedUserSettings &) = delete;

private:
    static void restore()
    {
        QFile::remove(SettingsStore::userFilePath());
        ProgramSettings::restoreDefaults();
        // The next access reads whatever the case writes into the file meanwhile.
        SettingsStore::user().reload();
    }
};

} // namespace tess::test
