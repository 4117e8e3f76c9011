#pragma once

#include <cstdint>

// One element of a sequence: a data byte 0 to 255, a special character (the negated code of its
// symbol) or the end marker -1 that closes every stored element array.
using SequenceElement = int16_t;

constexpr SequenceElement sequenceEndMarker = -1;

namespace SpecialCharacter {
enum Value : SequenceElement {
    AnyByte = -'?', // wildcard: exactly one arbitrary byte
    OptionalByte = -'#', // wildcard: zero or one arbitrary byte
    Delay = -'&', // function character, one operand: pause or minimum gap in 10 ms units
    Break = -'%', // function character: break signal
    LineControl = -'!', // function character, one operand: modem-line and parity state
    MaskedByte = -'^', // receive only, two operands: mask, then value
    NotByte = -'~', // receive only, one operand: any byte but this one
};

constexpr bool isSpecial(SequenceElement e)
{
    switch (e) {
    case AnyByte:
    case OptionalByte:
    case Delay:
    case Break:
    case LineControl:
    case MaskedByte:
    case NotByte:
        return true;
    default:
        return false;
    }
}

// How many elements after a special character belong to it.
constexpr int32_t operandCount(SequenceElement e)
{
    switch (e) {
    case Delay:
    case LineControl:
    case NotByte:
        return 1;
    case MaskedByte:
        return 2;
    default:
        return 0;
    }
}
} // namespace SpecialCharacter

// The four text forms of a sequence; the value is shared by the lists, the windows and the
// editors, and stored in projects as a number.
namespace SequenceRepresentation {
enum Value : int32_t { ASCII = 0, HEX = 1, Decimal = 2, Binary = 3 };

constexpr bool isValid(int32_t representation)
{
    return representation >= ASCII && representation <= Binary;
}
} // namespace SequenceRepresentation
