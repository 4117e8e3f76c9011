/*
 * Joins the project notes and the documentation of the sequences into one rich-text document, with
 * a header line before each block, and takes such a document apart again. compose writes the
 * blocks and split finds them by comparing header text, so both rely on the same header functions.
 * User lines that look like headers are escaped on the way in and unescaped on the way out. The
 * size functions measure a text against the limits of the documentation box, and sizeFault words
 * the first limit exceeded. Nothing is kept between calls.
 */
#include "project/ProjectNotesDocument.h"

#include "platform/AnsiCodePage.h"
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"
#include "platform/StreamSafeText.h"

#include <QHash>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace ProjectNotesDocument {
namespace {

const QString notesFont = QStringLiteral("Calibri");
constexpr char16_t zeroWidthSpace = 0x200B;

QString paragraphText(const RtfParagraph &paragraph)
{
    QString text;
    for (const RtfRun &run : paragraph.runs)
        text += run.text;
    return text;
}

// Goes by the runs alone: a paragraph with a run of blanks counts as text here, although isBlank
// sees nothing in it.
bool isEmptyParagraph(const RtfParagraph &paragraph)
{
    return paragraph.runs.empty();
}

// How many zero-width spaces stand between the "|" and the rest of a line that reads as a
// header ("|~~~~ TESSALINE..."); -1 for any other line.
int headerEscapes(const QString &text)
{
    if (!text.startsWith(QLatin1Char('|')))
        return -1;
    qsizetype position = 1;
    while (position < text.size() && text.at(position) == QChar(zeroWidthSpace))
        ++position;
    // The constant's own "|" is skipped, because it was matched above and escapes may stand
    // between it and the rest.
    const QLatin1String rest(headerStart + 1);
    if (!QStringView(text).sliced(position).startsWith(rest, Qt::CaseInsensitive))
        return -1;
    // The position is now behind the escapes: with two of them it is 3 and the result 2, while a
    // true header gives 0.
    return static_cast<int>(position - 1);
}

// An escaped line gives 1 or more and so never starts a block in split.
bool isHeaderParagraph(const RtfParagraph &paragraph)
{
    return headerEscapes(paragraphText(paragraph)) == 0;
}

// A zero-width space after the "|" of a line that would read as a header; one more for a line
// that already has some, so that reading takes exactly one away.
void escapeParagraph(RtfParagraph &paragraph)
{
    // A result of 0 or more means that the text is not empty, so a first run exists. If that run
    // is the "|" alone, the zero-width space is appended to it.
    if (headerEscapes(paragraphText(paragraph)) >= 0)
        paragraph.runs.front().text.insert(1, QChar(zeroWidthSpace));
}

void unescapeParagraph(RtfParagraph &paragraph)
{
    // Stops for ordinary lines (-1) and for true headers (0), which carry no escape to take away.
    if (headerEscapes(paragraphText(paragraph)) < 1)
        return;
    std::vector<RtfRun> &runs = paragraph.runs;
    if (runs.front().text.size() > 1) {
        runs.front().text.remove(1, 1);
        return;
    }
    // The first run is the "|" alone, so the escape opens the second run. A run emptied by this is
    // erased, as sizeOf would still count it as a piece of formatted text.
    runs[1].text.remove(0, 1);
    if (runs[1].text.isEmpty())
        runs.erase(runs.begin() + 1);
}

RtfRunFormat headerFormat(int points)
{
    RtfRunFormat format;
    format.fontFamily = notesFont;
    // RTF gives font sizes in half points: 11 points become 22.
    format.halfPoints = points * 2;
    format.underline = true;
    return format;
}

// An empty line, the header underlined, an empty line, then the block's text.
void appendBlock(RtfContent &document, const QString &header, const QString &text, int points)
{
    // A fresh document already has one empty paragraph, which serves as the empty line above the
    // first header. After an earlier block one must be added, or the header would follow its text
    // directly.
    if (document.paragraphs.size() > 1 || !isEmptyParagraph(document.paragraphs.back()))
        document.newParagraph();
    document.newParagraph();
    document.append(header, headerFormat(points));
    document.newParagraph();
    if (text.isEmpty())
        return;
    std::optional<RtfContent> content = contentOf(text);
    if (!content)
        return;
    removeOuterEmptyLines(*content);
    for (RtfParagraph &paragraph : content->paragraphs) {
        // Only the block's text is escaped. The header went in through append as it is, since
        // split has to recognise it.
        escapeParagraph(paragraph);
        document.paragraphs.push_back(std::move(paragraph));
    }
}

// A text of the document as a stored text; the first text too large for a box gives the fault.
QString storedChecked(const RtfContent &text, int points, QString &fault)
{
    // A fault already found is kept, so one string can be passed through several texts. The stored
    // text is returned even with a fault; the caller learns of it from the string alone.
    if (fault.isEmpty())
        fault = sizeFault(text);
    return storedText(text, points);
}

// The text of paragraphs [first, last) of a document, unescaped, as a stored text.
QString storedRange(const RtfContent &document, size_t first, size_t last, int points, QString &fault)
{
    RtfContent range;
    // A new RtfContent brings an empty paragraph of its own, which would otherwise stand before
    // the copied ones.
    range.paragraphs.clear();
    for (size_t index = first; index < last; ++index) {
        range.paragraphs.push_back(document.paragraphs[index]);
        unescapeParagraph(range.paragraphs.back());
    }
    // A header followed directly by the next header, or by the end of the document, has no
    // paragraphs and gives an empty text.
    if (range.paragraphs.empty())
        return QString();
    return storedChecked(range, points, fault);
}

// Tells split where a block's text goes: send chooses the result list, and index is the position
// in the name list, which differs from the number in the header when there is an offset.
struct SoughtSequence
{
    bool send;
    size_t index;
};

// The headers sought, in lower case, with the sequence each belongs to.
QHash<QString, SoughtSequence> soughtHeaders(
    const QStringList &sendNames, const QStringList &receiveNames, int sendOffset, int receiveOffset)
{
    QHash<QString, SoughtSequence> sought;
    // With an offset of 3 the file's INDEX= 0 belongs to list position 3, and the three entries
    // before it are not sought. The index within the key keeps sequences of the same name apart.
    for (qsizetype index = std::max(0, sendOffset); index < sendNames.size(); ++index)
        sought.insert(
            sendHeader(int(index) - sendOffset, sendNames[index]).toLower(), { true, size_t(index) });
    for (qsizetype index = std::max(0, receiveOffset); index < receiveNames.size(); ++index) {
        sought.insert(receiveHeader(int(index) - receiveOffset, receiveNames[index]).toLower(),
            { false, size_t(index) });
    }
    return sought;
}

// Counts the stretches of one script that begin in a text. script is that of the text before it
// (Unknown at the start of a paragraph), and afterwards that of the text's end; characters common
// to every script (blanks, digits, punctuation) and marks belong to the stretch around them.
qsizetype scriptStretches(const QString &text, QChar::Script &script)
{
    qsizetype stretches = 0;
    // Goes by whole code points, as half of a surrogate pair has no script of its own to look up.
    for (const char32_t character : QStringView(text).toUcs4()) {
        const QChar::Script own = QChar::script(character);
        // From Unknown, Latin letters, digits and Latin letters again make one stretch; Latin,
        // Hebrew and Latin make three.
        if (own != QChar::Script_Common && own != QChar::Script_Inherited && own != script) {
            ++stretches;
            script = own;
        }
    }
    return stretches;
}

} // namespace

