#pragma once

#include "platform/RtfContent.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <vector>

// Writes RTF as the program's documents use it (log files, the clipboard, printing, the project
// notes): one head with font and colour tables, then text with colours, bold, italic and
// underline, "\line" and "\par". Text is written in the Windows-1252 code page: a character the
// code page has goes as itself below 128 and as "\'hh" above, any other as "\uN?". Any thread.
namespace RtfWriter {

struct Head
{
    // Font table entries \f0, \f1, ...; the first is the document's default font.
    QStringList fonts;
    // Code page of the fonts: written into each font entry as "\cpgN" unless it is 1252.
    int32_t codePage = 1252;
    int32_t charset = 0;
    // Colour table entries 1, 2, ... (0xRRGGBB) after the automatic colour 0.
    std::vector<uint32_t> colours;
    // Font size in half points set after the tables.
    int32_t halfPoints = 24;
};

// "{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fnil\fcharset0 Consolas;}}{\colortbl ;\red4\green129
// \blue6;...}\f0\fs20 ": the document opened and not closed, ending in a blank.
QByteArray head(const Head &head);

// The RTF charset of a Windows code page (0 for any the table does not name).
int32_t charsetFromCodepage(int32_t codePage);

// Bytes already in the code page with "\", "{" and "}" escaped; every other byte stays as it is.
QByteArray escapeAnsi(QByteArrayView bytes);

// Text as RTF: the three special characters escaped, tab as "\tab ", U+2028 as "\line ", the
// code page's characters above 127 and control characters as "\'hh", the rest as "\uN?".
QByteArray escapeText(QStringView text);

// A whole document: the fonts of the runs (after defaultFont, the font of runs without one),
// the colours of the runs, then every paragraph, separated by "\par" and CR LF, and "}". The
// mark of an empty paragraph is never underlined.
QByteArray write(const RtfContent &content, const QString &defaultFont = QStringLiteral("Calibri"),
    int32_t defaultHalfPoints = 22);

} // namespace RtfWriter
