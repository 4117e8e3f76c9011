/*
 * Checks how user settings kept in globals of ProgramSettings, MdLogFile and the sequence and
 * shortcut modules are loaded, saved, corrected and turned into text. The flag passed to
 * loadUserSettings and saveUserSettings picks the place: false means the user store, which store()
 * and stored() reach directly, and true means the text in settingsXmlText. Because the settings
 * are globals, the round-trip tests save, then overwrite the globals, then load, so that a load
 * that does nothing cannot pass. The fixture's scoped member brackets each test, which keeps one
 * test's globals and stored values out of the next.
 */
#include "display/MdLogFileSettings.h"
#include "project/UserSettings.h"
#include "project/settings/ProgramSettings.h"
#include "project/settings/SettingsStore.h"
#include "sequence/modSequenceManagement.h"
#include "sequence/modShortcutManagement.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/scoped_user_settings.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace PS = ProgramSettings;

namespace {

// Every case starts and ends with the settings of a program start.
class UserSettings : public testing::Test
{
    // GoogleTest builds a new fixture object for each test, so this member is constructed before
    // the test body runs and destroyed after it. The tests use it only through that lifetime.
    tess::test::ScopedUserSettings settings;
};

// Writes raw text into the user store, past the save code, so a test can plant values that a save
// would not produce. ASSERT_TRUE needs a function returning void, and a failure leaves only this
// helper: the calling test carries on.
void store(const char *section, const char *key, const QString &value)
{
    ASSERT_TRUE(SettingsStore::user().setValue(QLatin1String(section), QLatin1String(key), value));
}

// Returns the raw stored text without any parsing or correction. An empty optional means that the
// key is absent, which is different from a key holding an empty text; comparing an absent key with
// a QString gives false, so such an expectation fails instead of passing by accident.
std::optional<QString> stored(const char *section, const char *key)
{
    return SettingsStore::user().value(QLatin1String(section), QLatin1String(key));
}

// Every user setting away from its default, as a user would leave them.
void setEverySetting()
{
    // The values here must differ from those in forgetEverySetting and from the defaults, or the
    // round trip could not tell a loaded field from an untouched one. A new setting needs a line
    // in both helpers and an expectation in the tests below.
    PS::projectPath = QStringLiteral("/home/ann/Projects/");
    PS::scriptPath = QStringLiteral("/home/ann/Scripts/");
    MdLogFile::logBaseFilePath = QStringLiteral("/home/ann/logs/run");
    PS::skipWelcomeScreen = true;
    PS::sequenceDisplayMode = 2;
    PS::commTextBold = { true, false, true };
    PS::commTextItalics = { false, true, false };
    PS::commTextUnderline = { true, true, false };
    PS::dispFontSize = 14;
    PS::commWindowPlainText = 1;
    PS::commTabIndex = 3;
    // Each element is the opposite of its default { true, true, true, false }, except element 1,
    // which stays true. Keeping at least one of the elements on also avoids the correction that
    // noWindowModeLeftEnablesAscii checks.
    PS::commWindowModeEnabled = { false, true, false, true };
    PS::controlCharNameInASCII = false;
    PS::controlCharSuppress = true;
    PS::commWindowBackColor = 0x102030;
    PS::commTextColor = { 1, 2, 3 };
    PS::stampDate = false;
    PS::stampTime = false;
    PS::stampNewLine = false;
    PS::stampMilliSeconds = false;
    PS::stampMilliSecondsV18 = true;
    PS::additionalStampIntervals = true;
    // The stored form counts in units of 10 ms and drops the rest, so the interval must be a
    // multiple of 10 to survive a round trip: 12340 comes back unchanged, 12349 would come back as
    // 12340. The pause keeps one decimal, so 25 ms is stored as 2.5 and is exact.
    PS::additionalStampIntervalMs = 12340;
    PS::additionalStampPause = true;
    PS::additionalStampPauseMs = 25;
    MdLogFile::logAscii = false;
    MdLogFile::logDecimal = true;
    MdLogFile::logHex = true;
    MdLogFile::logBinary = true;
    MdLogFile::logFormat = 2;
    MdLogFile::commWindowDisabled = true;
    MdLogFile::logNoHeaders = true;
    MdLogFile::logAppendMode = false;
    // Mixes characters outside ASCII with a line end, so the round trip covers the code page
    // conversion as well as control characters. Both accented letter and euro sign exist in the
    // code page; a character that does not would come back as a question mark.
    MdLogFile::htmlHeaderTemplate = QStringLiteral("<html>café €\r\n");
    MdLogFile::htmlFooterTemplate = QStringLiteral("</html>");
    MdLogFile::htmlDataElementTemplate = QStringLiteral("<b>%DATA%</b>");
    // Two records of four fields, each field followed by a comma. The second record's last field
    // is empty, which is why the text ends in two commas; that empty field must survive parsing
    // and writing.
    modShortcutManagement::shortcutsFromString(
        QStringLiteral("1,2,65,a,200,6,66,,"), modShortcutManagement::controlCharShortcutTable());
}

// What a fresh program start holds before it loads the settings.
void forgetEverySetting()
{
    // Paths and templates are emptied here rather than given their defaults, because a program
    // start has not worked them out yet: filling them is the job of loadUserSettings.
    PS::projectPath.clear();
    PS::scriptPath.clear();
    MdLogFile::logBaseFilePath.clear();
    PS::skipWelcomeScreen = false;
    PS::sequenceDisplayMode = 0;
    PS::commTextBold = {};
    PS::commTextItalics = {};
    PS::commTextUnderline = {};
    PS::dispFontSize = 10;
    PS::commWindowPlainText = 0;
    PS::commTabIndex = 0;
    PS::commWindowModeEnabled = { true, true, true, false };
    PS::controlCharNameInASCII = true;
    PS::controlCharSuppress = false;
    PS::commWindowBackColor = 0xFFFFFF;
    PS::commTextColor = { 426244, 10944549, 208 };
    PS::stampDate = PS::stampTime = PS::stampNewLine = PS::stampMilliSeconds = true;
    PS::stampMilliSecondsV18 = PS::additionalStampIntervals = PS::additionalStampPause = false;
    PS::additionalStampIntervalMs = 5000;
    PS::additionalStampPauseMs = 500;
    MdLogFile::logAscii = true;
    MdLogFile::logDecimal = MdLogFile::logHex = MdLogFile::logBinary = false;
    MdLogFile::logFormat = 0;
    MdLogFile::commWindowDisabled = MdLogFile::logNoHeaders = false;
    MdLogFile::logAppendMode = true;
    MdLogFile::htmlHeaderTemplate.clear();
    MdLogFile::htmlFooterTemplate.clear();
    MdLogFile::htmlDataElementTemplate.clear();
    modShortcutManagement::shortcutsFromString(QString(), modShortcutManagement::controlCharShortcutTable());
}

} // namespace

