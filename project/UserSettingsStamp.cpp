// Section "Stamp": the options of the time-stamp headers. The two intervals are stored in
// units of 10 ms despite their key names.
#include "project/SettingsFields.h"
#include "project/UserSettings.h"

#include <algorithm>

namespace ProgramSettings {
namespace {

// This group name is passed to every read and write below, so loading and saving meet in the same
// section.
const QString stamp = QStringLiteral("Stamp");

// Turns a stored count of 10 ms units into whole milliseconds no lower than lowest and no higher
// than 99000. The default is given in stored units as well: "500" becomes 5000 ms and "50" becomes
// 500 ms.
int32_t storedHundredthsAsMs(const QString &key, const char *defaultValue, int32_t lowest)
{
    const double hundredths = leadingNumber(getSettingValue(stamp, key, QLatin1String(defaultValue)));
    const double ms = roundHalfEven(hundredths * 10.0);
    // The clamp works on the double, so a huge stored number is cut to 99000 before the cast and
    // cannot overflow int32_t. A stored 5 gives 50 ms, which the interval raises to its lowest
    // value of 100.
    return static_cast<int32_t>(std::clamp(ms, double(lowest), 99000.0));
}

} // namespace

void loadStampSettings()
{
    fields::readBool(stamp, QStringLiteral("Date"), stampDate, true);
    fields::readBool(stamp, QStringLiteral("Time"), stampTime, true);
    fields::readBool(stamp, QStringLiteral("NewLine"), stampNewLine, true);
    fields::readBool(stamp, QStringLiteral("MilliSeconds"), stampMilliSeconds, true);
    fields::readBool(stamp, QStringLiteral("MilliSecondsV18Stamp"), stampMilliSecondsV18, false);
    fields::readBool(stamp, QStringLiteral("AdditionalStampIntervals"), additionalStampIntervals, false);
    additionalStampIntervalMs
        = storedHundredthsAsMs(QStringLiteral("AdditionalStampIntervalsSeconds"), "500", 100);
    fields::readBool(stamp, QStringLiteral("AdditionalStampPause"), additionalStampPause, false);
    additionalStampPauseMs = storedHundredthsAsMs(QStringLiteral("AdditionalStampPauseSeconds"), "50", 2);
}

void saveStampSettings()
{
    saveBoolSetting(stamp, QStringLiteral("Date"), stampDate);
    saveBoolSetting(stamp, QStringLiteral("Time"), stampTime);
    saveBoolSetting(stamp, QStringLiteral("NewLine"), stampNewLine);
    saveBoolSetting(stamp, QStringLiteral("MilliSeconds"), stampMilliSeconds);
    saveBoolSetting(stamp, QStringLiteral("MilliSecondsV18Stamp"), stampMilliSecondsV18);
    saveBoolSetting(stamp, QStringLiteral("AdditionalStampIntervals"), additionalStampIntervals);
    // Integer division drops what is below 10 ms: 1234 ms is stored as 123 and loads again as 1230
    // ms.
    const int32_t intervalHundredths = additionalStampIntervalMs < 10 ? 1 : additionalStampIntervalMs / 10;
    saveSettingValue(
        stamp, QStringLiteral("AdditionalStampIntervalsSeconds"), numberWithSignBlank(intervalHundredths));
    saveBoolSetting(stamp, QStringLiteral("AdditionalStampPause"), additionalStampPause);
    // The pause may be as short as 2 ms, so it is divided as a double and keeps its fraction: 25
    // ms is stored as 2.5. Smaller values are stored as 0.2, which stands for 2 ms.
    const double pauseHundredths = additionalStampPauseMs < 2 ? 0.2 : additionalStampPauseMs / 10.0;
    saveSettingValue(
        stamp, QStringLiteral("AdditionalStampPauseSeconds"), numberWithSignBlank(pauseHundredths));
}

} // namespace ProgramSettings