QString projectHeader()
{
    return QLatin1String(headerStart) + QStringLiteral(" PROJECT DOCUMENTATION");
}

// This line is part of the file format: split compares it whole, blanks included and only case
// ignored. A changed wording would leave the blocks of files already written unmatched, and their
// text would land in the project notes.
QString sendHeader(int index, const QString &name)
{
    return QLatin1String(headerStart) + QStringLiteral(" SEND SEQUENCE INDEX= %1    NAME=").arg(index) + name;
}

QString receiveHeader(int index, const QString &name)
{
    return QLatin1String(headerStart) + QStringLiteral(" RECEIVE SEQUENCE INDEX= %1    NAME=").arg(index)
        + name;
}

std::optional<RtfContent> contentOf(const QString &text)
{
    // Text that does not begin as RTF is taken as plain text, which cannot fail; nullopt therefore
    // means RTF that the reader rejected.
    if (text.trimmed().startsWith(QLatin1String("{\\rtf"))) {
        RtfReader::Result result = RtfReader::read(AnsiCodePage::encode(text));
        if (!result.ok())
            return std::nullopt;
        return std::move(result.content);
    }
    RtfContent content;
    // Carriage returns go first, so that CR LF ends one line and leaves no stray character:
    // "a\r\nb" gives the two paragraphs "a" and "b".
    const QStringList lines = QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    for (qsizetype index = 0; index < lines.size(); ++index) {
        // The first line goes into the paragraph that the new content already has, so the
        // paragraphs are as many as the lines.
        if (index > 0)
            content.newParagraph();
        content.append(lines[index], RtfRunFormat {});
    }
    return content;
}