TEST_F(UserSettings, aFirstRunGivesEveryDefaultAndWritesNothing)
{
    // Without this the globals might already hold the defaults, and the test would pass even if
    // the load left every field alone.
    setEverySetting();
    PS::loadUserSettings(false);

    // Loading must not create the settings file as a side effect. The check only means something
    // because nothing has been saved earlier in this test.
    EXPECT_FALSE(QFile::exists(SettingsStore::userFilePath()));
    const QString documents = QDir::homePath();
    // The exact folder depends on the machine, so only the start and the closing slash are
    // checked.
    EXPECT_TRUE(PS::projectPath.endsWith(QLatin1Char('/')));
    EXPECT_TRUE(PS::projectPath.startsWith(documents)) << PS::projectPath.toStdString();
    // With nothing stored, the script path takes the same folder as the project path.
    EXPECT_EQ(PS::scriptPath, PS::projectPath);
    EXPECT_EQ(MdLogFile::logBaseFilePath, QString());
    EXPECT_FALSE(PS::skipWelcomeScreen);
    EXPECT_EQ(PS::sequenceDisplayMode, 0);
    // Neither helper sets this field, so loadUserSettings has to keep it in step with
    // sequenceDisplayMode. The round trip below expects 2 in both.
    EXPECT_EQ(modSequenceManagement::sequenceEditMode, 0);
    EXPECT_EQ(PS::commTextBold, (std::array<bool, 3> {}));
    EXPECT_EQ(PS::commTextUnderline, (std::array<bool, 3> {}));
    EXPECT_EQ(PS::dispFontSize, 10);
    EXPECT_EQ(PS::commWindowPlainText, 0);
    EXPECT_EQ(PS::commTabIndex, 0);
    EXPECT_EQ(PS::commWindowModeEnabled, (std::array<bool, 4> { true, true, true, false }));
    EXPECT_TRUE(PS::controlCharNameInASCII);
    EXPECT_FALSE(PS::controlCharSuppress);
    EXPECT_EQ(PS::commWindowBackColor, 16777215);
    EXPECT_EQ(PS::commTextColor, (std::array<int32_t, 3> { 426244, 10944549, 208 }));
    EXPECT_TRUE(PS::stampDate && PS::stampTime && PS::stampNewLine && PS::stampMilliSeconds);
    EXPECT_FALSE(PS::stampMilliSecondsV18 || PS::additionalStampIntervals || PS::additionalStampPause);
    EXPECT_EQ(PS::additionalStampIntervalMs, 5000);
    EXPECT_EQ(PS::additionalStampPauseMs, 500);
    EXPECT_TRUE(MdLogFile::logAscii);
    EXPECT_FALSE(MdLogFile::logDecimal || MdLogFile::logHex || MdLogFile::logBinary);
    EXPECT_EQ(MdLogFile::logFormat, 0);
    EXPECT_TRUE(MdLogFile::logAppendMode);
    EXPECT_FALSE(MdLogFile::commWindowDisabled || MdLogFile::logNoHeaders);
    // Only the beginning is compared, as the default header is a long text; the data element
    // template below is short enough to be compared in full.
    EXPECT_TRUE(MdLogFile::htmlHeaderTemplate.startsWith(QStringLiteral("<!DOCTYPE HTML PUBLIC ")));
    EXPECT_EQ(MdLogFile::htmlDataElementTemplate,
        QStringLiteral("<span style=\"color:#%TEXTCOLOR%\">%DATA%</span>"));
    // The default table also reads as two records of four fields: 10,3,13,n and 13,2,13,r.
    EXPECT_EQ(modShortcutManagement::shortcutsToString(modShortcutManagement::controlCharShortcutTable()),
        QStringLiteral("10,3,13,n,13,2,13,r,"));
    EXPECT_FALSE(PS::expertNoDataForwarding || PS::expertExternalProcessMode || PS::expertDisableComHotplug);
}

