/*
 * Reads numbers from hand-typed settings text, strictly as decimal digits or as 16-bit hexadecimal
 * words. hexWord strips the notation marks first and then accepts hexadecimal digits alone.
 */
#include "comm/SettingsStringNumbers.h"

#include "platform/posix/WholeNumber.h"

#include <QRegularExpression>
#include <algorithm>

namespace ChannelSettingsString {
namespace {

bool isDecimalDigit(QChar c)
{
    // Compared by range because QChar::isDigit would also accept the digits of other scripts.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isHexDigit(QChar c)
{
    const QChar upper = c.toUpper();
    return isDecimalDigit(c) || (upper >= QLatin1Char('A') && upper <= QLatin1Char('F'));
}

} // namespace

bool isAllDigits(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), isDecimalDigit);
}

std::optional<int64_t> decimalValue(const QString &text)
{
    return WholeNumber::parse(text.toStdString());
}

bool looksNumeric(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral("^(?:[+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[ED][+-]?[0-9]+)?|&[HO][0-9A-F]+)$"),
        QRegularExpression::CaseInsensitiveOption);
    return number.match(text).hasMatch();
}

QString stripHexNotation(const QString &text)
{
    // The order of the two steps does not matter for "0x1Fh", which gives "1F"; a lone "h" gives
    // an empty text, which hexWord refuses.
    QString stripped = text;
    if (stripped.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        stripped.remove(0, 2);
    if (stripped.endsWith(QLatin1Char('h'), Qt::CaseInsensitive))
        stripped.chop(1);
    return stripped;
}

std::optional<int16_t> hexWord(const QString &text)
{
    const QString digits = stripHexNotation(text);
    if (digits.isEmpty() || !std::all_of(digits.cbegin(), digits.cend(), isHexDigit))
        return std::nullopt;
    bool ok = false;
    // ok turns false beyond 32 bits; the check against 0xFFFF catches the rest. "8000" becomes
    // -32768.
    const uint value = digits.toUInt(&ok, 16);
    if (!ok || value > 0xFFFF)
        return std::nullopt;
    return int16_t(uint16_t(value));
}

} // namespace ChannelSettingsString
