/*
 * Converts flow control modes, COM port names and baud rates between their stored text and the
 * numbers of the settings record. Input that cannot be understood gives a fallback value instead
 * of an error, so callers need no failure path.
 */
#include "project/CommSettingsTextForms.h"

#include "project/settings/ProgramSettings.h"
#include "sequence/LeadingNumber.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace ProgramSettings {

namespace {

// Index: the mode; 4 and 5 have no code of their own in older readers, so they are stored in
// the form those readers understood best.
const std::array<const char *, 7> flowControlCodes = { "0", "1", "2", "3", "4", "+2", "+0" };

constexpr int32_t maximumBaudRate = 99999999;
constexpr int32_t defaultBaudRate = 9600;

} // namespace

// The range test also guards the array index; a mode outside 1 to 6 is written as "0".
QString flowControlToCode(int32_t mode)
{
    if (mode < 1 || mode > 6)
        return QStringLiteral("0");
    return QString::fromLatin1(flowControlCodes[static_cast<std::size_t>(mode)]);
}

int32_t flowControlFromCode(const QString &code)
{
    const QString text = code.trimmed();
    // These two codes are tested before the table, which would give 4 and 5 for them. So mode 4 is
    // read back as 3 and mode 5 as 2, while "+0" still reaches mode 6 through the loop.
    if (text == QLatin1String("4"))
        return 3;
    if (text == QLatin1String("+2"))
        return 2;
    for (int32_t mode = 0; mode < static_cast<int32_t>(flowControlCodes.size()); ++mode) {
        if (text == QLatin1String(flowControlCodes[static_cast<std::size_t>(mode)]))
            return mode;
    }
    return 0;
}

// Takes the part before the first colon, so "COM12:9600" gives 12. A parsed 300 is held at 256; a
// channel without the prefix or a readable number gives 1.
int16_t comPortNumber(const QString &channel)
{
    if (!channel.startsWith(QLatin1String("COM")))
        return 1;
    const QString port = channel.section(QLatin1Char(':'), 0, 0).trimmed().toUpper();
    const std::optional<int16_t> number = settingInteger<int16_t>(port.mid(3));
    if (!number)
        return 1;
    return std::clamp<int16_t>(*number, 1, 256);
}

QString comPortName(int32_t number)
{
    return QStringLiteral("COM") + QString::number(number);
}

// Takes the sign off first, then reads the leading number. No number gives 0, and so does "-9600";
// "96e2" gives 9600.
int32_t parseBaudRate(const QString &text)
{
    const QString trimmed = text.trimmed();
    const bool negative = trimmed.startsWith(QLatin1Char('-'));
    const bool signed_ = negative || trimmed.startsWith(QLatin1Char('+'));
    const QStringView unsignedText = QStringView(trimmed).mid(signed_ ? 1 : 0);
    std::optional<int64_t> magnitude = Common_Function::roundedLeadingMagnitude(unsignedText);
    if (!magnitude)
        return 0;
    // A number written with an exponent ("96e2", "1e20") is worth its exponent.
    static const QRegularExpression withExponent(QStringLiteral("^(?:\\d+\\.?\\d*|\\.\\d+)[eE][+-]?\\d+"));
    const QRegularExpressionMatch exponent = withExponent.match(unsignedText.toString());
    if (exponent.hasMatch()) {
        const double value = std::nearbyint(exponent.captured(0).toDouble());
        // The limit is tested on the double, because casting a value such as 1e20 to a 64-bit
        // integer would be undefined.
        magnitude = value > double(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                        : static_cast<int64_t>(value);
    }
    // Two limits apply: beyond the 32-bit range the default 9600 is used, while 100000000 still
    // fits and is cut to 99999999.
    if (*magnitude > std::numeric_limits<int32_t>::max())
        return defaultBaudRate;
    return negative ? 0 : std::min(static_cast<int32_t>(*magnitude), maximumBaudRate);
}

} // namespace ProgramSettings
