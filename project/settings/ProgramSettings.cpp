/*
 * Keeps the user settings in memory and moves single settings, as text, to and from storage. One
 * ModuleState object holds the values, and the public names are references to its fields, so other
 * code reads and writes them directly. The boolean helpers go through saveSettingValue and
 * getSettingValue, which pick the settings store or, while settingsXmlMode is set, the nested
 * elements in settingsXmlText; a caller therefore sets the mode before it saves or reads. Neither
 * saving nor reading a setting updates the field that holds it in memory.
 */
#include "project/settings/ProgramSettings.h"

#include "project/settings/SettingsStore.h"

#include <QLocale>
#include <cmath>

namespace ProgramSettings {

namespace {

// Every value of the module, with its default; restoreDefaults() puts them all back.
struct ModuleState
{
    bool settingsXmlMode = false;
    QString settingsXmlText {};
    CommSettingsRecord commSettings {};
    int32_t commDisplayMode = 0;
    int32_t sequenceDisplayMode = 0;
    int32_t commTabIndex = 0;
    bool scriptSafeSubset = true;
    int32_t maximumSequenceLen = 1024;
    int32_t maximumSequenceListSize = 1024;
    int16_t timingTxFifoSize = 16;
    int16_t timingBreakBitLength = 15;
    int16_t editCharacterColorMode = 0;
    int16_t tapKestroTimeMode = 1;
    int16_t rtfAnsiCodepage = 1252;
    bool frameBasedMatching = false;
    bool noParallelMatching = false;
    bool showFrameErrors = false;
    bool useWaitForObjects = false;
    int16_t comWaitTimeout = 20;
    std::array<QString, 3> ftdiTapDescriptions = { QStringLiteral("Dual RS232 A"),
        QStringLiteral("Dual RS232 B"), QStringLiteral("FT245R USB FIFO") };
    bool expertExternalProcessMode = false;
    bool expertNoDataForwarding = false;
    bool expertDisableComHotplug = false;
    bool skipWelcomeScreen = false;
    QString projectPath {};
    QString projectName {};
    std::array<bool, 4> commWindowModeEnabled = { true, true, true, false };
    int16_t commWindowPlainText = 0;
    int32_t commWindowBackColor = 0xFFFFFF;
    int16_t dispFontSize = 10;
    std::array<int32_t, 3> commTextColor = { 426244, 10944549, 208 };
    std::array<bool, 3> commTextBold = {};
    std::array<bool, 3> commTextItalics = {};
    std::array<bool, 3> commTextUnderline = {};
    bool controlCharNameInASCII = true;
    bool controlCharSuppress = false;
    bool stampDate = true;
    bool stampTime = true;
    bool stampNewLine = true;
    bool stampMilliSeconds = true;
    bool stampMilliSecondsV18 = false;
    bool additionalStampIntervals = false;
    int32_t additionalStampIntervalMs = 5000;
    bool additionalStampPause = false;
    int32_t additionalStampPauseMs = 500;
};

// The storage behind the references below. Its constructor may run after static initialisers in
// other source files, so those must not use the settings.
ModuleState g_state;

} // namespace

// Each reference is bound once, for the whole run. A new setting needs a field with its default in
// ModuleState, a reference here and an extern declaration in the header; restoreDefaults() then
// covers it without a change.
bool &settingsXmlMode = g_state.settingsXmlMode;
QString &settingsXmlText = g_state.settingsXmlText;
CommSettingsRecord &commSettings = g_state.commSettings;
int32_t &commDisplayMode = g_state.commDisplayMode;
int32_t &sequenceDisplayMode = g_state.sequenceDisplayMode;
int32_t &commTabIndex = g_state.commTabIndex;
bool &scriptSafeSubset = g_state.scriptSafeSubset;
int32_t &maximumSequenceLen = g_state.maximumSequenceLen;
int32_t &maximumSequenceListSize = g_state.maximumSequenceListSize;
int16_t &timingTxFifoSize = g_state.timingTxFifoSize;
int16_t &timingBreakBitLength = g_state.timingBreakBitLength;
int16_t &editCharacterColorMode = g_state.editCharacterColorMode;
int16_t &tapKestroTimeMode = g_state.tapKestroTimeMode;
int16_t &rtfAnsiCodepage = g_state.rtfAnsiCodepage;
bool &frameBasedMatching = g_state.frameBasedMatching;
bool &noParallelMatching = g_state.noParallelMatching;
bool &showFrameErrors = g_state.showFrameErrors;
bool &useWaitForObjects = g_state.useWaitForObjects;
int16_t &comWaitTimeout = g_state.comWaitTimeout;
std::array<QString, 3> &ftdiTapDescriptions = g_state.ftdiTapDescriptions;
bool &expertExternalProcessMode = g_state.expertExternalProcessMode;
bool &expertNoDataForwarding = g_state.expertNoDataForwarding;
bool &expertDisableComHotplug = g_state.expertDisableComHotplug;
bool &skipWelcomeScreen = g_state.skipWelcomeScreen;
QString &projectPath = g_state.projectPath;
QString &projectName = g_state.projectName;
std::array<bool, 4> &commWindowModeEnabled = g_state.commWindowModeEnabled;
int16_t &commWindowPlainText = g_state.commWindowPlainText;
int32_t &commWindowBackColor = g_state.commWindowBackColor;
int16_t &dispFontSize = g_state.dispFontSize;
std::array<int32_t, 3> &commTextColor = g_state.commTextColor;
std::array<bool, 3> &commTextBold = g_state.commTextBold;
std::array<bool, 3> &commTextItalics = g_state.commTextItalics;
std::array<bool, 3> &commTextUnderline = g_state.commTextUnderline;
bool &controlCharNameInASCII = g_state.controlCharNameInASCII;
bool &controlCharSuppress = g_state.controlCharSuppress;
bool &stampDate = g_state.stampDate;
bool &stampTime = g_state.stampTime;
bool &stampNewLine = g_state.stampNewLine;
bool &stampMilliSeconds = g_state.stampMilliSeconds;
bool &stampMilliSecondsV18 = g_state.stampMilliSecondsV18;
bool &additionalStampIntervals = g_state.additionalStampIntervals;
int32_t &additionalStampIntervalMs = g_state.additionalStampIntervalMs;
bool &additionalStampPause = g_state.additionalStampPause;
int32_t &additionalStampPauseMs = g_state.additionalStampPauseMs;

void restoreDefaults()
{
    // Assigns over the existing object, so the references stay valid. This also switches
    // settingsXmlMode off and empties settingsXmlText, the project path and the project name.
    g_state = ModuleState();
}

namespace {

const QString rootElement = QStringLiteral("Tessaline");
const QString optionsElement = QStringLiteral("Options");

// Element names cannot hold blanks; keys such as "CommDisplayModeEnabled 1" can.
QString elementNameOf(const QString &key)
{
    // The key above becomes "CommDisplayModeEnabled1". Keys that differ only in blanks share one
    // element. Section names do not pass through here, so they must already be usable as element
    // names.
    return QString(key).remove(QLatin1Char(' '));
}

// Works from the outside in and back out: each take cuts an element from its parent's text and
// returns the content, each put appends the element again with the changed content. A level that
// does not exist yet comes back empty and is created by its put. Reading a level without removing
// it would make the put join the old content to the new and write it twice.
void saveToOptionsText(const QString &section, const QString &key, const QString &value)
{
    QString root = xmlTakeElement(settingsXmlText, rootElement, 1);
    QString options = xmlTakeElement(root, optionsElement, 1);
    QString content = xmlTakeElement(options, section, 1);
    xmlPutElement(content, elementNameOf(key), value);
    xmlPutElement(options, section, content);
    xmlPutElement(root, optionsElement, options);
    xmlPutElement(settingsXmlText, rootElement, root);
}

QString readFromOptionsText(const QString &section, const QString &key)
{
    // Works on a copy, because xmlTakeElement removes what it finds and a read must leave
    // settingsXmlText as it is. A missing level gives an empty text, in which the next take finds
    // nothing.
    QString text = settingsXmlText;
    QString root = xmlTakeElement(text, rootElement, 1);
    QString options = xmlTakeElement(root, optionsElement, 1);
    QString content = xmlTakeElement(options, section, 1);
    return xmlTakeElement(content, elementNameOf(key), 1);
}

} // namespace

double roundHalfEven(double value)
{
    // std::round moves halves away from zero, so a tie is halved first; it then ends in .25 or .75
    // and is no tie itself. 4.5 becomes 2.25, rounds to 2 and gives 4; -3.5 becomes -1.75, rounds
    // to -2 and gives -4.
    if (std::fabs(value - std::trunc(value)) == 0.5)
        return 2.0 * std::round(value / 2.0);
    return std::round(value);
}

std::optional<double> settingNumber(const QString &text)
{
    // The C locale keeps the result independent of the user's language. Group separators must be
    // refused explicitly, or "1,000" would be read as a thousand.
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double number = locale.toDouble(text.trimmed(), &ok);
    // The conversion also accepts "inf" and "nan"; dropping them here spares callers a test before
    // they round or compare.
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

bool saveSettingValue(const QString &section, const QString &key, const QString &value)
{
    if (settingsXmlMode) {
        saveToOptionsText(section, key, value);
        return true;
    }
    return SettingsStore::user().setValue(section, key, value);
}

QString getSettingValue(const QString &section, const QString &key, const QString &defaultValue)
{
    if (settingsXmlMode) {
        const QString value = readFromOptionsText(section, key);
        return value.isEmpty() ? defaultValue : value;
    }
    return SettingsStore::user().value(section, key).value_or(defaultValue);
}

bool saveBoolSetting(const QString &section, const QString &key, bool value)
{
    return saveSettingValue(section, key, value ? QStringLiteral("true") : QStringLiteral("false"));
}

bool getBoolSetting(const QString &section, const QString &key, bool defaultValue)
{
    // The default enters twice: as text for a missing key, and as the starting value, which
    // parseBoolText leaves alone when the stored word is unreadable.
    bool value = defaultValue;
    parseBoolText(
        getSettingValue(section, key, defaultValue ? QStringLiteral("True") : QStringLiteral("False")),
        value);
    return value;
}

void parseBoolText(const QString &text, bool &value)
{
    const QString word = text.trimmed().toLower();
    if (word == QLatin1String("true") || word == QLatin1String("wahr") || word == QLatin1String("vrai")) {
        value = true;
    } else if (word == QLatin1String("false") || word == QLatin1String("falsch")
        || word == QLatin1String("faux")) {
        value = false;
    } else if (const std::optional<double> number = settingNumber(word)) {
        // "-1" and "0.5" give true, "0.0" gives false.
        value = *number != 0.0;
    }
}

QList<QPair<QString, QString>> listSettingSection(const QString &section)
{
    return SettingsStore::user().entries(section);
}

} // namespace ProgramSettings
