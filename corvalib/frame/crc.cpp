#include "corvalib/frame/crc.h"

#include <algorithm>
#include <array>

namespace corvalib {

namespace {

constexpr std::array<uint32_t, 14> standardRates
    = { 110, 150, 300, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600 };

} // namespace

namespace {

// Each byte with its bits in reverse order.
constexpr std::array<uint8_t, 256> reversedBytes = [] {
    std::array<uint8_t, 256> table {};
    for (uint32_t byte = 0; byte < 256; ++byte) {
        uint32_t reversed = 0;
        for (int bit = 0; bit < 8; ++bit)
            reversed |= ((byte >> bit) & 1U) << (7 - bit);
        table[byte] = static_cast<uint8_t>(reversed);
    }
    return table;
}();

} // namespace

uint32_t crcReflect(uint32_t value, int bits)
{
    // Byte by byte: a frame check reflects every input byte and the result.
    uint32_t reversed = 0;
    for (int shift = 0; shift < 32; shift += 8)
        reversed = reversed << 8 | reversedBytes[(value >> shift) & 0xFFU];
    return bits <= 0 ? 0 : bits >= 32 ? reversed : reversed >> (32 - bits);
}

uint32_t calcCrc(const CrcParameters &parameters, const int16_t *data, int32_t first, int32_t last)
{
    // An order outside 1 to 32 would shift by a negative or too large count.
    const int order = std::clamp(parameters.order, 1, 32);
    const uint32_t top = uint32_t { 1 } << (order - 1);
    const uint32_t mask = ((top << 1) - 2U) | 1U; // 2^order - 1, also for order 32
    uint32_t crc = parameters.init;
    // The buffer starts at index 0; a negative first index would read before it.
    for (int64_t i = std::max(first, 0); i <= last; ++i) {
        uint32_t c = static_cast<uint8_t>(data[i]);
        if (parameters.refIn)
            c = crcReflect(c, 8);
        for (uint32_t bit = 0x80; bit != 0; bit >>= 1) {
            uint32_t feedback = crc & top;
            crc <<= 1;
            if ((c & bit) != 0)
                feedback ^= top;
            if (feedback != 0)
                crc ^= parameters.polynom;
        }
    }
    if (parameters.refOut)
        crc = crcReflect(crc, order);
    return (crc ^ parameters.xorOut) & mask;
}

int32_t alignToStdBitrate(int32_t rate)
{
    // 64-bit products: 105 * rate overflows 32 bits from about 40.9 million on.
    const uint64_t measured = static_cast<uint32_t>(rate);
    for (uint32_t standard : standardRates) {
        if (100 * measured >= uint64_t { 95 } * standard && 100 * measured <= uint64_t { 105 } * standard)
            return static_cast<int32_t>(standard);
    }
    return rate;
}

} // namespace corvalib