TextSize sizeOf(const RtfContent &content)
{
    TextSize size;
    for (const RtfParagraph &paragraph : content.paragraphs) {
        // Starts anew for each paragraph but carries over from run to run: a bold word amid Latin
        // text opens no new stretch, while the same script in the next paragraph does.
        QChar::Script script = QChar::Script_Unknown;
        size.runs += qsizetype(paragraph.runs.size());
        qsizetype paragraphCharacters = 0;
        ++size.lines;
        for (const RtfRun &run : paragraph.runs) {
            const qsizetype joiners = StreamSafeText::breakingJoiners(run.text);
            size.markRunBreaks += joiners;
            paragraphCharacters += run.text.size() - joiners;
            // A line separator adds a line without ending the paragraph, so "a", separator, "b" is
            // one paragraph of two lines and three characters.
            size.lines += run.text.count(QChar::LineSeparator);
            size.scriptStretches += scriptStretches(run.text, script);
        }
        size.characters += paragraphCharacters;
        size.longestParagraph = std::max(size.longestParagraph, paragraphCharacters);
    }
    return size;
}

TextSize sizeBroughtBy(const RtfContent &content)
{
    TextSize size = sizeOf(content);
    // Zeroed so that runs and script stretches do not weigh in the size this overload reports.
    size.runs = 0;
    size.scriptStretches = 0;
    return size;
}

TextSize sizeBroughtBy(QStringView plainText)
{
    // A line feed, a carriage return or a paragraph separator may end a paragraph and a line
    // separator is a line of its own; joiners count as no character.
    TextSize size;
    size.lines = 1;
    size.markRunBreaks = StreamSafeText::breakingJoiners(plainText);
    qsizetype paragraph = 0;
    for (const QChar character : plainText) {
        if (character == QLatin1Char('\n') || character == QLatin1Char('\r')
            || character == QChar::ParagraphSeparator) {
            // In CR LF only the line feed adds a line: "ab\r\nc" gives 2 lines, 3 characters and a
            // longest paragraph of 2.
            if (character != QLatin1Char('\r'))
                ++size.lines;
            paragraph = 0;
            continue;
        }
        if (character == QChar::LineSeparator)
            ++size.lines;
        if (character != QChar(StreamSafeText::graphemeJoiner)) {
            ++size.characters;
            size.longestParagraph = std::max(size.longestParagraph, ++paragraph);
        }
    }
    return size;
}

QString sizeFault(const TextSize &size)
{
    const auto fault = [](qsizetype count, const char *what, qsizetype limit) {
        return QStringLiteral("The notes hold %1 %2, more than the %3 the documentation box can show.")
            .arg(count)
            .arg(QLatin1String(what))
            .arg(limit);
    };
    // A count equal to its limit still passes. The checks run in this order and only the first
    // excess is reported.
    if (size.characters > maximumCharacters)
        return fault(size.characters, "characters", maximumCharacters);
    if (size.runs > maximumRuns)
        return fault(size.runs, "pieces of formatted text", maximumRuns);
    if (size.lines > maximumLines)
        return fault(size.lines, "lines", maximumLines);
    if (size.longestParagraph > maximumParagraphCharacters)
        return fault(size.longestParagraph, "characters in one paragraph", maximumParagraphCharacters);
    if (size.markRunBreaks > maximumMarkRunBreaks)
        return fault(size.markRunBreaks, "runs of 30 combining marks beyond the first 30 on a letter",
            maximumMarkRunBreaks);
    if (size.scriptStretches > maximumScriptStretches)
        return fault(size.scriptStretches, "stretches of text in one script (Latin, Hebrew, Arabic, ...)",
            maximumScriptStretches);
    return QString();
}

QString sizeFault(const RtfContent &content)
{
    return sizeFault(sizeOf(content));
}

qsizetype longestUnbreakable(const QString &text)
{
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype longest = 0;
    qsizetype previous = 0;
    // A blank before a break belongs to the stretch it ends: "ab cde" has boundaries at 3 and 6,
    // so the longest is 3. An empty text gives 0.
    for (qsizetype next = breaks.toNextBoundary(); next >= 0; next = breaks.toNextBoundary()) {
        longest = std::max(longest, next - previous);
        previous = next;
    }
    return longest;
}

qsizetype longestUnbreakable(const RtfContent &content)
{
    qsizetype longest = 0;
    // The runs are joined first, so a word that changes its format midway is measured whole.
    for (const RtfParagraph &paragraph : content.paragraphs)
        longest = std::max(longest, longestUnbreakable(paragraphText(paragraph)));
    return longest;
}

bool isBlank(const RtfContent &content)
{
    for (const RtfParagraph &paragraph : content.paragraphs) {
        for (const RtfRun &run : paragraph.runs) {
            for (const QChar character : run.text) {
                // Qt does not class the zero-width space as a space, so it needs its own test.
                if (!character.isSpace() && character != QChar(zeroWidthSpace))
                    return false;
            }
        }
    }
    return true;
}

