#include "platform/widgets/RtfTextDocument.h"

#include "platform/AnsiCodePage.h"
#include "platform/ClipboardService.h"
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"
#include "platform/StreamSafeText.h"

#include <QFontDatabase>
#include <QHash>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>

namespace RtfTextDocument {
namespace {

// The family a run names when this system has no font of that name: the text is then shown in
// the document's default font, since looking up a missing family costs the font system a search
// for a substitute, which for a file that names thousands of families would take seconds.
constexpr int namedFamilyProperty = QTextFormat::UserProperty + 1;
// Marks a grapheme joiner that breaks a run of combining marks (platform/StreamSafeText.h). The
// layout shapes each piece of text in one format at once, and shaping attaches every mark to the
// letter before it by a search back over the marks between: for a letter with thousands of marks
// that takes seconds. A joiner in a format of its own ends the piece, so no search goes further
// back than 30 marks.
constexpr int markRunBreakProperty = QTextFormat::UserProperty + 2;

QString familyOf(const QTextCharFormat &format)
{
    const QString named = format.stringProperty(namedFamilyProperty);
    if (!named.isEmpty())
        return named;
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

// The character formats of a document being built, one per distinct run format, so that the
// many runs that share a format share one.
class CharFormats
{
public:
    explicit CharFormats(const QString &defaultFamily)
        : m_defaultFamily(defaultFamily)
    {
    }

    const QTextCharFormat &of(const RtfRunFormat &run)
    {
        auto known = m_formats.constFind(run);
        if (known == m_formats.constEnd())
            known = m_formats.insert(run, charFormatOf(run));
        return *known;
    }

private:
    QTextCharFormat charFormatOf(const RtfRunFormat &run)
    {
        QTextCharFormat format;
        if (!run.fontFamily.isEmpty())
            setFontFamily(format, run.fontFamily, m_defaultFamily);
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

    QString m_defaultFamily;
    QHash<RtfRunFormat, QTextCharFormat> m_formats;
};

} // namespace

void setFontFamily(QTextCharFormat &format, const QString &family, const QString &shownOtherwise)
{
    // Read once: the list is long, and fonts installed while the program runs are rare.
    static const QSet<QString> installed = [] {
        QSet<QString> families;
        for (const QString &family : QFontDatabase::families())
            families.insert(family.toLower());
        return families;
    }();
    const bool shown
        = installed.contains(family.toLower()) || family.compare(shownOtherwise, Qt::CaseInsensitive) == 0;
    format.setFontFamilies(QStringList { shown ? family : shownOtherwise });
    format.setProperty(namedFamilyProperty, shown ? QString() : family);
}

void insertText(QTextCursor &cursor, const QString &text, const QTextCharFormat &format)
{
    QTextCharFormat joinerFormat = format;
    joinerFormat.setProperty(markRunBreakProperty, true);
    const int at = cursor.selectionStart();
    QChar previous = at > 0 ? cursor.document()->characterAt(at - 1) : QChar();
    qsizetype start = 0;
    for (qsizetype position = 0; position < text.size(); ++position) {
        const QChar character = text.at(position);
        if (character == QChar(StreamSafeText::graphemeJoiner)
            && QChar::combiningClass(previous.unicode()) != 0) {
            cursor.insertText(text.sliced(start, position - start), format);
            cursor.insertText(text.sliced(position, 1), joinerFormat);
            start = position + 1;
        }
        previous = character;
    }
    cursor.insertText(text.sliced(start), format);
}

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
    CharFormats formats(document.defaultFont().family());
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
            insertText(cursor, text, formats.of(run.format));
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
    const std::optional<RtfContent> content = clipboardContent();
    if (content)
        setContent(document, *content);
    return content.has_value();
}

std::optional<RtfContent> clipboardContent()
{
    ClipboardService &clipboard = ClipboardService::current();
    if (!clipboard.hasFormat(ClipboardFormat::richText))
        return std::nullopt;
    RtfReader::Result read = RtfReader::read(AnsiCodePage::encode(clipboard.text(ClipboardFormat::richText)));
    if (!read.ok())
        return std::nullopt;
    return std::move(read.content);
}

} // namespace RtfTextDocument
