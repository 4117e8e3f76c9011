#include "platform/widgets/RtfTextDocument.h"

#include "platform/AnsiCodePage.h"
#include "platform/ClipboardService.h"
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>

namespace RtfTextDocument {
namespace {

QString familyOf(const QTextCharFormat &format)
{
    if (format.hasProperty(QTextFormat::FontFamilies))
        return format.fontFamilies().toStringList().value(0);
    return format.stringProperty(QTextFormat::FontFamily);
}

RtfRunFormat runFormatOf(const QTextCharFormat &format)
{
    RtfRunFormat run;
    run.fontFamily = familyOf(format);
    if (format.hasProperty(QTextFormat::FontPointSize))
        run.halfPoints = static_cast<int32_t>(std::lround(format.fontPointSize() * 2));
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        run.colour = format.foreground().color().rgb() & 0xFFFFFF;
    run.bold = format.fontWeight() >= QFont::Bold;
    run.italic = format.fontItalic();
    run.underline = format.fontUnderline();
    return run;
}

QTextCharFormat charFormatOf(const RtfRunFormat &run)
{
    QTextCharFormat format;
    if (!run.fontFamily.isEmpty())
        format.setFontFamilies({ run.fontFamily });
    if (run.halfPoints > 0)
        format.setFontPointSize(run.halfPoints / 2.0);
    if (run.colour)
        format.setForeground(QColor::fromRgb(*run.colour));
    if (run.bold)
        format.setFontWeight(QFont::Bold);
    if (run.italic)
        format.setFontItalic(true);
    if (run.underline)
        format.setFontUnderline(true);
    return format;
}

} // namespace

RtfContent contentOf(const QTextDocument &document)
{
    RtfContent content;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            content.newParagraph();
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            QString text = fragment.fragment().text();
            text.remove(QChar::ObjectReplacementCharacter); // images and other objects
            content.append(text, runFormatOf(fragment.fragment().charFormat()));
        }
    }
    return content;
}

void setContent(QTextDocument &document, const RtfContent &content)
{
    // One edit that begins before the document is emptied: a box showing the document then
    // takes it as new in full and lays out the part in view at once and the rest in the
    // background, instead of laying out all of it before it shows anything.
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    document.clear();
    bool first = true;
    for (const RtfParagraph &paragraph : content.paragraphs) {
        if (!first)
            cursor.insertBlock();
        first = false;
        for (const RtfRun &run : paragraph.runs) {
            QString text = run.text;
            text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
            text.replace(QLatin1Char('\r'), QChar::LineSeparator)
                .replace(QLatin1Char('\n'), QChar::LineSeparator);
            cursor.insertText(text, charFormatOf(run.format));
        }
    }
    cursor.endEditBlock();
}

QByteArray toRtf(const QTextDocument &document)
{
    const QFont font = document.defaultFont();
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 12.0;
    return RtfWriter::write(
        contentOf(document), font.family(), static_cast<int32_t>(std::lround(points * 2)));
}

QString fromRtf(QTextDocument &document, QByteArrayView rtf)
{
    const RtfReader::Result result = RtfReader::read(rtf);
    if (result.ok())
        setContent(document, result.content);
    return result.error;
}

bool fromClipboard(QTextDocument &document)
{
    ClipboardService &clipboard = ClipboardService::current();
    return clipboard.hasFormat(ClipboardFormat::richText)
        && fromRtf(document, AnsiCodePage::encode(clipboard.text(ClipboardFormat::richText))).isEmpty();
}

} // namespace RtfTextDocument
