/*
 * Holds the values of an options dialog between load, which copies the global settings into plain
 * controls, and ok, which copies them back and saves. In between, the checks that run when a field
 * is left correct the control in place, and those for the stamp times and window modes return
 * false when they had to. ok does not depend on the font size check, because it limits the size
 * once more. Seconds are written and read in the user's locale, so secondsText and localeNumber
 * have to stay a pair.
 */
#include "project/OptionsModel.h"

#include "comm/MdCommunication.h"
#include "platform/ColorPickerService.h"
#include "platform/HelpTopics.h"
#include "platform/MessageBoxService.h"
#include "project/UserSettings.h"
#include "project/settings/ProgramSettings.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace PS = ProgramSettings;

namespace {

// In the order of the Tab values, since helpTopic uses the tab number as index.
constexpr int32_t helpTopics[OptionsModel::tabCount] = { HelpTopics::optionsDisplay,
    HelpTopics::optionsDisplayModes, HelpTopics::optionsTimeStamps, HelpTopics::optionsShortcuts };
constexpr int minFontSize = 6;
constexpr int maxFontSize = 32;

void showWarning(const QString &text)
{
    MessageBoxRequest box;
    box.text = text;
    box.icon = MsgBoxIcon::exclamation;
    box.title = QStringLiteral("Options");
    MessageBoxService::current().show(box);
}

// Seconds as the boxes show them: a single-precision number in the user's locale.
QString secondsText(float seconds)
{
    // Seven significant digits hide the error of single precision: 0.002 stored as a float is
    // about 0.00200000009 and still shows as 0.002.
    return QLocale().toString(double(seconds), 'g', 7);
}

std::optional<double> localeNumber(const QString &text)
{
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    // The locale's parser also accepts "inf" and "nan", which are no usable times and count as no
    // number.
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

// A box's text in seconds as whole milliseconds; nothing for a text that is no number.
std::optional<int32_t> secondsTextToMs(const QString &text)
{
    const std::optional<double> seconds = localeNumber(text);
    if (!seconds)
        return std::nullopt;
    // Rounding removes the error of the float: 0.1 gives about 100.0000015 and is stored as 100.
    return static_cast<int32_t>(PS::roundHalfEven(double(float(*seconds)) * 1000.0));
}

int fontSizeOf(const QString &text)
{
    const double size = PS::roundHalfEven(PS::leadingNumber(text));
    // Limited before the cast, so that a huge number cannot overflow the int; 40 becomes 32.
    return static_cast<int>(std::clamp(size, double(minFontSize), double(maxFontSize)));
}

} // namespace

int32_t OptionsModel::helpTopic(int tab)
{
    // A tab number out of range takes the nearest page instead of reading outside the array.
    return helpTopics[std::clamp(tab, 0, tabCount - 1)];
}

void OptionsModel::load()
{
    Controls &c = controls;
    c.backColor = PS::commWindowBackColor;
    c.textColor = PS::commTextColor;
    c.bold = PS::commTextBold;
    c.italics = PS::commTextItalics;
    c.underline = PS::commTextUnderline;
    c.fontSize = QString::number(PS::dispFontSize);
    c.windowModes = PS::commWindowModeEnabled;
    // Any positive stored value counts as plain text; ok writes back just 0 or 1.
    c.outputFormatting = PS::commWindowPlainText > 0 ? 1 : 0;
    c.controlCharName = PS::controlCharNameInASCII;
    c.controlCharSuppress = PS::controlCharSuppress;
    c.timeStamp = PS::stampTime;
    c.dateStamp = PS::stampDate;
    c.stampNewLine = PS::stampNewLine;
    // Two flags become one choice: without milliseconds it is 2, whatever the second flag says;
    // with them the second flag selects 1, else 0. ok reverses this, and choice 2 then clears both
    // flags.
    c.timeResolution = !PS::stampMilliSeconds ? 2 : PS::stampMilliSecondsV18 ? 1 : 0;
    c.stampIntervals = PS::additionalStampIntervals;
    c.stampIntervalText = secondsText(float(PS::additionalStampIntervalMs / 1000.0));
    c.stampPause = PS::additionalStampPause;
    c.stampPauseText = secondsText(float(PS::additionalStampPauseMs / 1000.0));
    shortcuts.load(modShortcutManagement::controlCharShortcutTable());
    c.tab = displayTab;
}

void OptionsModel::selectNextTab(bool backwards)
{
    // Stepping back adds 3 instead of subtracting 1, because a negative remainder would be no
    // valid tab: from tab 0 it gives 3 % 4 = 3.
    controls.tab = (controls.tab + (backwards ? tabCount - 1 : 1)) % tabCount;
}

int32_t OptionsModel::colorOf(ColorBox box) const
{
    // The background has no row in textColor, so its value 3 must not be used as an index there.
    return box == backgroundColor ? controls.backColor : controls.textColor[box];
}

void OptionsModel::pickColor(ColorBox box)
{
    // It opens on the box's colour, the one the user is about to change.
    const std::optional<int32_t> chosen = ColorPickerService::current().pickColor(colorOf(box));
    if (!chosen)
        return;
    (box == backgroundColor ? controls.backColor : controls.textColor[box]) = *chosen;
}

void OptionsModel::fontSizeLeft()
{
    // The rounded size is compared: 32.4 counts as 32 and stays as typed, while 32.6 rounds to 33
    // and is replaced by 32.
    const double size = PS::roundHalfEven(PS::leadingNumber(controls.fontSize));
    if (size < minFontSize || size > maxFontSize)
        controls.fontSize = QString::number(fontSizeOf(controls.fontSize));
}

bool OptionsModel::checkStampText(QString &text, double lower)
{
    const std::optional<double> number = localeNumber(text);
    // What is no number takes the lower bound: for the interval "abc" gives 0.1, as 0 does, and
    // 150 gives 99.
    const double value = std::clamp(number.value_or(lower), lower, stampMax);
    const bool corrected = !number || value != *number;
    text = secondsText(float(value));
    // text refers to the control itself, so the corrected value is in place before the box opens.
    if (corrected)
        showWarning(QStringLiteral("Illegal value. Please correct."));
    return !corrected;
}

bool OptionsModel::checkStampInterval()
{
    return checkStampText(controls.stampIntervalText, stampIntervalMin);
}

bool OptionsModel::checkStampPause()
{
    return checkStampText(controls.stampPauseText, stampPauseMin);
}

bool OptionsModel::checkWindowModes(int index)
{
    auto &modes = controls.windowModes;
    if (std::any_of(modes.begin(), modes.end(), [](bool on) { return on; }))
        return true;
    showWarning(QStringLiteral("At least one of the display modes (ASCII, HEX, ...) must be selected."));
    // index has to be 0 to 3, the place of the box in windowModes.
    modes[std::size_t(index)] = true;
    return false;
}

void OptionsModel::ok()
{
    const Controls &c = controls;
    PS::commTextColor = c.textColor;
    PS::commWindowBackColor = c.backColor;
    PS::commTextBold = c.bold;
    PS::commTextItalics = c.italics;
    PS::commTextUnderline = c.underline;
    PS::dispFontSize = static_cast<int16_t>(fontSizeOf(c.fontSize));
    PS::commWindowModeEnabled = c.windowModes;
    PS::commWindowPlainText = c.outputFormatting == 1 ? 1 : 0;
    PS::controlCharNameInASCII = c.controlCharName;
    PS::controlCharSuppress = c.controlCharSuppress;
    PS::stampTime = c.timeStamp;
    PS::stampDate = c.dateStamp;
    PS::stampNewLine = c.stampNewLine;
    PS::stampMilliSeconds = c.timeResolution == 0 || c.timeResolution == 1;
    PS::stampMilliSecondsV18 = c.timeResolution == 1;
    PS::additionalStampIntervals = c.stampIntervals;
    // A text that is no number leaves the stored time unchanged; the switch before it is stored
    // either way.
    if (const std::optional<int32_t> ms = secondsTextToMs(c.stampIntervalText))
        PS::additionalStampIntervalMs = *ms;
    PS::additionalStampPause = c.stampPause;
    if (const std::optional<int32_t> ms = secondsTextToMs(c.stampPauseText))
        PS::additionalStampPauseMs = *ms;
    modShortcutManagement::copyShortcutTable(
        modShortcutManagement::controlCharShortcutTable(), shortcuts.working());
    // Comes after all the assignments, so that the save finds every new option in place.
    PS::saveUserSettings(false);
    MdCommunication::current().displayTooSlow = false;
}
