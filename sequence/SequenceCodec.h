#pragma once

#include "sequence/SequenceElement.h"

#include <QString>
#include <array>
#include <cstdint>
#include <span>

// The text codec of sequences: the formatters of the four representations, the token reader and
// scanner of the parser, control-character names and the allowed-symbol sets. Part of the
// Common_Function namespace; programming errors here are reported with the module text
// "Common Function". GUI thread; the token table is built once, on first use.
namespace Common_Function {

// 1, 2, 3 or 8 characters per element for ASCII, HEX, Decimal, Binary; 0 for anything else.
int32_t digitsPerCharacter(int32_t representation);

// The special characters a send sequence may hold: "?#&%!".
QString sendSeqAllowedSpecialChars();
// The special characters a receive sequence may hold: "?#%&!^~".
QString receiveSeqAllowedSpecialChars();

// How many elements a filter removes at this element: 0 for data bytes, the end marker and
// special characters whose symbol is in allowed; otherwise the special character and its
// operands.
int32_t specialCharRemoveCount(SequenceElement element, const QString &allowed);

// "NUL" ... "US" for the codes 0 to 31, "<NUL>" with brackets; "" for any other code.
QString controlCharName(int16_t code, bool withBrackets);
// The plain-language description of the codes 0 to 31; "" for any other code.
QString controlCharDescription(int16_t code);
// Eight binary digits of the low byte, most significant first.
QString formatBinary8(int16_t value);

// The text of the elements up to the first -1 (the array's last entry is never read), with a
// blank between consecutive elements when separator is set.
QString seqArrayToAscii(std::span<const SequenceElement> seqArray, bool separator);
QString seqArrayToHex(std::span<const SequenceElement> seqArray, bool separator);
QString seqArrayToDecimal(std::span<const SequenceElement> seqArray, bool separator);
QString seqArrayToBinary(std::span<const SequenceElement> seqArray, bool separator);
// The formatter of a representation; "" for a value outside 0 to 3.
QString seqArrayToText(int32_t representation, std::span<const SequenceElement> seqArray, bool separator);

// The value 0 to 255 of one token of a representation, or -1 when the token is none. An empty
// token counts as 0 in HEX, Decimal and Binary. Internal error 1002 for a representation
// outside 0 to 3, 1000 for an empty ASCII token.
int16_t readCharacterValue(const QString &token, int32_t representation);

// Scans text from pos (1-based) for the next element token: exactly digitsPerCharacter wide and
// set apart by whitespace, a number or a special token. When found, value holds the element and
// pos stands behind the token; otherwise pos is behind the text. Internal error 1003 for pos
// outside 1 to the length of text, 1002 for a representation without a digit count.
bool GetSequenceCharacterFromString(
    const QString &text, int32_t &pos, int16_t &value, int32_t representation);

// The parser's tokens of one special character: text[representation] is the short form
// ("? " in HEX), text[representation + 4] the long form ("??"); ASCII has none.
struct SpecialToken
{
    SequenceElement value;
    std::array<QString, 8> text;
};
const std::array<SpecialToken, 7> &specialTokenTables();

} // namespace Common_Function
