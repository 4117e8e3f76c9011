#pragma once

#include "sequence/ClSequence.h"
#include "sequence/SequenceElement.h"

#include <cstdint>
#include <vector>

namespace tess::test {

using Elements = std::vector<int16_t>;

// A sequence holding exactly these elements.
inline ClSequence sequenceOf(const Elements &elements)
{
    ClSequence sequence;
    for (const int16_t e : elements)
        sequence.appendCharacter(e);
    return sequence;
}

// The elements of a sequence, without the end marker.
inline Elements elementsOf(const ClSequence &sequence)
{
    Elements elements;
    for (int32_t i = 0; i < sequence.size(); ++i)
        elements.push_back(sequence.getCharacter(i));
    return elements;
}

// Short names of the special characters, for tables of elements.
namespace special {
constexpr int16_t Any = SpecialCharacter::AnyByte;
constexpr int16_t Opt = SpecialCharacter::OptionalByte;
constexpr int16_t Delay = SpecialCharacter::Delay;
constexpr int16_t Brk = SpecialCharacter::Break;
constexpr int16_t Line = SpecialCharacter::LineControl;
constexpr int16_t Mask = SpecialCharacter::MaskedByte;
constexpr int16_t Not = SpecialCharacter::NotByte;
} // namespace special

} // namespace tess::test
