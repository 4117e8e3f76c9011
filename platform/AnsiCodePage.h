#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>
#include <cstdint>

// The Windows-1252 code page in which projects, notes, logs and RTF escapes store their text.
// Decoding is total: the five bytes the code page leaves undefined map to the control
// characters of the same value, as Windows does, so every byte string survives a round trip.
// Encoding turns each character the code page lacks (one per code point) into "?".
namespace AnsiCodePage {

inline constexpr char replacementByte = '?';

// The character of one byte.
QChar character(uint8_t byte);

// The byte of one code point, -1 when the code page has no such character.
int code(char32_t codePoint);

QString decode(QByteArrayView bytes);
QByteArray encode(QStringView text);

} // namespace AnsiCodePage
