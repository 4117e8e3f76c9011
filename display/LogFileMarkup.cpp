/*
 * Turns logged text into HTML or RTF. Two steps share the work: an Escapes table replaces special
 * bytes and CR LF pairs, and LogMarkup wraps the result in the colour and style of its index. The
 * LogMarkup constructor does the slow part once, splitting the template and building the style
 * strings, so that appendMarkup only copies pieces. Output is made in place: the buffer is grown
 * to the worst case, filled through a moving pointer and cut back to the bytes written.
 */
#include "display/LogFileMarkup.h"

#include "platform/AnsiCodePage.h"
#include "platform/RtfWriter.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace MdLogFile {
namespace {

constexpr uint32_t black = 0x000000;
constexpr QByteArrayView crLf = "\r\n";

// Swaps the outer bytes, as red is the lowest byte of a stored colour: 0x0000FF becomes 0xFF0000.
uint32_t rgbOf(int32_t colour)
{
    return static_cast<uint32_t>(redOf(colour) << 16 | greenOf(colour) << 8 | blueOf(colour));
}

char *copied(char *to, const char *from, qsizetype count)
{
    // An empty piece may have no bytes at all.
    if (count > 0)
        std::memcpy(to, from, static_cast<size_t>(count));
    return to + count;
}

char *copied(char *to, QByteArrayView bytes)
{
    return copied(to, bytes.data(), bytes.size());
}

// What some bytes become, and what a CR LF pair becomes. Marking up runs for every piece of
// logged text, hundreds of kilobytes a second: one pass finds the bytes to change sixteen at a
// time and copies the runs between them straight into the output.
class Escapes
{
public:
    explicit Escapes(QByteArrayView lineBreak)
        : m_lineBreak(lineBreak)
    {
        // Places that replace does not fill keep searching for CR, which is harmless, whereas a
        // zero left there would stop the scan at NUL bytes.
        m_stops.fill('\r');
        // A line break replaces two bytes, so its share for each byte is half its length, rounded
        // up: a seven-byte break counts as 4. The worst case relies on this, since escapeInto
        // checks no bounds.
        m_growth = std::max<qsizetype>(1, (lineBreak.size() + 1) / 2);
    }

    // Takes at most four different bytes, so that one of the five places still holds CR. The view
    // is kept, not the bytes, so the replacement must outlive this object.
    void replace(char byte, QByteArrayView by)
    {
        m_replacement[static_cast<unsigned char>(byte)] = by;
        m_stops[m_stopCount++] = static_cast<unsigned char>(byte);
        m_growth = std::max(m_growth, by.size());
    }

    // The most bytes text can become.
    qsizetype worstSize(QByteArrayView text) const { return text.size() * m_growth; }

    // Writes the escaped text at to, which has room for worstSize(text); returns its end.
    char *escapeInto(char *to, QByteArrayView text) const
    {
        const char *from = text.data();
        const char *const end = from + text.size();
        while (from < end) {
            const char *stop = nextStop(from, end);
            to = copied(to, from, stop - from);
            if (stop == end)
                break;
            const auto byte = static_cast<unsigned char>(*stop);
            from = stop + 1;
            // Only a pair within the same text counts as a line break. A lone CR has no
            // replacement and is copied as it is, and so is a CR that ends the text, even if the
            // next text begins with LF.
            if (byte == '\r' && from < end && *from == '\n') {
                to = copied(to, m_lineBreak);
                ++from;
            } else if (const QByteArrayView by = m_replacement[byte]; !by.isNull()) {
                to = copied(to, by);
            } else {
                *to++ = static_cast<char>(byte);
            }
        }
        return to;
    }

    void appendTo(QByteArray &out, QByteArrayView text) const
    {
        const qsizetype start = out.size();
        // The resize may move the buffer, so the output pointer is taken after it, and text must
        // not point into out.
        out.resize(start + worstSize(text));
        out.resize(escapeInto(out.data() + start, text) - out.constData());
    }

    QByteArray applied(QByteArrayView text) const
    {
        QByteArray out;
        appendTo(out, text);
        return out;
    }

private:
    using Block = unsigned char __attribute__((vector_size(16)));

