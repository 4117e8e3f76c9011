/*
 * Turns the comma-separated line settings of a channel into numeric codes. Fields are trimmed and
 * upper-cased first, then read by position; unknown or absent words fall back to defaults instead
 * of being reported.
 */
#include "comm/ChannelLineParameters.h"

#include "comm/SettingsStringNumbers.h"
#include "sequence/Common_Function.h"

#include <QStringList>
#include <initializer_list>
#include <utility>

namespace ChannelSettingsString {
namespace {

// Compares exactly, so the word must already be trimmed and in upper case like the table.
int32_t wordValue(
    const QString &word, std::initializer_list<std::pair<const char *, int32_t>> table, int32_t other)
{
    for (const auto &[text, value] : table) {
        if (word == QLatin1String(text))
            return value;
    }
    return other;
}

} // namespace

ChannelLineParameters readLineParameters(const QString &params)
{
    QStringList fields = Common_Function::trimBlanks(params).toUpper() == QLatin1String("NONE")
        ? QStringList { QStringLiteral("0"), QString(), QString(), QString(), QString() }
        : params.split(QLatin1Char(','));
    for (QString &field : fields)
        field = Common_Function::trimBlanks(field).toUpper();
    // Missing trailing fields read as empty: "9600,even" gives parity 2, 8 data bits, and 0 for
    // stop bits and flow control.
    const auto field = [&](qsizetype index) { return index < fields.size() ? fields[index] : QString(); };

    ChannelLineParameters line;
    line.fieldCount = fields.size();
    const std::optional<int64_t> baud = decimalValue(field(0));
    // The range is checked before narrowing to 32 bits; negative, too large or unreadable rates
    // become 0.
    line.baudRate = baud && *baud >= 0 && *baud <= INT32_MAX ? int32_t(*baud) : 0;
    line.parity = wordValue(field(1), { { "ODD", 1 }, { "EVEN", 2 }, { "MARK", 3 }, { "SPACE", 4 } }, 0);
    line.dataBits = wordValue(field(2), { { "4", 5 }, { "5", 5 }, { "6", 6 }, { "7", 7 } }, 8);
    line.stopBits = wordValue(field(3), { { "1.5", 1 }, { "2", 2 } }, 0);
    line.flowControl = wordValue(field(4), { { "RTSCTS", 1 }, { "XONXOFF", 2 }, { "RTSSEND", 3 } }, 0);
    // These two keep decimalValue's optional result, with no default or range check here.
    line.replacementCharacter = decimalValue(field(5));
    line.signalLevel = decimalValue(field(6));
    return line;
}

} // namespace ChannelSettingsString
