/*
 * Converts a repeat interval between stored milliseconds and locale text in seconds, where check
 * first rewrites the text to a normalised value or a bound and milliseconds then parses that text
 * again.
 */
#include "sequence/RepeatInterval.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

constexpr float lowestSeconds = 0.01f;
constexpr float highestSeconds = 9999.0f;

QLocale userLocale()
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

// The shortest fixed-point text that reads back as the value, with the locale's separator.
template <typename Number> QString shortestText(Number value)
{
    char digits[64];
    // Number keeps the caller's type because the shortest text depends on it: 0.01f gives "0.01",
    // but widened to double it would give 0.0099999997 and more digits.
    const auto result = std::to_chars(std::begin(digits), std::end(digits), value, std::chars_format::fixed);
    QString text = QString::fromLatin1(digits, static_cast<qsizetype>(result.ptr - digits));
    return text.replace(QLatin1Char('.'), userLocale().decimalPoint());
}

std::optional<float> secondsOf(const QString &text)
{
    bool ok = false;
    const float value = userLocale().toFloat(text.trimmed(), &ok);
    // NaN compares false with both bounds and would pass check, so it is refused here.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

namespace RepeatInterval {

QString secondsText(int32_t milliseconds)
{
    return shortestText(milliseconds / 1000.0);
}

bool check(QString &text)
{
    const std::optional<float> seconds = secondsOf(text);
    if (!seconds || *seconds < lowestSeconds) {
        text = shortestText(lowestSeconds);
        return false;
    }
    if (*seconds > highestSeconds) {
        text = shortestText(highestSeconds);
        return false;
    }
    text = shortestText(*seconds);
    return true;
}

int32_t milliseconds(const QString &text)
{
    // "1.5" gives 1500; a text that is no number counts as the lowest interval, 10 ms.
    return static_cast<int32_t>(std::nearbyint(secondsOf(text).value_or(lowestSeconds) * 1000.0f));
}

} // namespace RepeatInterval