    // The first byte at or after from that is replaced, or CR; end when there is none.
    const char *nextStop(const char *from, const char *end) const
    {
        for (; end - from >= 16; from += 16) {
            Block block;
            std::memcpy(&block, from, sizeof block);
            // Each byte of found becomes all ones where the block holds one of the stop bytes and
            // zero elsewhere.
            auto found = block == m_stops[0];
            for (size_t i = 1; i < m_stops.size(); ++i)
                found |= block == m_stops[i];
            uint64_t halves[2];
            std::memcpy(halves, &found, sizeof halves);
            // The first byte in memory is the lowest of its half, given little-endian order, so
            // the trailing zero bits count the bytes before the match: 24 zero bits mean byte 3 of
            // the half.
            if (halves[0] != 0)
                return from + std::countr_zero(halves[0]) / 8;
            if (halves[1] != 0)
                return from + 8 + std::countr_zero(halves[1]) / 8;
        }
        // Fewer than sixteen bytes are left here; loading a whole block would read past the end of
        // the text.
        for (; from < end; ++from) {
            if (std::find(m_stops.begin(), m_stops.end(), static_cast<unsigned char>(*from)) != m_stops.end())
                return from;
        }
        return end;
    }

    std::array<QByteArrayView, 256> m_replacement {};
    QByteArrayView m_lineBreak;
    // The bytes replaced (four at most), and CR, which also fills the places left.
    std::array<unsigned char, 5> m_stops {};
    size_t m_stopCount = 0;
    // The most bytes one byte of text can become.
    qsizetype m_growth = 1;
};

Escapes htmlEscapes(QByteArrayView lineBreak)
{
    Escapes escapes(lineBreak);
    escapes.replace('&', "&amp;");
    escapes.replace('<', "&lt;");
    escapes.replace('>', "&gt;");
    escapes.replace('"', "&quot;");
    return escapes;
}

Escapes rtfEscapes(QByteArrayView lineBreak)
{
    Escapes escapes(lineBreak);
    escapes.replace('\\', "\\\\");
    escapes.replace('{', "\\{");
    escapes.replace('}', "\\}");
    escapes.replace('\f', "\\line ");
    return escapes;
}

// The tables hold views of string literals, which last as long as the program. Those named for
// data also mark up line breaks; html and rtf leave CR LF as it is.
const Escapes html = htmlEscapes(crLf);
const Escapes htmlData = htmlEscapes("<br>\r\n");
const Escapes rtf = rtfEscapes(crLf);
const Escapes rtfData = rtfEscapes("\\line\r\n");
const Escapes rtfInformation = rtfEscapes("\\par\r\n");

} // namespace

QByteArray htmlEscape(QByteArrayView text)
{
    return html.applied(text);
}

int redOf(int32_t colour)
{
    return colour & 0xFF;
}

int greenOf(int32_t colour)
{
    return (colour >> 8) & 0xFF;
}

int blueOf(int32_t colour)
{
    return (colour >> 16) & 0xFF;
}

QByteArray colorToHtml(int32_t colour)
{
    // The padding keeps leading zeros that the number drops: a stored 0xFF0000 is blue, gives "FF"
    // and becomes "0000FF".
    return QByteArray::number(rgbOf(colour), 16).toUpper().rightJustified(6, '0');
}

QByteArray rtfEscape(QByteArrayView text)
{
    return rtf.applied(text);
}

QByteArray rtfPlainText(QByteArrayView text)
{
    // Colour 4 is the black that buildRtfHeader adds after the text colours; the two must change
    // together.
    QByteArray out = "\\cf4 ";
    rtfInformation.appendTo(out, text);
    return out;
}

QByteArray buildRtfHeader(const DisplaySettings &settings)
{
    RtfWriter::Head head;
    head.fonts = QStringList { commWindowFontName(settings) };
    head.codePage = settings.rtfAnsiCodepage;
    head.charset = RtfWriter::charsetFromCodepage(settings.rtfAnsiCodepage);
    for (const int32_t colour : settings.textColor)
        head.colours.push_back(rgbOf(colour));
    head.colours.push_back(black);
    // RTF counts font sizes in half points, so size 10 becomes 20.
    head.halfPoints = settings.fontSize * 2;
    return RtfWriter::head(head);
}

