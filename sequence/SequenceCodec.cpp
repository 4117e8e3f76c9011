/*
 * Turns sequence elements into text in four representations and supplies the control-character
 * names and the sets of allowed symbols. An element from 0 to 255 is a data byte, -1 ends the
 * array, and a special character is the negated code of its symbol. The public formatters differ
 * only in the writer function they pass to one common loop, which handles the end marker and the
 * blanks. The fixed widths used here match those by which the parser cuts its tokens.
 */
#include "sequence/SequenceCodec.h"

#include "platform/AnsiCodePage.h"

#include <array>

namespace {

// Indexed by the code itself, so the order must stay; the descriptions below run in parallel.
constexpr std::array<const char *, 32> controlCharNames = { "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK",
    "BEL", "BS", "HT", "LF", "VT", "FF", "CR", "SO", "SI", "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN",
    "ETB", "CAN", "EM", "SUB", "ESC", "FS", "GS", "RS", "US" };

constexpr std::array<const char *, 32> controlCharDescriptions
    = { "Null", "Start of heading", "Start of text", "Break/end of text", "End of transmission", "Enquiry",
          "Positive acknowledgement", "Bell", "Backspace", "Horizontal tab", "Line feed", "Vertical tab",
          "Form feed", "Carriage return", "Shift out", "Shift in/XON (resume input)", "Data link escape",
          "Device control character 1", "Device control character 2", "Device control character 3",
          "Device control character 4", "Negative Acknowledgement", "Synchronous idle",
          "End of transmission block", "Cancel", "End of medium", "substitute/end of file", "Escape",
          "File seperator", "Group seperator", "Record seperator", "Unit seperator" };

// Shown for everything the ASCII form cannot show as itself.
constexpr char16_t placeholderCharacter = 127;

bool isControlCode(int16_t code)
{
    // The test for negative codes matters too, because the result guards the indexing of the name
    // tables.
    return code >= 0 && code < 32;
}

// Special characters, and any other value from -255 to -2, are written with the character of
// their negated code.
bool hasSymbol(SequenceElement e)
{
    // -1 is left out as the end marker, and values below -255 because their negated code does not
    // fit the byte that symbolOf casts to.
    return e >= -255 && e <= -2;
}

QChar symbolOf(SequenceElement e)
{
    // The element -63 gives code 63, the symbol "?".
    return AnsiCodePage::character(static_cast<uint8_t>(-e));
}

void appendAsciiText(QString &out, SequenceElement e)
{
    // 13 gives "<CR>", 65 gives "A" and -63 gives "<?>"; a byte such as 200 falls through to the
    // placeholder.
    if (isControlCode(e))
        out += Common_Function::controlCharName(e, true);
    else if (e >= 32 && e <= 127)
        out += QChar(static_cast<char16_t>(e));
    else if (e >= -127 && e <= -32)
        out += QLatin1Char('<') + QChar(static_cast<char16_t>(-e)) + QLatin1Char('>');
    else
        out += QChar(placeholderCharacter);
}

// Fixed-width upper-case digits, leading zeros included; the renderer calls this per byte.
void appendDigits(QString &out, unsigned value, int width, unsigned base)
{
    // Eight places suffice for the widest form, binary; a larger width would write past the array.
    std::array<char16_t, 8> digits {};
    // Filled from the right: 10 with width 2 and base 16 gives "A", then "0", so "0A". Digits that
    // do not fit the width are dropped.
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = u"0123456789ABCDEF"[value % base];
        value /= base;
    }
    out.append(QStringView(digits.data(), width));
}

void appendNumberText(QString &out, SequenceElement e, int width, int base)
{
    if (e >= 0 && e <= 255)
        appendDigits(out, static_cast<unsigned>(e), width, static_cast<unsigned>(base));
    else if (hasSymbol(e))
        out += QString(width, symbolOf(e));
}

void appendHexText(QString &out, SequenceElement e)
{
    appendNumberText(out, e, 2, 16);
}

