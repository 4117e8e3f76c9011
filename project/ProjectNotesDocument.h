#pragma once

#include "platform/RtfContent.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

// The project notes file (".ptn"): one RTF document that holds the project notes and the
// documentation of every sequence. Its structure lies in its plain text: header paragraphs that
// begin with "|~~~~ TESSALINE", each opening a block that runs to the next header:
//
//   (empty)
//   |~~~~ TESSALINE PROJECT DOCUMENTATION
//   (empty)
//   the project notes
//   (empty)
//   |~~~~ TESSALINE SEND SEQUENCE INDEX= 0    NAME=Ping
//   (empty)
//   its documentation
//   ... one block per send sequence, then one per receive sequence, in list order
//
// Texts are kept as RTF strings (a text that does not begin with "{\rtf" is plain text); the
// empty string means none. A text that holds nothing but blanks and line breaks counts as none.
// A line of the user's own text that would read as a header is written with a zero-width space
// after its "|" and read back without it, so that no typed text is ever taken for structure.
// Any thread.
namespace ProjectNotesDocument {

inline constexpr const char *headerStart = "|~~~~ TESSALINE";

QString projectHeader();
// "|~~~~ TESSALINE SEND SEQUENCE INDEX= 3    NAME=" + name; the receive header likewise.
QString sendHeader(int index, const QString &name);
QString receiveHeader(int index, const QString &name);

// The rich text of a stored text (RTF or plain text); an RTF text that cannot be read gives
// nullopt.
std::optional<RtfContent> contentOf(const QString &text);
// Rich text as a stored text: RTF in "Calibri" at the notes size (points), or empty when it
// holds nothing but blanks and line breaks.
QString storedText(const RtfContent &content, int points);
// A stored text with its empty lines at the start and the end removed, or empty when it holds
// nothing but blanks and line breaks (an unreadable RTF text is kept as it is).
QString normalised(const QString &text, int points);

// The most one text of the notes (the project notes or a sequence's documentation) may hold,
// as a documentation box shows one at a time: the box builds a paragraph for every line, lays
// out every run of text in one format and lays out a paragraph always in one piece, again after
// every change in it. Within these a text is shown in about a second and edited without delay.
inline constexpr qsizetype maximumCharacters = 6000000;
inline constexpr qsizetype maximumRuns = 300000;
inline constexpr qsizetype maximumLines = 150000;
inline constexpr qsizetype maximumParagraphCharacters = 500000;
// A run of more than 30 combining marks is broken by grapheme joiners (platform/StreamSafeText.h),
// which do not count as characters; the box lays out such marks many times slower than letters,
// so a text holds at most this many of those joiners.
inline constexpr qsizetype maximumMarkRunBreaks = 5000;
// The box lays out every stretch of text in one script (Latin, Hebrew, Arabic, ...; blanks and
// punctuation belong to the stretch around them) on its own, at a cost far above that of a letter.
inline constexpr qsizetype maximumScriptStretches = 200000;
// The measures of a text that the limits hold to: a line break inside a paragraph begins a line
// as a paragraph does.
struct TextSize
{
    qsizetype characters = 0;
    qsizetype runs = 0;
    qsizetype lines = 0;
    qsizetype longestParagraph = 0;
    qsizetype markRunBreaks = 0;
    qsizetype scriptStretches = 0;
};
TextSize sizeOf(const RtfContent &content);
// The least a box's text measures once the text given goes into it, whatever it joins there
// (pieces of formatted text and stretches of one script may merge with those around, so they are
// left out): enough to refuse a paste or drop of megabytes before a document is built of it.
TextSize sizeBroughtBy(const RtfContent &content);
TextSize sizeBroughtBy(QStringView plainText);
// Why a text of that size is too large for a documentation box, or an empty text.
QString sizeFault(const TextSize &size);
QString sizeFault(const RtfContent &content);

// The longest stretch of a text, or of any paragraph of a document, in which a line may not be
// broken (a word, a number, a letter with its accents). A box that breaks lines between words
// only lays out such a stretch in a time that grows with the square of its length; beyond
// longestWordWrappedAtWords it breaks lines anywhere instead.
qsizetype longestUnbreakable(const QString &text);
qsizetype longestUnbreakable(const RtfContent &content);
inline constexpr qsizetype longestWordWrappedAtWords = 5000;

bool isBlank(const RtfContent &content);
void removeOuterEmptyLines(RtfContent &content);

struct Sequence
{
    QString name;
    QString documentation;
};

// The whole document: the project block and one block for every sequence, each text escaped
// where a line would read as a header. nullopt when neither the notes nor any sequence hold
// documentation: then there is no notes file.
std::optional<RtfContent> compose(const QString &notes, const std::vector<Sequence> &send,
    const std::vector<Sequence> &receive, int points);
// The document as the bytes of a notes file.
QByteArray fileBytes(const RtfContent &document, int points);

// The texts of a document, distributed as the reader finds them.
struct Distribution
{
    // The project notes: everything that is no matched sequence block, less the project
    // header; the plain text of the whole document when it has no project header.
    QString notes;
    // Per list index: the documentation found for that sequence, or nullopt when its header
    // is not in the document (its documentation then stays as it is).
    std::vector<std::optional<QString>> send;
    std::vector<std::optional<QString>> receive;
    // Why one of the texts is too large for a documentation box (sizeFault), or empty.
    QString sizeFault;
};

// Splits a document. The names are those of the defined sequences in list order; a sequence at
// list index i >= offset is sought under the header with index i - offset and its current name
// (letter case ignored), so that a list added to a project finds its own blocks. The first
// header paragraph that matches a sequence opens its block; a header that matches none stays,
// with its block, in the notes.
Distribution split(const RtfContent &document, const QStringList &sendNames, const QStringList &receiveNames,
    int sendOffset, int receiveOffset, int points);

} // namespace ProjectNotesDocument
