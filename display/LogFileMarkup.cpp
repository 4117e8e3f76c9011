#include "display/LogFileMarkup.h"

#include "platform/AnsiCodePage.h"
#include "platform/RtfWriter.h"

#include <algorithm>

namespace MdLogFile {
namespace {

constexpr uint32_t black = 0x000000;
constexpr QByteArrayView crLf = "\r\n";

uint32_t rgbOf(int32_t colour)
{
    return static_cast<uint32_t>(redOf(colour) << 16 | greenOf(colour) << 8 | blueOf(colour));
}

// What some bytes become, and what a CR LF pair becomes. Marking up runs for every piece of
// logged text, so it is one pass that copies the bytes between changes in blocks.
struct Escapes
{
    std::array<QByteArrayView, 256> replacement {};
    QByteArrayView lineBreak = crLf;
    // The bytes the pass stops at: those replaced, and CR.
    std::array<bool, 256> special {};

    void replace(char byte, QByteArrayView by)
    {
        replacement[static_cast<unsigned char>(byte)] = by;
        special[static_cast<unsigned char>(byte)] = true;
        special['\r'] = true;
    }

    void appendTo(QByteArray &out, QByteArrayView text) const
    {
        const char *run = text.data();
        const char *const end = run + text.size();
        for (const char *p = run; p < end; ++p) {
            const auto byte = static_cast<unsigned char>(*p);
            if (!special[byte])
                continue;
            if (byte == '\r' && p + 1 < end && p[1] == '\n') {
                out.append(run, p - run).append(lineBreak);
                run = ++p + 1;
            } else if (!replacement[byte].isNull()) {
                out.append(run, p - run).append(replacement[byte]);
                run = p + 1;
            }
        }
        out.append(run, end - run);
    }

    QByteArray applied(QByteArrayView text) const
    {
        QByteArray out;
        out.reserve(text.size() + text.size() / 4 + 16);
        appendTo(out, text);
        return out;
    }
};

Escapes htmlEscapes(QByteArrayView lineBreak)
{
    Escapes escapes;
    escapes.replace('&', "&amp;");
    escapes.replace('<', "&lt;");
    escapes.replace('>', "&gt;");
    escapes.replace('"', "&quot;");
    escapes.lineBreak = lineBreak;
    return escapes;
}

Escapes rtfEscapes(QByteArrayView lineBreak)
{
    Escapes escapes;
    escapes.replace('\\', "\\\\");
    escapes.replace('{', "\\{");
    escapes.replace('}', "\\}");
    escapes.replace('\f', "\\line ");
    escapes.lineBreak = lineBreak;
    return escapes;
}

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
    return QByteArray::number(rgbOf(colour), 16).toUpper().rightJustified(6, '0');
}

QByteArray rtfEscape(QByteArrayView text)
{
    return rtf.applied(text);
}

QByteArray rtfPlainText(QByteArrayView text)
{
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
        for (qsizetype from = 0;;) {
            const qsizetype at = element.indexOf("%DATA%", from);
            style.htmlParts.append(element.mid(from, at < 0 ? -1 : at - from));
            if (at < 0)
                break;
            from = at + 6;
        }
        style.rtfBefore = "\\cf" + QByteArray::number(static_cast<int>(index) + 1) + ' ';
        if (settings.textBold[index]) {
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
    if (format != formatHtml && format != formatRtf)
        return text.toByteArray();
    const bool html = format == formatHtml;
    const Escapes &escapes = html ? htmlData : rtfData;
    if (text == crLf)
        return escapes.applied(text);
    const Style &style = m_styles[static_cast<size_t>(std::clamp(colourIndex, 0, 2))];
    QByteArray out;
    out.reserve(text.size() + text.size() / 4 + 96);
    if (html) {
        out += style.htmlParts.first();
        for (qsizetype part = 1; part < style.htmlParts.size(); ++part) {
            out += style.htmlOpen;
            escapes.appendTo(out, text);
            out += style.htmlClose;
            out += style.htmlParts[part];
        }
    } else {
        out += style.rtfBefore;
        escapes.appendTo(out, text);
        out += style.rtfAfter;
    }
    return out;
}

} // namespace MdLogFile
