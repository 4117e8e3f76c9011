// The texts the control shows for its elements.

#include "editors/EditSequenceModel.h"

#include "platform/AnsiCodePage.h"
#include "sequence/SequenceCodec.h"

#include <array>

namespace {

using Role = EditSequenceModel::Role;

// Meant for negative elements, the special characters; those not listed count as function
// characters.
Role roleOfSpecial(SequenceElement e)
{
    switch (e) {
    case SpecialCharacter::AnyByte:
    case SpecialCharacter::OptionalByte:
        return Role::wildcard;
    case SpecialCharacter::MaskedByte:
    case SpecialCharacter::NotByte:
        return Role::matchOperator;
    default:
        return Role::functionCharacter;
    }
}

// A byte in ASCII: itself when it can be seen, its control-character name, or its HEX value.
QString asciiByteText(SequenceElement e)
{
    if (e < 32)
        return Common_Function::controlCharName(e, true);
    const QChar character = AnsiCodePage::character(static_cast<uint8_t>(e));
    // The plain space is shown as itself although isSpace() holds for it; other space characters
    // could not be told from it and fall through to HEX.
    if (e == ' ' || (character.isPrint() && !character.isSpace()))
        return QString(character);
    // Two digits padded with zero and in capitals: 127 is written as <7F>.
    return QStringLiteral("<%1>").arg(e, 2, 16, QLatin1Char('0')).toUpper();
}

QString elementText(SequenceElement e, int32_t representation)
{
    // A special character is the negated code of its symbol, so -63 would show as <?>.
    if (representation == SequenceRepresentation::ASCII) {
        if (e >= 0)
            return asciiByteText(e);
        return QLatin1Char('<') + AnsiCodePage::character(static_cast<uint8_t>(-e)) + QLatin1Char('>');
    }
    const std::array<SequenceElement, 2> single = { e, sequenceEndMarker };
    return Common_Function::seqArrayToText(representation, single, false);
}

} // namespace

std::vector<EditSequenceModel::Token> EditSequenceModel::tokens() const
{
    std::vector<Token> result;
    result.reserve(m_elements.size());
    // Goes group by group, because an operand is an ordinary byte value that only its place behind
    // a special character gives away. groupEnd() has to lie beyond start, or the loop would not
    // advance.
    for (int32_t start = 0; start < size();) {
        const int32_t end = groupEnd(start);
        for (int32_t i = start; i < end; ++i) {
            const SequenceElement e = m_elements[std::size_t(i)];
            Token token;
            // The digits are shown as typed, since the element's value alone cannot tell "0" from
            // "00".
            if (i == m_open) {
                token.text = m_openDigits;
                token.open = true;
            } else {
                token.text = elementText(e, m_editMode);
            }
            // The operand test comes first: an operand below 32 would otherwise take the colour of
            // a control character. What matches no case keeps the default role, data.
            if (i > start)
                token.role = Role::operand;
            else if (e < 0)
                token.role = roleOfSpecial(e);
            else if (e < 32 && m_editMode == SequenceRepresentation::ASCII)
                token.role = Role::controlCharacter;
            result.push_back(std::move(token));
        }
        start = end;
    }
    return result;
}