void removeOuterEmptyLines(RtfContent &content)
{
    std::vector<RtfParagraph> &paragraphs = content.paragraphs;
    // One paragraph stays even when all are empty; the search below then finds no text and erases
    // nothing. Empty lines between texts are untouched.
    while (paragraphs.size() > 1 && isEmptyParagraph(paragraphs.back()))
        paragraphs.pop_back();
    const auto firstText = std::find_if_not(paragraphs.begin(), paragraphs.end(), isEmptyParagraph);
    if (firstText != paragraphs.end())
        paragraphs.erase(paragraphs.begin(), firstText);
}

QString storedText(const RtfContent &content, int points)
{
    // Blank content becomes an empty string, which compose takes as not documented.
    if (isBlank(content))
        return QString();
    RtfContent trimmed = content;
    removeOuterEmptyLines(trimmed);
    return QString::fromLatin1(RtfWriter::write(trimmed, notesFont, points * 2));
}

QString normalised(const QString &text, int points)
{
    const std::optional<RtfContent> content = contentOf(text);
    // RTF that cannot be read comes back unchanged, so that its text is not lost.
    return content ? storedText(*content, points) : text;
}

std::optional<RtfContent> compose(
    const QString &notes, const std::vector<Sequence> &send, const std::vector<Sequence> &receive, int points)
{
    const auto documented = [](const Sequence &sequence) { return !sequence.documentation.isEmpty(); };
    // nullopt when there is nothing to write. Once a single text exists, all sequences get a
    // header, including those without documentation.
    if (notes.isEmpty() && std::none_of(send.begin(), send.end(), documented)
        && std::none_of(receive.begin(), receive.end(), documented))
        return std::nullopt;
    RtfContent document;
    appendBlock(document, projectHeader(), notes, points);
    for (size_t index = 0; index < send.size(); ++index)
        appendBlock(document, sendHeader(int(index), send[index].name), send[index].documentation, points);
    for (size_t index = 0; index < receive.size(); ++index)
        appendBlock(
            document, receiveHeader(int(index), receive[index].name), receive[index].documentation, points);
    return document;
}

QByteArray fileBytes(const RtfContent &document, int points)
{
    return RtfWriter::write(document, notesFont, points * 2);
}

Distribution split(const RtfContent &document, const QStringList &sendNames, const QStringList &receiveNames,
    int sendOffset, int receiveOffset, int points)
{
    Distribution result;
    result.send.resize(size_t(sendNames.size()));
    result.receive.resize(size_t(receiveNames.size()));
    const std::vector<RtfParagraph> &paragraphs = document.paragraphs;
    const QString project = projectHeader();
    const auto projectAt
        = std::find_if(paragraphs.begin(), paragraphs.end(), [&project](const RtfParagraph &p) {
              return paragraphText(p).compare(project, Qt::CaseInsensitive) == 0;
          });
    // Without the project header the document is not divided: all of it becomes the notes as plain
    // text, and the entries for the sequences stay without a value.
    if (projectAt == paragraphs.end()) {
        result.notes = document.plainText();
        result.sizeFault = sizeFault(document);
        return result;
    }

    const QHash<QString, SoughtSequence> sought
        = soughtHeaders(sendNames, receiveNames, sendOffset, receiveOffset);
    RtfContent notes;
    notes.paragraphs.clear();
    // Each round takes one block, from index up to the next header. Paragraphs before the first
    // header form a block of their own, which goes to the notes.
    for (size_t index = 0; index < paragraphs.size();) {
        size_t end = index + 1;
        while (end < paragraphs.size() && !isHeaderParagraph(paragraphs[end]))
            ++end;
        const auto match = isHeaderParagraph(paragraphs[index])
            ? sought.constFind(paragraphText(paragraphs[index]).toLower())
            : sought.constEnd();
        std::optional<QString> *target = nullptr;
        if (match != sought.constEnd())
            target = match->send ? &result.send[match->index] : &result.receive[match->index];
        // Only the first block with a given header is taken. An empty block still sets a value,
        // which tells a header without text from a header that was not found.
        if (target && !target->has_value()) {
            *target = storedRange(document, index + 1, end, points, result.sizeFault);
        } else {
            // Blocks that match no sequence, and repeated ones, are kept in the notes with their
            // header line, so the reader can see whose text it was. Only the first project header
            // is left out.
            const size_t first = paragraphs.begin() + std::ptrdiff_t(index) == projectAt ? index + 1 : index;
            for (size_t kept = first; kept < end; ++kept) {
                notes.paragraphs.push_back(paragraphs[kept]);
                unescapeParagraph(notes.paragraphs.back());
            }
        }
        index = end;
    }
    // The notes are checked last, so a fault in a sequence's text takes precedence over one in the
    // notes.
    if (!notes.paragraphs.empty())
        result.notes = storedChecked(notes, points, result.sizeFault);
    return result;
}

} // namespace ProjectNotesDocument