TEST_F(UserSettings, everySettingSurvivesSaveAndLoad)
{
    setEverySetting();
    PS::saveUserSettings(false);
    // The text is taken after the save and before the table is cleared, so it describes what was
    // saved. It is compared with the table's text after the load.
    const QString shortcuts
        = modShortcutManagement::shortcutsToString(modShortcutManagement::controlCharShortcutTable());
    // This step gives the test its force: with the fields put back to other values, the set values
    // can return only by way of the store.
    forgetEverySetting();
    PS::loadUserSettings(false);

    EXPECT_EQ(PS::projectPath, QStringLiteral("/home/ann/Projects/"));
    EXPECT_EQ(PS::scriptPath, QStringLiteral("/home/ann/Scripts/"));
    EXPECT_EQ(MdLogFile::logBaseFilePath, QStringLiteral("/home/ann/logs/run"));
    EXPECT_TRUE(PS::skipWelcomeScreen);
    EXPECT_EQ(PS::sequenceDisplayMode, 2);
    EXPECT_EQ(modSequenceManagement::sequenceEditMode, 2);
    EXPECT_EQ(PS::commTextBold, (std::array<bool, 3> { true, false, true }));
    EXPECT_EQ(PS::commTextItalics, (std::array<bool, 3> { false, true, false }));
    EXPECT_EQ(PS::commTextUnderline, (std::array<bool, 3> { true, true, false }));
    EXPECT_EQ(PS::dispFontSize, 14);
    EXPECT_EQ(PS::commWindowPlainText, 1);
    EXPECT_EQ(PS::commTabIndex, 3);
    EXPECT_EQ(PS::commWindowModeEnabled, (std::array<bool, 4> { false, true, false, true }));
    EXPECT_FALSE(PS::controlCharNameInASCII);
    EXPECT_TRUE(PS::controlCharSuppress);
    EXPECT_EQ(PS::commWindowBackColor, 0x102030);
    EXPECT_EQ(PS::commTextColor, (std::array<int32_t, 3> { 1, 2, 3 }));
    // EXPECT_FALSE over an OR fails if one flag stayed on, and EXPECT_TRUE over an AND fails if
    // one stayed off. The failure message does not tell which flag it was.
    EXPECT_FALSE(PS::stampDate || PS::stampTime || PS::stampNewLine || PS::stampMilliSeconds);
    EXPECT_TRUE(PS::stampMilliSecondsV18 && PS::additionalStampIntervals && PS::additionalStampPause);
    EXPECT_EQ(PS::additionalStampIntervalMs, 12340);
    EXPECT_EQ(PS::additionalStampPauseMs, 25);
    EXPECT_FALSE(MdLogFile::logAscii);
    EXPECT_TRUE(MdLogFile::logDecimal && MdLogFile::logHex && MdLogFile::logBinary);
    EXPECT_EQ(MdLogFile::logFormat, 2);
    EXPECT_TRUE(MdLogFile::commWindowDisabled && MdLogFile::logNoHeaders);
    EXPECT_FALSE(MdLogFile::logAppendMode);
    EXPECT_EQ(MdLogFile::htmlHeaderTemplate, QStringLiteral("<html>café €\r\n"));
    EXPECT_EQ(MdLogFile::htmlFooterTemplate, QStringLiteral("</html>"));
    EXPECT_EQ(MdLogFile::htmlDataElementTemplate, QStringLiteral("<b>%DATA%</b>"));
    EXPECT_EQ(modShortcutManagement::shortcutsToString(modShortcutManagement::controlCharShortcutTable()),
        shortcuts);
}

