#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The user settings: display, time-stamp, logging, keyboard-shortcut, path and expert choices
// that last from one run to the next, in sections of the settings store. Read once when the
// main window loads; saved by the OK of the dialog that changes them, and (paths and text
// setup) when the main window closes. Each section routine handles its keys in a fixed order;
// a key that cannot be read or written is skipped and the rest goes on, without a message. A
// value that does not convert leaves its field as it was; one out of range is corrected.
// The fields themselves are the module state of ProgramSettings, MdLogFile and
// modShortcutManagement. GUI thread only.
namespace ProgramSettings {

extern QString scriptPath; // read and written back, not otherwise used

// All sections: unless fromOptionsText, the path settings (from the store); then colours,
// text setup, communication settings, stamps, log files, shortcuts and expert options, from
// the store or (fromOptionsText) from settingsXmlText.
void loadUserSettings(bool fromOptionsText);
// With buildOptionsText, first rebuilds settingsXmlText from every section but the paths (the
// expert options only reach this text). Then writes paths, colours, text setup,
// communication settings, stamps, log files and shortcuts to the store.
void saveUserSettings(bool buildOptionsText);

// Section "Settings": ProjectPath, ScriptPath, LogBaseFilePath, SkipWelcomeScreen.
void loadPathSettings();
void savePathSettings();
// Section "TextSetup": list representation, text styles, font size, window format, selected
// window, enabled windows, control-character display.
void loadTextSetup();
void saveTextSetup();
// Section "Colors": background and the three text colours, 0 to 0xFFFFFF, red in the low byte.
void loadColors();
void saveColors();
// Section "Stamp": the time-stamp options; the two intervals are stored in 10 ms units.
void loadStampSettings();
void saveStampSettings();
// Section "LogFile": what is logged and how, and the HTML templates as hexadecimal byte text.
void loadLogFileSettings();
void saveLogFileSettings();
// Section "Edit": the control-character shortcut table.
void loadUserShortcuts();
void saveUserShortcuts();
// Section "Expert": the three expert switches.
void loadExpertSettings();
void saveExpertSettings();

// The first 4096 characters as their code-page bytes (63 for a character the code page
// lacks), two upper-case hexadecimal digits each, separated by blanks: "3C 68 74" for "<ht".
QString textToHexSetting(const QString &text);
// The text of hexadecimal byte text (at most 4096 bytes; anything that is no byte dropped).
QString hexSettingToText(const QString &hexText);

// The value of the number a text begins with (blanks, a sign, digits, a "." and digits), 0 for
// a text that begins with none: how stored counts and hundredths are read.
double leadingNumber(const QString &text);
// A number in the stored form with a blank before a non-negative value, "." as decimal point
// and no zero before it: " 500", " .5", "-3".
QString numberWithSignBlank(double value);

} // namespace ProgramSettings
