/*
 * Reads sequence text back into elements, one token per call. GetSequenceCharacterFromString
 * slides a window of the representation's width over the text until it finds a token that stands
 * apart, looks it up among the special tokens and otherwise reads it as a number. A caller walks
 * through the text by passing the updated pos back in. Throughout, -1 means that nothing valid was
 * read, and the special tokens come from a table built on first use.
 */
#include "sequence/SequenceCodec.h"

#include "platform/AnsiCodePage.h"
#include "sequence/Common_Function.h"

namespace {

const QString moduleName = QStringLiteral("Common Function");

// Value of a token of at most maxLength digits of base; an empty token is 0; -1 when the token
// is longer or holds anything but such digits.
int32_t readDigits(QStringView token, qsizetype maxLength, int32_t base)
{
    // The length limit also rules out overflow: the largest result is 999, from three decimal
    // digits.
    if (token.size() > maxLength)
        return -1;
    int32_t value = 0;
    for (const QChar ch : token) {
        const char16_t u = ch.unicode();
        // Starting at base makes any character that is no digit fail the test below, just as "2"
        // does in base 2 or "A" in base 10.
        int32_t digit = base;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        else if (u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        if (digit >= base)
            return -1;
        // "1F" in base 16 gives 1, then 1 * 16 + 15 = 31.
        value = value * base + digit;
    }
    return value;
}

int16_t readAsciiToken(const QString &token)
{
    // Must come before token.at(0), which needs a character to read. Anything after the first
    // character is ignored.
    if (token.isEmpty())
        Common_Function::raiseInternalError(Common_Function::internalProcessingError,
            QStringLiteral("readCharacterValue: Internal error"), moduleName);
    const int code = AnsiCodePage::code(token.at(0).unicode());
    return code >= 0 && code <= 255 ? static_cast<int16_t>(code) : int16_t { -1 };
}

// A special token of the representation (short or long form), or -1.
int16_t specialTokenValue(QStringView candidate, int32_t representation)
{
    // Meant for HEX, Decimal and Binary; the ASCII entries of the table are empty texts.
    for (const Common_Function::SpecialToken &token : Common_Function::specialTokenTables()) {
        if (candidate == token.text[representation] || candidate == token.text[representation + 4])
            return token.value;
    }
    return -1;
}

bool isWhitespaceAt(const QString &text, qsizetype index)
{
    return Common_Function::isWhitespaceSeparator(static_cast<int16_t>(text.at(index).unicode()));
}

} // namespace

namespace Common_Function {

const std::array<SpecialToken, 7> &specialTokenTables()
{
    static const std::array<SpecialToken, 7> tables = [] {
        const QString symbols = QStringLiteral("?#^~&%!");
        std::array<SpecialToken, 7> built {};
        for (qsizetype i = 0; i < symbols.size(); ++i) {
            const QChar x = symbols.at(i);
            SpecialToken &token = built[static_cast<std::size_t>(i)];
            // "?" has code 63 and becomes -63, the value from which the formatters get the symbol
            // back.
            token.value = static_cast<SequenceElement>(-x.unicode());
            // Each short form is padded to exactly digitsPerCharacter, 2, 3 and 8 characters,
            // because the scanner compares it with a candidate cut to that width.
            token.text[SequenceRepresentation::HEX] = QString(x) + QLatin1Char(' ');
            token.text[SequenceRepresentation::Decimal] = QLatin1Char(' ') + QString(x) + QLatin1Char(' ');
            token.text[SequenceRepresentation::Binary] = QStringLiteral("   ") + x + QStringLiteral("    ");
            for (int32_t representation = SequenceRepresentation::HEX;
                 representation <= SequenceRepresentation::Binary; ++representation)
                token.text[representation + 4] = QString(digitsPerCharacter(representation), x);
        }
        return built;
    }();
    return tables;
}

int16_t readCharacterValue(const QString &token, int32_t representation)
{
    switch (representation) {
    case SequenceRepresentation::ASCII:
        return readAsciiToken(token);
    case SequenceRepresentation::HEX:
        return static_cast<int16_t>(readDigits(token, 2, 16));
    case SequenceRepresentation::Decimal: {
        const int32_t value = readDigits(token, 3, 10);
        // Three decimal digits reach 999, so 256 and above are refused here; two HEX or eight
        // binary digits cannot exceed 255.
        return value > 255 ? int16_t { -1 } : static_cast<int16_t>(value);
    }
    case SequenceRepresentation::Binary:
        return static_cast<int16_t>(readDigits(token, 8, 2));
    default:
        // This call must not return, as no value follows it.
        raiseInternalError(
            illegalValueError, QStringLiteral("readCharacterValue: Illegal representation"), moduleName);
    }
}

bool GetSequenceCharacterFromString(const QString &text, int32_t &pos, int16_t &value, int32_t representation)
{
    const auto length = static_cast<int32_t>(text.size());
    if (pos < 1 || pos > length)
        raiseInternalError(indexRangeError,
            QStringLiteral("GetSequenceCharacterFromString: pos must be between 1 and len(sourceText)"),
            moduleName);
    const int32_t width = digitsPerCharacter(representation);
    if (width == 0)
        raiseInternalError(illegalValueError,
            QStringLiteral("GetSequenceCharacterFromString: Illegal representation value"), moduleName);

    // -1 can stand for "not found" because data bytes are 0 or more and the special tokens are -33
    // or less.
    value = -1;
    // The last start leaves room for a whole token: with length 5 and width 2 that is pos 4.
    while (pos <= length - width + 1 && value == -1) {
        // In ASCII each character is an element by itself, blanks included, so the rule about
        // standing apart does not apply.
        if (representation == SequenceRepresentation::ASCII) {
            value = safeAnsiCode(text.at(pos - 1));
            break;
        }
        // A token stands apart: whitespace or the text's end on both sides.
        const bool apart = (pos < 2 || isWhitespaceAt(text, pos - 2))
            && (pos + width > length || isWhitespaceAt(text, pos + width - 1));
        if (apart) {
            const QString candidate = text.mid(pos - 1, width);
            value = specialTokenValue(candidate, representation);
            if (value == -1)
                value = readCharacterValue(candidate, representation);
        }
        if (value == -1)
            ++pos;
    }
    if (value == -1) {
        // This value lies outside the accepted range, so the caller must not call again with it.
        pos = length + 1;
        return false;
    }
    // After a token at the very end pos is length + 1 as well, although the result is true; a loop
    // has to check pos before the next call.
    pos += width;
    return true;
}

} // namespace Common_Function
