#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The text of the bytes of one direction that wait to be output, in the four representations.
// Written in place: HEX, Decimal and Binary digits go to positions computed from one byte count
// into buffers created as blanks, so the separating blanks are never written and any prefix is
// already separated; nothing is concatenated per byte. GUI thread only.
class CommLineBuffers
{
public:
    // Bytes the buffers hold; an ASCII byte takes at most 8 characters (a line break, a control
    // character name and the byte itself).
    static constexpr int32_t byteCapacity = 8287;
    static constexpr int32_t asciiCapacity = 8 * byteCapacity;

    CommLineBuffers();

    int32_t byteCount() const { return m_byteCount; }
    int32_t asciiLength() const { return m_asciiLength; }
    // Room for n more ASCII characters.
    bool asciiFits(int32_t n) const { return m_asciiLength + n <= asciiCapacity; }

    void appendAscii(char c) { m_ascii[m_asciiLength++] = c; }
    void appendAscii(std::string_view text);
    // The digits of the byte at the current count in the representations asked for; then the
    // count grows by one.
    void appendByte(uint8_t byte, bool hex, bool decimal, bool binary);

    std::string_view ascii() const { return { m_ascii.data(), static_cast<size_t>(m_asciiLength) }; }
    // The pending bytes in a representation (1 HEX, 2 Decimal, 3 Binary), each followed by a
    // blank.
    std::string_view digits(int representation) const;

    void clearAscii() { m_asciiLength = 0; }
    void clearBytes() { m_byteCount = 0; }

private:
    std::array<char, asciiCapacity> m_ascii;
    std::array<char, 3 * byteCapacity> m_hex;
    std::array<char, 4 * byteCapacity> m_decimal;
    std::array<char, 9 * byteCapacity> m_binary;
    int32_t m_asciiLength = 0;
    int32_t m_byteCount = 0;
};