TEST_F(UserSettings, storedFormsAreThoseOfTheSettingsFile)
{
    setEverySetting();
    PS::saveUserSettings(false);

    EXPECT_EQ(stored("Settings", "SkipWelcomeScreen"), QStringLiteral("true"));
    EXPECT_EQ(stored("TextSetup", "CommTextBold0"), QStringLiteral("true"));
    // These flags are stored as 1 or 0, unlike the bold flag above, which is stored as true. The
    // key has a space before its index, and that space is part of the key.
    EXPECT_EQ(stored("TextSetup", "CommDisplayModeEnabled 3"), QStringLiteral("1"));
    // Colours are stored in decimal: 0x102030 is 16 * 65536 + 32 * 256 + 48 = 1056816.
    EXPECT_EQ(stored("Colors", "DispBack"), QStringLiteral("1056816"));
    // The number is in units of 10 ms, so 12340 / 10 gives 1234 and the pause of 25 gives 2.5. The
    // leading space belongs to the stored form and the comparison is exact.
    EXPECT_EQ(stored("Stamp", "AdditionalStampIntervalsSeconds"), QStringLiteral(" 1234"));
    EXPECT_EQ(stored("Stamp", "AdditionalStampPauseSeconds"), QStringLiteral(" 2.5"));
    // Templates are stored as two-digit hex bytes parted by spaces, so markup and line ends never
    // appear raw in the file.
    EXPECT_EQ(stored("LogFile", "LogHTMLFooter"), QStringLiteral("3C 2F 68 74 6D 6C 3E"));
    // The euro sign is byte 0x80 of the code page.
    EXPECT_TRUE(stored("LogFile", "LogHTMLHeader")->contains(QStringLiteral("63 61 66 E9 20 80")));
    EXPECT_EQ(stored("Edit", "Usershortcuts"), QStringLiteral("1,2,65,a,200,6,66,,"));
}

