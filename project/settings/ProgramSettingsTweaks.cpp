// The tuning values of section "Tweaks": read once at start-up, before anything sized by them
// exists, and never written by the program.
#include "project/settings/ProgramSettings.h"

#include <algorithm>

namespace ProgramSettings {
namespace {

const QString tweaks = QStringLiteral("Tweaks");

template <typename T> T readTweak(const char *key, T defaultValue)
{
    const QString text = getSettingValue(tweaks, QLatin1String(key), QString::number(defaultValue));
    return settingInteger<T>(text).value_or(defaultValue);
}

// A value beyond a bound is held at that bound.
template <typename T> T clampedTweak(const char *key, T defaultValue, T lowest, T highest)
{
    return std::clamp(readTweak(key, defaultValue), lowest, highest);
}

// A value outside the range of choices falls back to the default.
template <typename T> T chosenTweak(const char *key, T defaultValue, T lowest, T highest)
{
    const T value = readTweak(key, defaultValue);
    return value < lowest || value > highest ? defaultValue : value;
}

bool flagTweak(const char *key, bool defaultValue)
{
    return getBoolSetting(tweaks, QLatin1String(key), defaultValue);
}

QString textTweak(const char *key, const char *defaultValue)
{
    return getSettingValue(tweaks, QLatin1String(key), QLatin1String(defaultValue));
}

} // namespace

void loadTweaks()
{
    scriptSafeSubset = flagTweak("ScriptSafeSubset", true);
    maximumSequenceLen = clampedTweak<int32_t>("MaximumSequenceLen", 1024, 1024, 4096);
    maximumSequenceListSize = clampedTweak<int32_t>("MaximumSequenceListSize", 1024, 1024, 2048);
    timingTxFifoSize = clampedTweak<int16_t>("TimingTxFifoSize", 16, 0, 256);
    timingBreakBitLength = clampedTweak<int16_t>("TimingBreakBitLength", 15, 1, 256);
    editCharacterColorMode = chosenTweak<int16_t>("EditCharacterColorMode", 0, 0, 1);
    tapKestroTimeMode = chosenTweak<int16_t>("TapKestroTimeMode", 1, 0, 2);
    rtfAnsiCodepage = chosenTweak<int16_t>("RtfAnsiCodepage", 1252, 437, 1361);
    frameBasedMatching = flagTweak("FrameBasedMatching", false);
    noParallelMatching = flagTweak("NoParallelMatching", false);
    showFrameErrors = flagTweak("ShowFrameErrors", false);
    useWaitForObjects = flagTweak("UseWaitForObjects", showFrameErrors);
    comWaitTimeout = clampedTweak<int16_t>("ComWaitTimeout", 20, 1, 1000);
    ftdiTapDescriptions = { textTweak("FTDITapDescriptionA", "Dual RS232 A"),
        textTweak("FTDITapDescriptionB", "Dual RS232 B"),
        textTweak("FTDITapDescriptionKestro", "FT245R USB FIFO") };
}

} // namespace ProgramSettings
