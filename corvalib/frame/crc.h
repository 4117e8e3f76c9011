#pragma once

#include <cstdint>

// The parametrised CRC (width 1 to 32, polynomial, initial value, input and output reflection,
// final XOR), bit by bit (only the reflections use a table of reversed bytes), and the rounding of
// a measured bit rate to a standard one.
namespace corvalib {

struct CrcParameters
{
    int32_t order = 32; // clamped to 1..32
    uint32_t polynom = 0; // normal form, without its top bit
    uint32_t init = 0; // used unreflected, as the CRC catalogues define it
    uint32_t xorOut = 0;
    bool refIn = false;
    bool refOut = false;
};

// The low bits of value in reverse order; the bits above are dropped.
uint32_t crcReflect(uint32_t value, int bits);

// The CRC over the low bytes of data[first] to data[last] (inclusive; nothing when first > last),
// with all bits above the order cleared.
uint32_t calcCrc(const CrcParameters &parameters, const int16_t *data, int32_t first, int32_t last);

// The standard rate (110 to 921600) whose 95 % to 105 % window holds rate, else rate unchanged.
int32_t alignToStdBitrate(int32_t rate);

} // namespace corvalib