TEST_F(UserSettings, valuesOutOfRangeAreCorrectedAndUnreadableOnesKeepTheField)
{
    // One stored text and the field value it must lead to after a load.
    struct Case
    {
        const char *section;
        const char *key;
        const char *value;
        // A function rather than a value, because the field has to be read after the load and not
        // when the table is built.
        std::function<int32_t()> field;
        int32_t expected;
    };
    // Stored intervals and pauses are multiplied by 10 to get milliseconds, then held in range. "
    // 7" is 70 ms and rises to 100, 1234.56 is 12345.6 and rounds to 12346, and 999999 is cut to
    // 99000. Not every field ends at its nearest limit: a list representation of 7 falls back to
    // 0. An unreadable font size keeps the 10 already there, while an unreadable interval gives
    // 100 instead of keeping 5000. Halves go to the even neighbour: 12.5 gives 12 and 1.5 gives 2.
    const Case cases[] = {
        { "TextSetup", "DispFontSize", "40", [] { return PS::dispFontSize; }, 32 },
        { "TextSetup", "DispFontSize", "3", [] { return PS::dispFontSize; }, 6 },
        { "TextSetup", "DispFontSize", "abc", [] { return PS::dispFontSize; }, 10 },
        { "TextSetup", "DispFontSize", "12.5", [] { return PS::dispFontSize; }, 12 },
        { "TextSetup", "DispCommWindowFormat", "2", [] { return PS::commWindowPlainText; }, 1 },
        { "TextSetup", "ActualCommDisplayMode", "9", [] { return PS::commTabIndex; }, 3 },
        { "TextSetup", "DispSequListRepresentation", "7", [] { return PS::sequenceDisplayMode; }, 0 },
        { "Colors", "Dir2TextColor", "-5", [] { return PS::commTextColor[2]; }, 0 },
        { "Colors", "DispBack", "99999999", [] { return PS::commWindowBackColor; }, 16777215 },
        { "Stamp", "AdditionalStampIntervalsSeconds", " 7", [] { return PS::additionalStampIntervalMs; },
            100 },
        { "Stamp", "AdditionalStampIntervalsSeconds", "1234.56", [] { return PS::additionalStampIntervalMs; },
            12346 },
        { "Stamp", "AdditionalStampIntervalsSeconds", "x", [] { return PS::additionalStampIntervalMs; },
            100 },
        { "Stamp", "AdditionalStampPauseSeconds", " .5", [] { return PS::additionalStampPauseMs; }, 5 },
        { "Stamp", "AdditionalStampPauseSeconds", "999999", [] { return PS::additionalStampPauseMs; },
            99000 },
        { "LogFile", "Format", "7", [] { return MdLogFile::logFormat; }, 2 },
        { "LogFile", "Format", "1.5", [] { return MdLogFile::logFormat; }, 2 },
        { "LogFile", "Format", "-1", [] { return MdLogFile::logFormat; }, 0 },
    };
    for (const Case &c : cases) {
        // Runs before each row, so the expected value never comes from the row before. It also
        // supplies the font size 10 that the unreadable row must keep.
        forgetEverySetting();
        store(c.section, c.key, QString::fromUtf8(c.value));
        PS::loadUserSettings(false);
        EXPECT_EQ(c.field(), c.expected) << c.key << "=" << c.value;
        // The loop shares one store and loadUserSettings reads more than the row's key, so the
        // planted text is overwritten before the next row.
        store(c.section, c.key, QString());
    }
}

TEST_F(UserSettings, stampIntervalsAreWrittenInTheirStoredForm)
{
    struct Case
    {
        int32_t intervalMs;
        int32_t pauseMs;
        const char *interval;
        const char *pause;
    };
    // Intervals are cut to whole units of 10 ms and are at least 1: 12349 becomes 1234 and 5 ms
    // becomes 1. Pauses keep one decimal without a leading zero and are at least .2: 5 ms is .5,
    // while 1 ms would be .1 and is written as .2.
    const Case cases[]
        = { { 5000, 500, " 500", " 50" }, { 5, 1, " 1", " .2" }, { 12349, 5, " 1234", " .5" } };
    for (const Case &c : cases) {
        PS::additionalStampIntervalMs = c.intervalMs;
        PS::additionalStampPauseMs = c.pauseMs;
        // Nothing is loaded afterwards, so the checks see the written text itself and the
        // corrections made on saving, not those made on loading.
        PS::saveStampSettings();
        EXPECT_EQ(stored("Stamp", "AdditionalStampIntervalsSeconds"), QLatin1String(c.interval));
        EXPECT_EQ(stored("Stamp", "AdditionalStampPauseSeconds"), QLatin1String(c.pause));
    }
}

