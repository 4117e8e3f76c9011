#pragma once

#include "platform/RtfContent.h"

#include <QByteArrayView>
#include <QString>
#include <cstdint>

// Reads RTF from outside (notes files, the clipboard) into rich text: groups, the font and
// colour tables, "\f", "\fs", "\cf", "\b", "\i", "\ul", "\plain", "\par", "\line", "\tab", the
// escapes "\'hh" (through the Windows-1252 code page) and "\uN" with its "\ucN" fall-back
// count; raw bytes above 127 are code-page characters too. Every other destination (pictures,
// embedded objects, style sheets, "\*" groups, ...) is skipped unread: nothing in the file is
// ever run or loaded. The input is untrusted: its size and the depth of its groups are bounded,
// numbers are clamped, and malformed input gives an error text instead of content. Any thread.
namespace RtfReader {

inline constexpr qsizetype maximumSize = 64 * 1024 * 1024;
inline constexpr int32_t maximumDepth = 256;

struct Result
{
    RtfContent content;
    // Empty when the document was read; otherwise why not, and the content is empty.
    QString error;

    bool ok() const { return error.isEmpty(); }
};

Result read(QByteArrayView rtf);

} // namespace RtfReader
