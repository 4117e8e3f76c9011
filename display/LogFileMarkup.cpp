#include "display/LogFileMarkup.h"

#include "platform/AnsiCodePage.h"
#include "platform/RtfWriter.h"

#include <algorithm>

namespace MdLogFile {
namespace {

constexpr uint32_t black = 0x000000;

uint32_t rgbOf(int32_t colour)
{
    return static_cast<uint32_t>(redOf(colour) << 16 | greenOf(colour) << 8 | blueOf(colour));
}

QByteArray lineBreaksAs(QByteArray text, const char *lineBreak)
{
    return text.replace("\r\n", lineBreak);
}

} // namespace

QByteArray htmlEscape(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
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
    return RtfWriter::escapeAnsi(text).replace('\f', "\\line ");
}

QByteArray rtfPlainText(QByteArrayView text)
{
    return lineBreaksAs("\\cf4 " + rtfEscape(text), "\\par\r\n");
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
    const bool lineBreakOnly = text == QByteArrayView("\r\n");
    const Style &style = m_styles[static_cast<size_t>(std::clamp(colourIndex, 0, 2))];
    if (format == formatHtml) {
        QByteArray out;
        if (lineBreakOnly) {
            out = text.toByteArray();
        } else {
            const QByteArray data = style.htmlOpen + htmlEscape(text) + style.htmlClose;
            out = style.htmlParts.join(data);
        }
        return lineBreaksAs(out, "<br>\r\n");
    }
    const QByteArray out = lineBreakOnly ? text.toByteArray() : style.rtfBefore + rtfEscape(text) + style.rtfAfter;
    return lineBreaksAs(out, "\\line\r\n");
}

} // namespace MdLogFile