TEST_F(UserSettings, noWindowModeLeftEnablesAscii)
{
    // Element 3 is not stored and is off by default, so turning off elements 0 to 2 leaves none
    // on. The load must then switch element 0 back on, so that there is always a mode to show.
    for (const char *key :
        { "CommDisplayModeEnabled 0", "CommDisplayModeEnabled 1", "CommDisplayModeEnabled 2" })
        store("TextSetup", key, QStringLiteral("0"));
    PS::loadTextSetup();
    EXPECT_EQ(PS::commWindowModeEnabled, (std::array<bool, 4> { true, false, false, false }));
}

TEST_F(UserSettings, htmlTemplatesKeepTheirFirst4096Characters)
{
    const QString longTemplate(5000, QLatin1Char('x'));
    // The template goes to hex and back, and of its 5000 characters the first 4096 remain. The cut
    // counts characters, not the hex digits that stand for them.
    EXPECT_EQ(PS::hexSettingToText(PS::textToHexSetting(longTemplate)), longTemplate.left(4096));
    EXPECT_EQ(PS::textToHexSetting(QStringLiteral("<ht")), QStringLiteral("3C 68 74"));
    // A character the code page lacks becomes "?"; text that is no byte is dropped.
    EXPECT_EQ(PS::textToHexSetting(QStringLiteral("\u4e2d")), QStringLiteral("3F"));
    EXPECT_EQ(PS::hexSettingToText(QStringLiteral("41 zz 42")), QStringLiteral("AB"));
}

TEST_F(UserSettings, expertSwitchesReachOnlyTheOptionsText)
{
    PS::expertNoDataForwarding = true;
    PS::expertExternalProcessMode = true;
    PS::expertDisableComHotplug = true;
    PS::saveUserSettings(true);

    // Saving with true writes the options text only, so the user store must not have gained the
    // key.
    EXPECT_FALSE(stored("Expert", "ExpertNoDataForwarding").has_value());
    EXPECT_TRUE(PS::settingsXmlText.contains(
        QStringLiteral("<ExpertDisableComHotplug>true</ExpertDisableComHotplug>")));
    // The text still holds true for these flags, yet this load turns them off: it does not take
    // them from the options text.
    PS::loadExpertSettings();
    EXPECT_FALSE(PS::expertNoDataForwarding || PS::expertExternalProcessMode || PS::expertDisableComHotplug);
}

TEST_F(UserSettings, optionsTextHoldsTheSectionsInOrderWithoutPaths)
{
    PS::saveUserSettings(true);

    const QString &text = PS::settingsXmlText;
    const QStringList sections { "<Colors>", "<TextSetup>", "<Communication>", "<Stamp>", "<LogFile>",
        "<Edit>", "<Expert>" };
    // Starting at -1 lets the first section stand at position 0. indexOf gives -1 for a missing
    // section, which is never greater than previous, so a missing section fails as well as a
    // misplaced one.
    qsizetype previous = -1;
    for (const QString &section : sections) {
        const qsizetype at = text.indexOf(section);
        EXPECT_GT(at, previous) << section.toStdString();
        previous = at;
    }
    EXPECT_FALSE(text.contains(QStringLiteral("<Settings>")));
    // The stored key has a space before its index, but an XML element name cannot contain one, so
    // the text uses the name without it.
    EXPECT_TRUE(text.contains(QStringLiteral("<CommDisplayModeEnabled0>1</CommDisplayModeEnabled0>")));
}

TEST_F(UserSettings, loadingFromTheOptionsTextLeavesThePathsAlone)
{
    PS::dispFontSize = 20;
    PS::saveUserSettings(true);
    // Changed after the save, so 20 can return only from the options text. The path is likewise
    // set after the save, and a load that touched paths would replace it.
    PS::dispFontSize = 10;
    PS::projectPath = QStringLiteral("/kept/");

    PS::loadUserSettings(true);

    EXPECT_EQ(PS::dispFontSize, 20);
    EXPECT_EQ(PS::projectPath, QStringLiteral("/kept/"));
    // The mode flag must be off again after the load, otherwise it would stay set for whatever
    // reads settings next.
    EXPECT_FALSE(PS::settingsXmlMode);
}
