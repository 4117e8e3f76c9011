#include "project/settings/ProgramSettings.h"

#include "project/settings/SettingsStore.h"

#include <QLocale>
#include <cmath>

namespace ProgramSettings {

bool settingsXmlMode = false;
QString settingsXmlText;

CommSettingsRecord commSettings;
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
std::array<QString, 3> ftdiTapDescriptions
    = { QStringLiteral("Dual RS232 A"), QStringLiteral("Dual RS232 B"), QStringLiteral("FT245R USB FIFO") };

bool expertExternalProcessMode = false;
bool expertNoDataForwarding = false;
bool expertDisableComHotplug = false;
bool skipWelcomeScreen = false;

QString projectPath;
QString projectName;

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

namespace {

const QString rootElement = QStringLiteral("Tessaline");
const QString optionsElement = QStringLiteral("Options");

// Element names cannot hold blanks; keys such as "CommDisplayModeEnabled 1" can.
QString elementNameOf(const QString &key)
{
    return QString(key).remove(QLatin1Char(' '));
}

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
    QString text = settingsXmlText;
    QString root = xmlTakeElement(text, rootElement, 1);
    QString options = xmlTakeElement(root, optionsElement, 1);
    QString content = xmlTakeElement(options, section, 1);
    return xmlTakeElement(content, elementNameOf(key), 1);
}

} // namespace

double roundHalfEven(double value)
{
    if (std::fabs(value - std::trunc(value)) == 0.5)
        return 2.0 * std::round(value / 2.0);
    return std::round(value);
}

std::optional<double> settingNumber(const QString &text)
{
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double number = locale.toDouble(text.trimmed(), &ok);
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
        value = *number != 0.0;
    }
}

QList<QPair<QString, QString>> listSettingSection(const QString &section)
{
    return SettingsStore::user().entries(section);
}

} // namespace ProgramSettings
