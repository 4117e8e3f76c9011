/*
 * Converts between bytes and UTF-16 text through one 32-entry table for 0x80 to 0x9F; other bytes
 * equal their code point. decode maps each byte with character, and encode maps each code point
 * back with code, which searches the same table, so both directions stay in step.
 */
#include "platform/AnsiCodePage.h"

#include <array>

namespace AnsiCodePage {
namespace {

// Bytes 0x80 to 0x9F; the undefined ones keep their own value.
constexpr std::array<char16_t, 32> upperControlRange = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

constexpr bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

constexpr bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

QChar character(uint8_t byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(upperControlRange[byte - 0x80]);
    return QChar(static_cast<char16_t>(byte));
}

int code(char32_t codePoint)
{
    // 0x80 to 0x9F must go through the table: U+0081 sits at index 1 and gives 0x81, but U+0080 is
    // not in it and gives -1.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<int>(codePoint);
    for (std::size_t i = 0; i < upperControlRange.size(); ++i) {
        if (upperControlRange[i] == codePoint)
            return static_cast<int>(0x80 + i);
    }
    return -1;
}

QString decode(QByteArrayView bytes)
{
    // Left uninitialized because the loop writes exactly one character for each byte.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes)
        *out++ = character(static_cast<uint8_t>(byte));
    return text;
}

QByteArray encode(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // The bound is tested before the next unit is read. A surrogate without its partner falls
        // through to code, gets -1 and becomes a "?" of its own.
        if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1].unicode())) {
            // A character beyond the basic plane is never in the code page: one "?" for both units.
            ++i;
            bytes.append(replacementByte);
            continue;
        }
        const int byte = code(unit);
        bytes.append(byte < 0 ? replacementByte : static_cast<char>(byte));
    }
    return bytes;
}

} // namespace AnsiCodePage