LogMarkup::LogMarkup(const DisplaySettings &settings, const QString &dataElementTemplate)
{
    const QByteArray elementTemplate = AnsiCodePage::encode(dataElementTemplate);
    for (size_t index = 0; index < m_styles.size(); ++index) {
        Style &style = m_styles[index];
        // The colour goes in first: data put in afterwards are never searched for placeholders.
        QByteArray element = elementTemplate;
        element.replace("%TEXTCOLOR%", colorToHtml(settings.textColor[index]));
        element.replace("\r\n", "<br>\r\n");
        // Splits at each placeholder: text on both sides of one %DATA% gives two parts and one
        // data place. A template without the placeholder gives a single part and no data place, so
        // the logged text does not appear in its output.
        for (qsizetype from = 0;;) {
            const qsizetype at = element.indexOf("%DATA%", from);
            style.htmlParts.append(element.mid(from, at < 0 ? -1 : at - from));
            if (at < 0)
                break;
            from = at + 6;
        }
        style.dataPlaces = style.htmlParts.size() - 1;
        for (const QByteArray &part : std::as_const(style.htmlParts))
            style.htmlSize += part.size();
        // Colour numbers start at 1 here, so index 0 uses "\cf1 ".
        style.rtfBefore = "\\cf" + QByteArray::number(static_cast<int>(index) + 1) + ' ';
        if (settings.textBold[index]) {
            // Each style is put outside those before it, in front when opening and at the end when
            // closing, so the tags nest properly: bold and italic open as i, b and close as b, i.
            style.htmlOpen = "<b>" + style.htmlOpen;
            style.htmlClose += "</b>";
            style.rtfBefore = "\\b" + style.rtfBefore;
            style.rtfAfter += "\\b0 ";
        }
        if (settings.textItalics[index]) {
            style.htmlOpen = "<i>" + style.htmlOpen;
            style.htmlClose += "</i>";
            style.rtfBefore = "\\i" + style.rtfBefore;
            style.rtfAfter += "\\i0 ";
        }
        if (settings.textUnderline[index]) {
            style.htmlOpen = "<u>" + style.htmlOpen;
            style.htmlClose += "</u>";
            style.rtfBefore = "\\ul" + style.rtfBefore;
            style.rtfAfter += "\\ulnone";
        }
    }
}

QByteArray LogMarkup::addMarkup(int colourIndex, int format, QByteArrayView text) const
{
    QByteArray out;
    appendMarkup(out, colourIndex, format, text);
    return out;
}

void LogMarkup::appendMarkup(QByteArray &out, int colourIndex, int format, QByteArrayView text) const
{
    if (format != formatHtml && format != formatRtf) {
        out += text;
        return;
    }
    const bool html = format == formatHtml;
    const Escapes &escapes = html ? htmlData : rtfData;
    if (text == crLf) {
        escapes.appendTo(out, text);
        return;
    }
    // An index out of range takes the nearest style: -1 uses 0 and 7 uses 2.
    const Style &style = m_styles[static_cast<size_t>(std::clamp(colourIndex, 0, 2))];
    // Made in place: room for the most it can become, cut back to what was written.
    const qsizetype start = out.size();
    // The room is for every byte growing to the longest replacement. In HTML that is six bytes, so
    // "a<b" reserves 18 for the text at each data place and uses 6.
    const qsizetype worst = escapes.worstSize(text);
    char *to = nullptr;
    if (html) {
        out.resize(start + style.htmlSize
            + (worst + style.htmlOpen.size() + style.htmlClose.size()) * style.dataPlaces);
        // There is a first part even for an empty template, as the constructor appends one before
        // it leaves its loop.
        to = copied(out.data() + start, style.htmlParts.first());
        for (qsizetype part = 1; part < style.htmlParts.size(); ++part) {
            to = copied(to, style.htmlOpen);
            to = escapes.escapeInto(to, text);
            to = copied(to, style.htmlClose);
            to = copied(to, style.htmlParts[part]);
        }
    } else {
        out.resize(start + style.rtfBefore.size() + worst + style.rtfAfter.size());
        to = copied(out.data() + start, style.rtfBefore);
        to = escapes.escapeInto(to, text);
        to = copied(to, style.rtfAfter);
    }
    out.resize(to - out.constData());
}

} // namespace MdLogFile
