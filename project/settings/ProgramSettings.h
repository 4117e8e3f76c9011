#pragma once

#include "project/settings/CommSettingsRecord.h"

#include <QList>
#include <QPair>
#include <QString>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>

// The per-user settings: the primitives every settings routine reads and writes through, and
// the module state that the rest of the program reads directly. GUI thread only.
namespace ProgramSettings {

// The nearest whole number, halves to the even one (2.5 gives 2, 3.5 gives 4).
double roundHalfEven(double value);

// --- Primitives -----------------------------------------------------------------------------

// Writes one value: into the settings store, or into settingsXmlText while settingsXmlMode is
// set. False when the store could not save it (the old value then stays); the options text
// never fails.
bool saveSettingValue(const QString &section, const QString &key, const QString &value);

// The stored value, or defaultValue when there is none (in options-text mode also when the
// element is empty).
QString getSettingValue(const QString &section, const QString &key, const QString &defaultValue);

// Writes "true" or "false".
bool saveBoolSetting(const QString &section, const QString &key, bool value);

// The stored boolean; defaultValue for a missing key or a word that reads as no boolean.
bool getBoolSetting(const QString &section, const QString &key, bool defaultValue);

// Sets value when text reads as a boolean: "true"/"false" in any case, a number (0 false,
// anything else true), or the words "wahr"/"vrai" and "falsch"/"faux"; leaves it otherwise.
void parseBoolText(const QString &text, bool &value);

// Every key and value of a store section in the store's order (never the options text).
QList<QPair<QString, QString>> listSettingSection(const QString &section);

// A stored number as every loader reads it: blanks around it ignored, "." as decimal point,
// an exponent allowed; nothing for any other text.
std::optional<double> settingNumber(const QString &text);

// A stored number converted to a whole-number field: a fraction rounds to the nearest whole
// number, halves to the even one; nothing when the text is no number or the result does not
// fit the field's type.
template <typename T> std::optional<T> settingInteger(const QString &text)
{
    static_assert(sizeof(T) <= sizeof(int32_t), "a double holds every value of the field exactly");
    const std::optional<double> number = settingNumber(text);
    if (!number)
        return std::nullopt;
    const double rounded = roundHalfEven(*number);
    if (!(rounded >= double(std::numeric_limits<T>::min())
            && rounded <= double(std::numeric_limits<T>::max())))
        return std::nullopt;
    return T(rounded);
}

// --- Options text: the settings as nested elements, for the configuration summary -----------

// Appends "<name>" old content + value "</name>" CR LF to text, after taking out the first
// element called name.
void xmlPutElement(QString &text, const QString &name, const QString &value);

// The content of the first element called name at or after position start (1-based), which
// is removed from text with its trailing CR LF; empty when there is none. An empty name takes
// the first element.
QString xmlTakeElement(QString &text, const QString &name, qsizetype start);

// The position just after the next opening tag at or after start, with its name; 0 and an
// empty name when there is none.
qsizetype xmlFindOpenTag(const QString &text, QString &name, qsizetype start);

// The position of the "<" of the closing tag of the element name whose content begins at
// start, or 0; nesting deeper than 20 levels is not followed.
qsizetype xmlFindCloseTag(const QString &text, qsizetype start, const QString &name, int depth);

// --- Tuning values (section "Tweaks") -------------------------------------------------------

// Reads the section once at start-up into the tuning values below, each held in its range; a
// missing or unreadable value keeps its default. Never writes the section.
void loadTweaks();

// --- Module state ---------------------------------------------------------------------------

// Puts every value below back to its default, as at program start (tests start each case so).
void restoreDefaults();

extern bool &settingsXmlMode; // writes and reads go to settingsXmlText instead of the store
extern QString &settingsXmlText;

extern CommSettingsRecord &commSettings;
extern int32_t &commDisplayMode; // ContentFilter: 0 all, 1 channel 1, 2 channel 2, 3 comments
extern int32_t &sequenceDisplayMode; // SequenceRepresentation of the sequence lists
extern int32_t &commTabIndex; // SequenceRepresentation of the selected communication window

extern bool &scriptSafeSubset;
extern int32_t &maximumSequenceLen; // 1024..4096
extern int32_t &maximumSequenceListSize; // 1024..2048
extern int16_t &timingTxFifoSize; // 0..256 characters
extern int16_t &timingBreakBitLength; // 1..256 bit times
extern int16_t &editCharacterColorMode; // 0..1
extern int16_t &tapKestroTimeMode; // 0..2
extern int16_t &rtfAnsiCodepage; // 437..1361
extern bool &frameBasedMatching;
extern bool &noParallelMatching;
extern bool &showFrameErrors;
extern bool &useWaitForObjects;
extern int16_t &comWaitTimeout; // 1..1000 ms
extern std::array<QString, 3> &ftdiTapDescriptions; // tap A, tap B, Kestro accessory

extern bool &expertExternalProcessMode;
extern bool &expertNoDataForwarding;
extern bool &expertDisableComHotplug;
extern bool &skipWelcomeScreen;

extern QString &projectPath; // folder of the project file, with its closing separator
extern QString &projectName; // file name without folder and extension; empty for a new project

extern std::array<bool, 4> &commWindowModeEnabled; // by SequenceRepresentation
extern int16_t &commWindowPlainText; // 1 plain text, 0 formatted
extern int32_t &commWindowBackColor; // 0..0xFFFFFF, red in the low byte
extern int16_t &dispFontSize; // points
extern std::array<int32_t, 3> &commTextColor; // by colour index: comments, channel 1, channel 2
extern std::array<bool, 3> &commTextBold;
extern std::array<bool, 3> &commTextItalics;
extern std::array<bool, 3> &commTextUnderline;
extern bool &controlCharNameInASCII;
extern bool &controlCharSuppress;

extern bool &stampDate;
extern bool &stampTime;
extern bool &stampNewLine;
extern bool &stampMilliSeconds;
extern bool &stampMilliSecondsV18; // hundredths instead of milliseconds
extern bool &additionalStampIntervals;
extern int32_t &additionalStampIntervalMs;
extern bool &additionalStampPause;
extern int32_t &additionalStampPauseMs;

} // namespace ProgramSettings
