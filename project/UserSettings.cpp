/*
 * Loads and saves the user settings by running one routine per section, and implements the path,
 * shortcut and expert sections itself. settingsXmlMode is the state they share: while it is set,
 * the same section routines work on settingsXmlText instead of the store. The two functions at the
 * end read and write numbers in their stored text form.
 */
#include "project/UserSettings.h"

#include "display/MdLogFileSettings.h"
#include "project/CommSettings.h"
#include "project/SettingsFields.h"
#include "project/settings/SettingsStore.h"
#include "sequence/MdGetSpecialFolders.h"
#include "sequence/modShortcutManagement.h"

#include <QRegularExpression>
#include <cmath>

namespace ProgramSettings {

QString scriptPath;

namespace {

const QString settings = QStringLiteral("Settings");
const QString edit = QStringLiteral("Edit");
const QString expert = QStringLiteral("Expert");
const QString defaultShortcuts = QStringLiteral("10,3,13,n,13,2,13,r,");

} // namespace

void loadUserSettings(bool fromOptionsText)
{
    settingsXmlMode = fromOptionsText;
    // The options text carries no paths, so loading from it leaves the current ones alone.
    if (!fromOptionsText)
        loadPathSettings();
    loadColors();
    loadTextSetup();
    loadCommSettings();
    loadStampSettings();
    loadLogFileSettings();
    loadUserShortcuts();
    loadExpertSettings();
    // Has to be reset, or a later load or save of a single section would use the text instead of
    // the store.
    settingsXmlMode = false;
}

void saveUserSettings(bool buildOptionsText)
{
    if (buildOptionsText) {
        settingsXmlMode = true;
        // Starts from an empty text, so nothing of an earlier build remains in it.
        settingsXmlText.clear();
        saveColors();
        saveTextSetup();
        saveCommSettings();
        saveStampSettings();
        saveLogFileSettings();
        saveUserShortcuts();
        saveExpertSettings();
        // Must be off before the saves below, which are meant for the store.
        settingsXmlMode = false;
    }
    // Lives until the function returns, so all the store writes below fall into one batch.
    const SettingsStore::Batch batch;
    savePathSettings();
    saveColors();
    saveTextSetup();
    saveCommSettings();
    saveStampSettings();
    saveLogFileSettings();
    saveUserShortcuts();
}

void loadPathSettings()
{
    const QString documents = MdGetSpecialFolders::getDocumentsFolder(QString());
    projectPath = getSettingValue(settings, QStringLiteral("ProjectPath"), documents);
    scriptPath = getSettingValue(settings, QStringLiteral("ScriptPath"), documents);
    MdLogFile::logBaseFilePath = getSettingValue(settings, QStringLiteral("LogBaseFilePath"), QString());
    fields::readBool(settings, QStringLiteral("SkipWelcomeScreen"), skipWelcomeScreen, false);
}

void savePathSettings()
{
    saveSettingValue(settings, QStringLiteral("ProjectPath"), projectPath);
    saveSettingValue(settings, QStringLiteral("ScriptPath"), scriptPath);
    saveSettingValue(settings, QStringLiteral("LogBaseFilePath"), MdLogFile::logBaseFilePath);
    saveBoolSetting(settings, QStringLiteral("SkipWelcomeScreen"), skipWelcomeScreen);
}

void loadUserShortcuts()
{
    // Parses straight into the shared table, not into a dialog's working copy.
    modShortcutManagement::shortcutsFromString(
        getSettingValue(edit, QStringLiteral("Usershortcuts"), defaultShortcuts),
        modShortcutManagement::controlCharShortcutTable());
}

void saveUserShortcuts()
{
    saveSettingValue(edit, QStringLiteral("Usershortcuts"),
        modShortcutManagement::shortcutsToString(modShortcutManagement::controlCharShortcutTable()));
}

void loadExpertSettings()
{
    fields::readBool(expert, QStringLiteral("ExpertNoDataForwarding"), expertNoDataForwarding, false);
    fields::readBool(expert, QStringLiteral("ExpertExternalProcessMode"), expertExternalProcessMode, false);
    fields::readBool(expert, QStringLiteral("ExpertDisableComHotplug"), expertDisableComHotplug, false);
}

void saveExpertSettings()
{
    saveBoolSetting(expert, QStringLiteral("ExpertNoDataForwarding"), expertNoDataForwarding);
    saveBoolSetting(expert, QStringLiteral("ExpertExternalProcessMode"), expertExternalProcessMode);
    saveBoolSetting(expert, QStringLiteral("ExpertDisableComHotplug"), expertDisableComHotplug);
}

double leadingNumber(const QString &text)
{
    // From "12.5 ms" the pattern captures "12.5", from "1e3" just "1", as exponents are not part
    // of it. A lone "." does not match and gives 0.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+))"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? settingNumber(match.captured(1)).value_or(0.0) : 0.0;
}

QString numberWithSignBlank(double value)
{
    // The sign is taken off first so that the test for "0." also works for negative values: -0.25
    // becomes "0.25", then ".25", and returns as "-.25". Zero has no point and stays " 0".
    QString digits = QString::number(std::fabs(value), 'g', 15);
    if (digits.startsWith(QLatin1String("0.")))
        digits.remove(0, 1);
    return (value < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + digits;
}

} // namespace ProgramSettings
