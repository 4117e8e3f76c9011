/*
 * Turns paragraphs of formatted runs into one RTF document. write() first walks all runs through
 * tablesOf() to collect fonts and colours, opens the document with head(), then walks the runs
 * again, sending their text through escapeText() and adding format words only where the format
 * changes. The indexes formatWords() writes are positions in the tables head() printed, so both
 * must come from the same Tables value. head() leaves its group open, and write() adds the closing
 * brace.
 */
#include "platform/RtfWriter.h"

#include "platform/AnsiCodePage.h"

#include <algorithm>
#include <array>
#include <utility>

namespace RtfWriter {
namespace {

constexpr int32_t windowsWesternCodePage = 1252;

// Nothing ends the number here: the caller must follow it with a blank or another control word
// before text that may begin with a digit, or a reader takes that digit into the number.
void appendNumber(QByteArray &out, const char *controlWord, int64_t value)
{
    out += controlWord;
    out += QByteArray::number(value);
}

void appendHexEscape(QByteArray &out, int byte)
{
    static const char digits[] = "0123456789abcdef";
    out += "\\'";
    out += digits[(byte >> 4) & 0xF];
    out += digits[byte & 0xF];
}

// The fonts and colours a document's runs use, in the order they first appear.
struct Tables
{
    QStringList fonts;
    std::vector<uint32_t> colours;

    int fontIndex(const QString &family) const
    {
        // The search starts at 1 just as in tablesOf(): with Calibri as the default and a run that
        // names Calibri, the list is Calibri, Calibri and the run gets 1, not 0.
        return family.isEmpty() ? 0 : static_cast<int>(fonts.indexOf(family, 1));
    }
    int colourIndex(const std::optional<uint32_t> &colour) const
    {
        if (!colour)
            return 0;
        // Counted from 1 because 0 is the automatic colour: the second colour collected sits at
        // position 1 and gives 2. tablesOf() has to have seen the colour, otherwise the result
        // points past the table.
        return static_cast<int>(std::find(colours.begin(), colours.end(), *colour) - colours.begin()) + 1;
    }
};

Tables tablesOf(const RtfContent &content, const QString &defaultFont)
{
    // The default font stands alone at index 0, so that runs in it come back without a font
    // of their own even when another run names the same family.
    Tables tables { { defaultFont }, {} };
    for (const RtfParagraph &paragraph : content.paragraphs) {
        for (const RtfRun &run : paragraph.runs) {
            const RtfRunFormat &format = run.format;
            if (!format.fontFamily.isEmpty() && tables.fonts.indexOf(format.fontFamily, 1) < 0)
                tables.fonts.append(format.fontFamily);
            if (format.colour
                && std::find(tables.colours.begin(), tables.colours.end(), *format.colour)
                    == tables.colours.end())
                tables.colours.push_back(*format.colour);
        }
    }
    return tables;
}

// "\plain" and the format's control words: the same whatever format came before.
QByteArray formatWords(const RtfRunFormat &format, const Tables &tables)
{
    // "\plain" switches bold, italic and underline off and returns to the font "\deff0" names, so
    // only what is set needs a word and a run without a font family needs no "\f".
    QByteArray out = "\\plain";
    if (!format.fontFamily.isEmpty())
        appendNumber(out, "\\f", tables.fontIndex(format.fontFamily));
    if (format.halfPoints > 0)
        appendNumber(out, "\\fs", format.halfPoints);
    if (format.colour)
        appendNumber(out, "\\cf", tables.colourIndex(format.colour));
    if (format.bold)
        out += "\\b";
    if (format.italic)
        out += "\\i";
    if (format.underline)
        out += "\\ul";
    // The blank ends the last control word and is not shown; without it the text "2" after "\fs24"
    // would read as "\fs242".
    out += ' ';
    return out;
}

} // namespace

int32_t charsetFromCodepage(int32_t codePage)
{
    static constexpr std::array<std::pair<int32_t, int32_t>, 12> charsets { { { 874, 222 }, { 932, 128 },
        { 936, 134 }, { 949, 129 }, { 950, 136 }, { 1250, 238 }, { 1251, 204 }, { 1253, 161 }, { 1254, 162 },
        { 1255, 177 }, { 1256, 178 }, { 1257, 186 } } };
    for (const auto &[page, charset] : charsets) {
        if (page == codePage)
            return charset;
    }
    return 0;
}

QByteArray head(const Head &head)
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (qsizetype index = 0; index < head.fonts.size(); ++index) {
        appendNumber(out, "{\\f", index);
        out += "\\fnil";
        if (head.codePage != windowsWesternCodePage)
            appendNumber(out, "\\cpg", head.codePage);
        appendNumber(out, "\\fcharset", head.charset);
        out += ' ';
        // A semicolon would end the entry.
        out += escapeText(head.fonts[index]).replace(";", "\\'3b");
        out += ";}";
    }
    // The lone semicolon is the empty entry 0, the automatic colour, so the first listed colour
    // becomes "\cf1".
    out += "}{\\colortbl ;";
    for (const uint32_t colour : head.colours) {
        // The colour is 0xRRGGBB: 0x048106 gives "\red4\green129\blue6".
        appendNumber(out, "\\red", (colour >> 16) & 0xFF);
        appendNumber(out, "\\green", (colour >> 8) & 0xFF);
        appendNumber(out, "\\blue", colour & 0xFF);
        out += ';';
    }
    out += "}\\f0";
    appendNumber(out, "\\fs", head.halfPoints);
    out += ' ';
    return out;
}

