/*
 * Keeps the pending bytes as ready text in fixed arrays. Digits are copied from tables to offsets
 * computed from one shared byte count, while ASCII text has its own length because a byte may
 * yield several characters or none. Callers check the room before they append.
 */
#include "display/CommLineBuffers.h"

#include <cstring>

namespace {

// The digits of every byte value, computed once: two HEX, three decimal and eight binary.
struct DigitTables
{
    std::array<std::array<char, 2>, 256> hex;
    std::array<std::array<char, 3>, 256> decimal;
    std::array<std::array<char, 8>, 256> binary;

    DigitTables()
    {
        constexpr char hexDigits[] = "0123456789ABCDEF";
        for (int v = 0; v < 256; ++v) {
            // Byte 165 gives "A5", "165" and "10100101".
            hex[v] = { hexDigits[v >> 4], hexDigits[v & 15] };
            decimal[v] = { char('0' + v / 100), char('0' + v / 10 % 10), char('0' + v % 10) };
            for (int bit = 0; bit < 8; ++bit)
                binary[v][bit] = (v >> (7 - bit)) & 1 ? '1' : '0';
        }
    }
};

const DigitTables &digitTables()
{
    static const DigitTables tables;
    return tables;
}

} // namespace

CommLineBuffers::CommLineBuffers()
{
    // appendByte never writes the separators, so this fill must stay.
    m_hex.fill(' ');
    m_decimal.fill(' ');
    m_binary.fill(' ');
    digitTables();
}

void CommLineBuffers::appendAscii(std::string_view text)
{
    // Does not check the room; asciiFits must hold for the length of text.
    std::memcpy(m_ascii.data() + m_asciiLength, text.data(), text.size());
    m_asciiLength += static_cast<int32_t>(text.size());
}

void CommLineBuffers::appendByte(uint8_t byte, bool hex, bool decimal, bool binary)
{
    // The count must be below byteCapacity. With two bytes pending, HEX digits go to positions 6
    // and 7, and 8 stays blank.
    const DigitTables &t = digitTables();
    if (hex)
        std::memcpy(m_hex.data() + 3 * m_byteCount, t.hex[byte].data(), 2);
    if (decimal)
        std::memcpy(m_decimal.data() + 4 * m_byteCount, t.decimal[byte].data(), 3);
    if (binary)
        std::memcpy(m_binary.data() + 9 * m_byteCount, t.binary[byte].data(), 8);
    ++m_byteCount;
}

std::string_view CommLineBuffers::digits(int representation) const
{
    // Lengths follow the shared count, so ask only for representations that were rendered for all
    // pending bytes; others would show old digits.
    switch (representation) {
    case 1:
        return { m_hex.data(), static_cast<size_t>(3 * m_byteCount) };
    case 2:
        return { m_decimal.data(), static_cast<size_t>(4 * m_byteCount) };
    case 3:
        return { m_binary.data(), static_cast<size_t>(9 * m_byteCount) };
    default:
        return {};
    }
}
