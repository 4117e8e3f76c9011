/*
 * Small helpers for character codes, representation names and letters, and colon-separated fields.
 * They report unusable input through a fallback value, such as the question mark code, an empty
 * text or false, and raise no error themselves.
 */
#include "sequence/Common_Function.h"

#include "platform/AnsiCodePage.h"

#include <array>

namespace Common_Function {
namespace {

constexpr int16_t questionMarkCode = 63;

// The position is the representation's number, so the order here and in representationLetters must
// stay the same.
const std::array<QString, 4> representationNames = {
    QStringLiteral("ASCII"),
    QStringLiteral("HEX"),
    QStringLiteral("Decimal"),
    QStringLiteral("Binary"),
};

constexpr std::array<QChar, 4> representationLetters = { u'A', u'H', u'D', u'B' };

} // namespace

int16_t safeAnsiCode(QChar character)
{
    // A negative result marks a character without a code; it must not get through, as callers use
    // the result as a character code.
    const int code = AnsiCodePage::code(character.unicode());
    return code < 0 ? questionMarkCode : static_cast<int16_t>(code);
}

int16_t safeAnsiCode(const QString &character)
{
    return character.isEmpty() ? questionMarkCode : safeAnsiCode(character.front());
}

bool isWhitespaceSeparator(int16_t code)
{
    return code == 32 || code == 13 || code == 9 || code == 10;
}

QString representationName(int32_t representation)
{
    if (representation < 0 || representation >= static_cast<int32_t>(representationNames.size()))
        return {};
    return representationNames[static_cast<std::size_t>(representation)];
}

bool representationFromLetter(int32_t &representation, const QString &letter)
{
    const QString wanted = trimBlanks(letter).toUpper();
    for (std::size_t i = 0; i < representationLetters.size(); ++i) {
        if (wanted.size() == 1 && wanted.front() == representationLetters[i]) {
            representation = static_cast<int32_t>(i);
            return true;
        }
    }
    representation = 0;
    return false;
}

QString getColonField(const QString &text, int16_t fieldIndex, bool keepCase)
{
    const QString trimmed = trimBlanks(text);
    // Empty fields are kept and counted: in "a::b" field 1 is empty and field 2 is "B" unless the
    // case is kept.
    const QStringList fields = (keepCase ? trimmed : trimmed.toUpper()).split(QLatin1Char(':'));
    if (fieldIndex < 0 || fieldIndex >= fields.size())
        return {};
    return trimBlanks(fields[fieldIndex]);
}

} // namespace Common_Function