QByteArray escapeAnsi(QByteArrayView bytes)
{
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 16);
    for (const char byte : bytes) {
        if (byte == '\\' || byte == '{' || byte == '}')
            out += '\\';
        out += byte;
    }
    return out;
}

QByteArray escapeText(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar character : text) {
        const char16_t unit = character.unicode();
        if (unit == '\\' || unit == '{' || unit == '}') {
            out += '\\';
            out += static_cast<char>(unit);
        } else if (unit == '\t') {
            out += "\\tab ";
        } else if (unit == 0x2028) {
            out += "\\line ";
        } else if (unit >= 0x20 && unit < 0x80) {
            out += static_cast<char>(unit);
        } else if (const int byte = AnsiCodePage::code(unit); byte >= 0 && !character.isSurrogate()) {
            appendHexEscape(out, byte);
        } else {
            // The reader skips the one fall-back character after it ("\uc1", the default).
            appendNumber(out, "\\u", static_cast<int16_t>(unit));
            out += '?';
        }
    }
    return out;
}

QByteArray write(const RtfContent &content, const QString &defaultFont, int32_t defaultHalfPoints)
{
    const Tables tables = tablesOf(content, defaultFont);
    QByteArray out = head({ tables.fonts, windowsWesternCodePage, 0, tables.colours, defaultHalfPoints });
    // Empty until the first run, which therefore gets its format words even when its format is the
    // default one.
    std::optional<RtfRunFormat> current;
    for (size_t index = 0; index < content.paragraphs.size(); ++index) {
        if (index > 0) {
            // An empty line has no text of its own: its mark does not carry on an underline,
            // so that text typed on it later is not underlined either.
            if (content.paragraphs[index - 1].runs.empty() && current && current->underline) {
                current->underline = false;
                out += formatWords(*current, tables);
            }
            // The line break also ends the control word, so no blank is needed before the next
            // text; readers ignore the CR LF itself.
            out += "\\par\r\n";
        }
        for (const RtfRun &run : content.paragraphs[index].runs) {
            if (current != run.format) {
                out += formatWords(run.format, tables);
                current = run.format;
            }
            out += escapeText(run.text);
        }
    }
    out += '}';
    return out;
}

} // namespace RtfWriter
