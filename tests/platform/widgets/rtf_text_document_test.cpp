#include "platform/widgets/RtfTextDocument.h"

#include "platform/RtfWriter.h"
#include "tests/common/qstring_printer.h"

#include <QFontDatabase>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

QTextCharFormat commFormat(QRgb colour, bool bold = false, bool italic = false, bool underline = false)
{
    QTextCharFormat format;
    format.setFontFamilies({ QStringLiteral("Consolas") });
    format.setFontPointSize(10);
    format.setForeground(QColor::fromRgb(colour));
    if (bold)
        format.setFontWeight(QFont::Bold);
    format.setFontItalic(italic);
    format.setFontUnderline(underline);
    return format;
}

// What a communication window holds: runs in the window font in the three colours, control
// characters, characters inside and outside the code page, line breaks of both kinds.
void fillLikeACommWindow(QTextDocument &document)
{
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("14:03:21.500 [TX] - "), commFormat(0x048106));
    cursor.insertText(QStringLiteral("hi {there} \\ \u00E9\u20AC\t\u0001"), commFormat(0x2500A7, true));
    cursor.insertText(
        QString(QChar::LineSeparator) + QStringLiteral("14:03:22.123 [RX] - "), commFormat(0x048106));
    cursor.insertText(QStringLiteral("\u03A9\u65E5") + QString::fromUtf8("\xF0\x9F\x98\x80"),
        commFormat(0xD00000, false, true, true));
    cursor.insertBlock();
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("after an empty paragraph"), commFormat(0x000000));
}

// What the notes hold: text in the document's default font beside text in fonts and sizes
// of its own, and a trailing empty paragraph.
void fillLikeNotes(QTextDocument &document)
{
    document.setDefaultFont(QFont(QStringLiteral("Calibri"), 11));
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("Project notes "));
    QTextCharFormat heading;
    heading.setFontFamilies({ QStringLiteral("Arial") });
    heading.setFontPointSize(14);
    heading.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("Heading"), heading);
    QTextCharFormat sameFamily;
    sameFamily.setFontFamilies({ QStringLiteral("Calibri") });
    cursor.insertText(QStringLiteral(" named"), sameFamily);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("second line"), QTextCharFormat());
    cursor.insertBlock();
}

} // namespace

TEST(RtfTextDocument, documentsTheProgramMakesSurviveWriteAndRead)
{
    for (auto fill : { &fillLikeACommWindow, &fillLikeNotes }) {
        QTextDocument original;
        fill(original);
        const QByteArray rtf = RtfTextDocument::toRtf(original);

        QTextDocument copy;
        copy.setDefaultFont(original.defaultFont());
        ASSERT_EQ(RtfTextDocument::fromRtf(copy, rtf), QString());
        EXPECT_EQ(copy.toPlainText(), original.toPlainText());
        EXPECT_EQ(RtfTextDocument::contentOf(copy), RtfTextDocument::contentOf(original));
        // And once more: what was read writes the same RTF.
        EXPECT_EQ(RtfTextDocument::toRtf(copy), rtf);
    }
}

TEST(RtfTextDocument, contentNamesOnlyWhatTheFormatsSet)
{
    QTextDocument document;
    fillLikeNotes(document);
    const RtfContent content = RtfTextDocument::contentOf(document);
    ASSERT_EQ(content.paragraphs.size(), 3u);
    const std::vector<RtfRun> &runs = content.paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].format, RtfRunFormat {});
    EXPECT_EQ(runs[1].format.fontFamily, QStringLiteral("Arial"));
    EXPECT_EQ(runs[1].format.halfPoints, 28);
    EXPECT_TRUE(runs[1].format.bold);
    EXPECT_EQ(runs[2].format.fontFamily, QStringLiteral("Calibri"));
    EXPECT_TRUE(content.paragraphs[2].runs.empty());
}

TEST(RtfTextDocument, aTextThatCannotBeReadLeavesTheDocument)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("kept"));
    EXPECT_EQ(RtfTextDocument::fromRtf(document, "{\\rtf1 cut"),
        QStringLiteral("The RTF text ends before its groups are closed."));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("kept"));
}

// Text in a font the system lacks is shown in the document's default font, since the search for a
// substitute of every missing family would keep the program busy for seconds when a file names
// thousands; the text keeps the names it was given, also through RTF.
TEST(RtfTextDocument, textInMissingFontsIsShownInTheDefaultFontAndKeepsItsFontNames)
{
    const QString installed = QFontDatabase::families().value(0);
    RtfContent content;
    for (int run = 0; run < 500; ++run) {
        RtfRunFormat format;
        format.fontFamily = QStringLiteral("Tessaline Missing %1").arg(run);
        content.append(QStringLiteral("x"), format);
    }
    RtfRunFormat named;
    named.fontFamily = installed;
    content.append(QStringLiteral("installed"), named);
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Calibri"), 11));

    RtfTextDocument::setContent(document, content);
    QSet<QString> shown;
    for (auto fragment = document.begin().begin(); !fragment.atEnd(); ++fragment)
        shown.insert(fragment.fragment().charFormat().fontFamilies().toStringList().join(QLatin1Char(',')));
    EXPECT_EQ(shown, (QSet<QString> { QStringLiteral("Calibri"), installed }));
    EXPECT_EQ(RtfTextDocument::contentOf(document), content);

    QTextDocument copy;
    copy.setDefaultFont(document.defaultFont());
    ASSERT_EQ(RtfTextDocument::fromRtf(copy, RtfTextDocument::toRtf(document)), QString());
    EXPECT_EQ(RtfTextDocument::contentOf(copy), content);

    // The notes' default font given to such text names that font again.
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    QTextCharFormat plain;
    RtfTextDocument::setFontFamily(plain, QStringLiteral("Calibri"), QStringLiteral("Calibri"));
    cursor.mergeCharFormat(plain);
    const RtfContent merged = RtfTextDocument::contentOf(document);
    ASSERT_EQ(merged.paragraphs.at(0).runs.size(), 1u);
    EXPECT_EQ(merged.paragraphs[0].runs[0].format.fontFamily, QStringLiteral("Calibri"));
}
