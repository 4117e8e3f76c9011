#pragma once

#include "platform/RtfContent.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

class QTextCharFormat;
class QTextCursor;
class QTextDocument;

// RTF of a QTextDocument and back, through the program's own RTF writer and reader
// (platform/RtfWriter.h, platform/RtfReader.h): the text with its paragraphs, line breaks and
// tabs, and of each character its font family, size, colour, bold, italic and underline. What a
// document holds beyond that (images, tables, alignment) is not carried. For every document the
// program makes, reading what was written gives the same document. GUI thread only.
namespace RtfTextDocument {

// The rich text of a document: a run names a family, size or colour only where its format
// sets one, so that runs in the document's default font stay so.
RtfContent contentOf(const QTextDocument &document);
// Replaces the document's text by the content.
void setContent(QTextDocument &document, const RtfContent &content);

// Gives a character format a font family. A family this system has no font of is shown in
// shownOtherwise (setContent gives the document's default family), unless it is that family; the
// format keeps the family's name for the RTF written from it. The font system searches for a
// substitute of every missing family it is asked for, which for a text naming thousands of them
// would keep the program busy for seconds.
void setFontFamily(QTextCharFormat &format, const QString &family, const QString &shownOtherwise);

// Inserts text at the cursor in a format, every grapheme joiner that breaks a run of combining
// marks in a format of its own that shows as the same, so that the layout shapes the marks in
// short pieces.
void insertText(QTextCursor &cursor, const QString &text, const QTextCharFormat &format);

// The document as an RTF text whose default font is the document's.
QByteArray toRtf(const QTextDocument &document);
// Reads RTF into the document. Returns an empty text on success; otherwise the reader's error,
// and the document is left as it was.
QString fromRtf(QTextDocument &document, QByteArrayView rtf);
// Reads the clipboard's RTF into the document. False, with the document left as it was, when the
// clipboard holds no RTF or none that can be read.
bool fromClipboard(QTextDocument &document);
// The clipboard's RTF as read; nothing when it holds none or none that can be read.
std::optional<RtfContent> clipboardContent();

} // namespace RtfTextDocument
