#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The CRC forms of a checksum specifier: the predefined names ("CRC-16", "CRC-MODBUS", ...) and
// the explicit form "CRC:width,poly,init,xorout,refin,refout", each with an optional leading
// minus that asks for the two's complement of the result.
namespace ChecksumSpec {

struct CrcSpec
{
    int32_t width = 0; // 1 to 32
    uint32_t polynomial = 0;
    uint32_t initialRemainder = 0;
    uint32_t finalXOR = 0;
    bool reflectedInput = false;
    bool reflectedOutput = false;
    // Never set for width 32, whose result stays as it is.
    bool negate = false;
};

// Reads an upper-cased specifier; nothing when it is no CRC form or a field is unreadable.
std::optional<CrcSpec> parseCrcSpec(const QString &specifier);

} // namespace ChecksumSpec
