#include "sequence/ChecksumSpec.h"

#include "sequence/BlankTrim.h"
#include "sequence/LeadingNumber.h"

#include <QRegularExpression>
#include <algorithm>

namespace ChecksumSpec {

namespace {

constexpr int32_t numberLimit = 9999;

// Numbers are written "[0-9.-]" rather than "[\d-.]": PCRE refuses a range that starts at a
// class escape. QRegularExpression rather than std::regex, whose recursion overflows the stack
// on the long lines a project file may hold.
const QRegularExpression &specRegExp()
{
    static const QRegularExpression expression(
        QStringLiteral("^\\s*(\\(\\s*([0-9.-]*)\\s*,\\s*([0-9.-]*)\\s*\\))?\\s*([^#'\\s]*)\\s*((A|L)\\S*)?"
                       "\\s*(@\\s*([0-9.-]*))?\\s*(#|')?(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    return expression;
}

} // namespace

LineParts splitLine(const QString &line)
{
    const QRegularExpressionMatch match = specRegExp().match(Common_Function::trimBlanks(line));
    LineParts parts;
    if (!match.hasMatch())
        return parts;
    parts.area = match.captured(1);
    parts.areaStartText = match.captured(2);
    parts.areaEndText = match.captured(3);
    parts.specifier = match.captured(4);
    parts.optionWord = match.captured(5);
    parts.optionLetter = match.captured(6);
    parts.positionPart = match.captured(7);
    parts.positionText = match.captured(8);
    parts.comment = match.captured(10);
    return parts;
}

QString normalisedLine(const LineParts &parts)
{
    QString line;
    if (!parts.area.isEmpty())
        line += parts.area + QLatin1Char(' ');
    line += parts.specifier.toUpper();
    if (!parts.optionWord.isEmpty())
        line += QLatin1Char(' ') + parts.optionWord;
    // The blanks that the position part may end in belong to the gap before the comment; kept,
    // they would grow by one at every save.
    const QString position = Common_Function::trimBlanks(parts.positionPart);
    if (!position.isEmpty())
        line += QLatin1Char(' ') + position;
    const QString comment = Common_Function::trimBlanks(parts.comment);
    if (!comment.isEmpty())
        line += QStringLiteral(" # ") + comment;
    return line;
}

int32_t clampedNumber(const QString &text)
{
    const bool negative = text.startsWith(QLatin1Char('-'));
    const int64_t magnitude = std::min(
        Common_Function::roundedLeadingMagnitude(QStringView(text).mid(negative ? 1 : 0)).value_or(0),
        int64_t(numberLimit));
    return int32_t(negative ? -magnitude : magnitude);
}

bool isOutOfRange(int32_t number)
{
    return number < -(numberLimit - 1) || number > numberLimit - 1;
}

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace ChecksumSpec