void appendDecimalText(QString &out, SequenceElement e)
{
    appendNumberText(out, e, 3, 10);
}

void appendBinaryText(QString &out, SequenceElement e)
{
    appendNumberText(out, e, 8, 2);
}

using ElementTextWriter = void (*)(QString &, SequenceElement);

QString formatArray(std::span<const SequenceElement> seqArray, bool separator, ElementTextWriter appendText)
{
    QString out;
    // The last entry is reserved for the end marker and never read.
    for (std::size_t i = 0; i + 1 < seqArray.size() && seqArray[i] != sequenceEndMarker; ++i) {
        if (separator && !out.isEmpty())
            out += QLatin1Char(' ');
        appendText(out, seqArray[i]);
    }
    return out;
}

} // namespace

namespace Common_Function {

// The 0 for an unknown representation is a signal: GetSequenceCharacterFromString turns it into an
// internal error.
int32_t digitsPerCharacter(int32_t representation)
{
    switch (representation) {
    case SequenceRepresentation::ASCII:
        return 1;
    case SequenceRepresentation::HEX:
        return 2;
    case SequenceRepresentation::Decimal:
        return 3;
    case SequenceRepresentation::Binary:
        return 8;
    default:
        return 0;
    }
}

QString sendSeqAllowedSpecialChars()
{
    return QStringLiteral("?#&%!");
}

QString receiveSeqAllowedSpecialChars()
{
    return QStringLiteral("?#%&!^~");
}

int32_t specialCharRemoveCount(SequenceElement element, const QString &allowed)
{
    // Data bytes and the end marker lie at -1 or above, so only special characters go on to the
    // symbol lookup.
    if (element >= sequenceEndMarker)
        return 0;
    if (allowed.contains(symbolOf(element)))
        return 0;
    // The operands go with their special character; left behind, they would stand in the sequence
    // as elements of their own.
    return 1 + SpecialCharacter::operandCount(element);
}

QString controlCharName(int16_t code, bool withBrackets)
{
    // Has to precede the table access, which does no range check.
    if (!isControlCode(code))
        return {};
    const QString name = QLatin1String(controlCharNames[code]);
    return withBrackets ? QLatin1Char('<') + name + QLatin1Char('>') : name;
}

QString controlCharDescription(int16_t code)
{
    return isControlCode(code) ? QLatin1String(controlCharDescriptions[code]) : QString();
}

QString formatBinary8(int16_t value)
{
    QString digits;
    // The mask keeps the low byte of negative values as well: 5 gives "00000101" and -1 gives
    // "11111111".
    appendDigits(digits, static_cast<unsigned>(value) & 0xFFu, 8, 2);
    return digits;
}

QString seqArrayToAscii(std::span<const SequenceElement> seqArray, bool separator)
{
    return formatArray(seqArray, separator, appendAsciiText);
}

QString seqArrayToHex(std::span<const SequenceElement> seqArray, bool separator)
{
    return formatArray(seqArray, separator, appendHexText);
}

QString seqArrayToDecimal(std::span<const SequenceElement> seqArray, bool separator)
{
    return formatArray(seqArray, separator, appendDecimalText);
}

QString seqArrayToBinary(std::span<const SequenceElement> seqArray, bool separator)
{
    return formatArray(seqArray, separator, appendBinaryText);
}

QString seqArrayToText(int32_t representation, std::span<const SequenceElement> seqArray, bool separator)
{
    // An unknown representation gives empty text here, whereas readCharacterValue raises an
    // internal error for it.
    switch (representation) {
    case SequenceRepresentation::ASCII:
        return seqArrayToAscii(seqArray, separator);
    case SequenceRepresentation::HEX:
        return seqArrayToHex(seqArray, separator);
    case SequenceRepresentation::Decimal:
        return seqArrayToDecimal(seqArray, separator);
    case SequenceRepresentation::Binary:
        return seqArrayToBinary(seqArray, separator);
    default:
        return {};
    }
}

} // namespace Common_Function
