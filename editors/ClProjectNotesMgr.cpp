#include "editors/ClProjectNotesMgr.h"

#include "platform/AtomicFileWrite.h"
#include "platform/MessageBoxService.h"
#include "platform/RtfReader.h"
#include "platform/StreamSafeText.h"
#include "platform/widgets/RtfTextDocument.h"
#include "project/ProjectNotesDocument.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/ClipboardFunctions.h"
#include "sequence/MainWindowServices.h"
#include "sequence/SequenceClipboard.h"
#include "sequence/modSequenceManagement.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <algorithm>
#include <array>
#include <memory>

namespace {

QString lineBreaksAsNewLines(QString text)
{
    return text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'))
        .replace(QChar::LineSeparator, QLatin1Char('\n'));
}

// The document's text, one character per cursor position, every line break as "\n".
QString rawText(const QTextDocument &document)
{
    return lineBreaksAsNewLines(document.toRawText());
}

bool validSend(int16_t index)
{
    return index >= 0 && index < modSequenceManagement::sendSeqCount;
}

bool validReceive(int16_t index)
{
    return index >= 0 && index < modSequenceManagement::receiveSeqCount;
}

int notesPoints()
{
    return ProgramSettings::dispFontSize;
}

QStringList sendNames()
{
    QStringList names;
    for (int16_t index = 0; index < modSequenceManagement::sendSeqCount; ++index)
        names.append(modSequenceManagement::sendSeqList[size_t(index)].name);
    return names;
}

QStringList receiveNames()
{
    QStringList names;
    for (int16_t index = 0; index < modSequenceManagement::receiveSeqCount; ++index)
        names.append(modSequenceManagement::receiveSeqList[size_t(index)].name);
    return names;
}

template <typename Record>
std::vector<ProjectNotesDocument::Sequence> documented(const std::vector<Record> &list, int16_t count)
{
    std::vector<ProjectNotesDocument::Sequence> sequences;
    for (int16_t index = 0; index < count; ++index)
        sequences.push_back({ list[size_t(index)].name, list[size_t(index)].documentation });
    return sequences;
}

// Lines are broken between words, except in a text with a word too long for that to be quick:
// there anywhere.
void fitWrapping(QTextEdit &box, qsizetype longestUnbreakable)
{
    box.setWordWrapMode(longestUnbreakable > ProjectNotesDocument::longestWordWrappedAtWords
            ? QTextOption::WrapAnywhere
            : QTextOption::WrapAtWordBoundaryOrAnywhere);
}

// Shows a stored text: RTF with its formats, anything else as plain text.
void setStoredText(QTextEdit &box, const QString &text)
{
    // The box's caret would move along to the end of the inserted text, and setting it back to
    // the start would first lay out the whole text to find where it was; without a caret while
    // the text goes in, the box lays out only the part in view.
    box.setTextCursor(QTextCursor());
    if (const std::optional<RtfContent> content = ProjectNotesDocument::contentOf(text)) {
        fitWrapping(box, ProjectNotesDocument::longestUnbreakable(*content));
        RtfTextDocument::setContent(*box.document(), *content);
    } else {
        fitWrapping(box, ProjectNotesDocument::longestUnbreakable(text));
        box.document()->setPlainText(text);
    }
}

// The selection as a document of its own.
QByteArray selectionRtf(const QTextCursor &cursor)
{
    QTextDocument selection;
    QTextCursor(&selection).insertFragment(cursor.selection());
    return ProjectNotesDocument::fileBytes(RtfTextDocument::contentOf(selection), notesPoints());
}

// The clipboard's RTF, else its plain text; false when it offers neither (RTF that cannot be
// read counts as none), or offers more than a box shows, which fault then tells: that is known
// before a document is built of it, which for megabytes would take long.
bool clipboardDocument(QTextDocument &pasted, QString &fault)
{
    using namespace Common_Function;
    if (const std::optional<RtfContent> content = RtfTextDocument::clipboardContent()) {
        fault = ProjectNotesDocument::sizeFault(ProjectNotesDocument::sizeBroughtBy(*content));
        if (fault.isEmpty())
            RtfTextDocument::setContent(pasted, *content);
        return fault.isEmpty();
    }
    if (!clipboardHasText(clipboardFormatText))
        return false;
    const QString text = StreamSafeText::of(clipboardGetText(clipboardFormatText));
    fault = ProjectNotesDocument::sizeFault(ProjectNotesDocument::sizeBroughtBy(text));
    if (!fault.isEmpty())
        return false;
    QTextCursor cursor(&pasted);
    RtfTextDocument::insertText(cursor, text, QTextCharFormat());
    return true;
}

QString fileSizeFault()
{
    return QStringLiteral("The RTF text is larger than %1 MB.").arg(RtfReader::maximumSize / (1024 * 1024));
}

// Runs action on the documentation of every defined sequence.
template <typename Action> void forEachDocumentation(Action action)
{
    for (int16_t index = 0; index < modSequenceManagement::sendSeqCount; ++index)
        action(modSequenceManagement::sendSeqList[size_t(index)].documentation);
    for (int16_t index = 0; index < modSequenceManagement::receiveSeqCount; ++index)
        action(modSequenceManagement::receiveSeqList[size_t(index)].documentation);
}

} // namespace

const QString &ClProjectNotesMgr::defaultText(int16_t noteInfo)
{
    static const std::array<QString, 4> texts { QString(), QStringLiteral("(Add your documentation here)"),
        QStringLiteral(
            "(Define your data sequence at '1 - Name' and '2 - Sequence' above. Then use this box to add "
            "some useful documentation.)"),
        QStringLiteral("(Click Lock symbol to allow editing and add documentation here)") };
    return noteInfo >= 1 && noteInfo <= 3 ? texts[size_t(noteInfo)] : texts[0];
}

void ClProjectNotesMgr::SetRtfControl(QTextEdit *box)
{
    docBox = box;
    m_shownText.clear();
    NotepadReset(1);
}

QString ClProjectNotesMgr::getRtfContents()
{
    if (docBox && !IsEmpty())
        trimEmptyLines(*docBox->document());
    return boxText();
}

QString ClProjectNotesMgr::boxText() const
{
    if (!docBox || IsEmpty())
        return QString();
    return ProjectNotesDocument::storedText(RtfTextDocument::contentOf(*docBox->document()), notesPoints());
}

bool ClProjectNotesMgr::SaveRTFContents(QTextDocument &rtfBuffer, const QString &docfilePath)
{
    m_lastError.clear();
    compileDocFileContents(rtfBuffer);
    if (rtfDocFileContents.isEmpty()) {
        QFile file(docfilePath);
        if (file.exists() && !file.remove()) {
            m_lastError = file.errorString();
            return false;
        }
        return true;
    }
    // Never a file that would not be read again: keys and font changes in a box are checked only
    // in the measures they change, so the file is checked here as its reader will check it.
    if (!readNotes(rtfDocFileContents, 0, 0))
        return false;
    QFile existing(docfilePath);
    if (existing.open(QIODevice::ReadOnly) && existing.size() == rtfDocFileContents.size()
        && existing.readAll() == rtfDocFileContents)
        return true;
    m_lastError = AtomicFileWrite::replaceFile(docfilePath, rtfDocFileContents);
    return m_lastError.isEmpty();
}

bool ClProjectNotesMgr::compileDocFileContents(QTextDocument &rtfBuffer)
{
    if (!MainWindowServices::current().projectModified()) {
        if (rtfDocFileContents.isEmpty()
            || !RtfTextDocument::fromRtf(rtfBuffer, rtfDocFileContents).isEmpty())
            rtfBuffer.clear();
        return true;
    }
    normaliseStoredTexts();
    const std::optional<RtfContent> document = ProjectNotesDocument::compose(rtfDocNotepadPart,
        documented(modSequenceManagement::sendSeqList, modSequenceManagement::sendSeqCount),
        documented(modSequenceManagement::receiveSeqList, modSequenceManagement::receiveSeqCount),
        notesPoints());
    if (!document) {
        rtfDocFileContents.clear();
        rtfBuffer.clear();
        return true;
    }
    rtfDocFileContents = ProjectNotesDocument::fileBytes(*document, notesPoints());
    RtfTextDocument::setContent(rtfBuffer, *document);
    return true;
}

QByteArray ClProjectNotesMgr::currentFileBytes(int16_t ActionId, int16_t EventId) const
{
    const int points = notesPoints();
    QString notes = rtfDocNotepadPart;
    auto send = documented(modSequenceManagement::sendSeqList, modSequenceManagement::sendSeqCount);
    auto receive = documented(modSequenceManagement::receiveSeqList, modSequenceManagement::receiveSeqCount);
    if (docBox && ActionId >= -1 && EventId >= -1) {
        const QString shown = boxText();
        if (validSend(ActionId))
            send[size_t(ActionId)].documentation = shown;
        else if (validReceive(EventId))
            receive[size_t(EventId)].documentation = shown;
        else
            notes = shown;
    }
    notes = ProjectNotesDocument::normalised(notes, points);
    for (auto *list : { &send, &receive }) {
        for (ProjectNotesDocument::Sequence &sequence : *list)
            sequence.documentation = ProjectNotesDocument::normalised(sequence.documentation, points);
    }
    const std::optional<RtfContent> document = ProjectNotesDocument::compose(notes, send, receive, points);
    return document ? ProjectNotesDocument::fileBytes(*document, points) : QByteArray();
}

void ClProjectNotesMgr::normaliseStoredTexts()
{
    const int points = notesPoints();
    rtfDocNotepadPart = ProjectNotesDocument::normalised(rtfDocNotepadPart, points);
    forEachDocumentation([points](QString &text) { text = ProjectNotesDocument::normalised(text, points); });
}

void ClProjectNotesMgr::clearDocumentation()
{
    rtfDocFileContents.clear();
    rtfDocNotepadPart.clear();
    forEachDocumentation([](QString &text) { text.clear(); });
}

bool ClProjectNotesMgr::LoadRTFContents(QTextDocument &rtfBuffer, const QString &docfilePath,
    int16_t actionIdStartOffset, int16_t eventIdStartOffset)
{
    m_lastError.clear();
    QFile file(docfilePath);
    if (!file.exists()) {
        NotepadReset(3);
        return true;
    }
    if (file.size() > RtfReader::maximumSize) {
        m_lastError = fileSizeFault();
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_lastError = file.errorString();
        return false;
    }
    // Read and split before anything is taken over, so that a file refused changes nothing.
    const std::optional<ProjectNotesDocument::Distribution> texts
        = readNotes(bytes, actionIdStartOffset, eventIdStartOffset);
    if (!texts)
        return false;
    rtfDocFileContents = bytes;
    rtfBuffer.clear();
    takeOver(*texts);
    readRtfFromSequence(true, -1, -1);
    return true;
}

void ClProjectNotesMgr::rtfFileExtractContents(
    QTextDocument &rtfBuffer, int16_t actionIdStartOffset, int16_t eventIdStartOffset)
{
    // The buffer is scratch here: the document is split as it was read.
    rtfBuffer.clear();
    const RtfReader::Result read = RtfReader::read(rtfDocFileContents);
    if (read.ok())
        takeOver(split(read.content, actionIdStartOffset, eventIdStartOffset));
}

std::optional<ProjectNotesDocument::Distribution> ClProjectNotesMgr::readNotes(
    const QByteArray &bytes, int16_t actionIdStartOffset, int16_t eventIdStartOffset)
{
    if (bytes.size() > RtfReader::maximumSize) {
        m_lastError = fileSizeFault();
        return std::nullopt;
    }
    const RtfReader::Result read = RtfReader::read(bytes);
    if (!read.ok()) {
        m_lastError = read.error;
        return std::nullopt;
    }
    ProjectNotesDocument::Distribution texts = split(read.content, actionIdStartOffset, eventIdStartOffset);
    m_lastError = texts.sizeFault;
    if (!m_lastError.isEmpty())
        return std::nullopt;
    return texts;
}

ProjectNotesDocument::Distribution ClProjectNotesMgr::split(
    const RtfContent &document, int16_t actionIdStartOffset, int16_t eventIdStartOffset) const
{
    return ProjectNotesDocument::split(
        document, sendNames(), receiveNames(), actionIdStartOffset, eventIdStartOffset, notesPoints());
}

void ClProjectNotesMgr::takeOver(const ProjectNotesDocument::Distribution &texts)
{
    rtfDocNotepadPart = texts.notes;
    for (size_t index = 0; index < texts.send.size(); ++index) {
        if (texts.send[index])
            modSequenceManagement::sendSeqList[index].documentation = *texts.send[index];
    }
    for (size_t index = 0; index < texts.receive.size(); ++index) {
        if (texts.receive[index])
            modSequenceManagement::receiveSeqList[index].documentation = *texts.receive[index];
    }
}

void ClProjectNotesMgr::NotepadReset(int16_t noteInfo)
{
    if (!docBox)
        return;
    QTextCursor cursor(docBox->document());
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.setCharFormat(QTextCharFormat());
    cursor.insertText(defaultText(noteInfo));
    cursor.select(QTextCursor::Document);
    docBox->setTextCursor(cursor);
    SetDefaultFont();
    // Not shown selected, which would make it look like text of the user's: the first key typed
    // removes it all the same (clearDefaultText).
    cursor.setPosition(0);
    docBox->setTextCursor(cursor);
}

void ClProjectNotesMgr::clearDefaultText()
{
    if (!docBox || !IsEmpty())
        return;
    QTextCursor cursor(docBox->document());
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    docBox->setTextCursor(cursor);
}

void ClProjectNotesMgr::adjustDefaultText(bool isLocked)
{
    if (docBox && IsEmpty())
        NotepadReset(isLocked ? 3 : 1);
}

bool ClProjectNotesMgr::IsEmpty() const
{
    if (!docBox)
        return true;
    // Asked at every key: a paragraph with a character that is no white space and none of the
    // default texts (each of one line) decides at once, without a copy of a text of megabytes.
    for (QTextBlock block = docBox->document()->begin(); block.isValid(); block = block.next()) {
        const QString paragraph = block.text();
        if (std::all_of(paragraph.cbegin(), paragraph.cend(), [](QChar c) { return c.isSpace(); }))
            continue;
        bool holdsDefault = false;
        for (int16_t noteInfo = 1; noteInfo <= 3; ++noteInfo)
            holdsDefault = holdsDefault || paragraph.contains(defaultText(noteInfo));
        if (!holdsDefault)
            return false;
        break;
    }
    QString text = rawText(*docBox->document()).trimmed();
    for (int16_t noteInfo = 1; noteInfo <= 3; ++noteInfo)
        text.remove(defaultText(noteInfo));
    for (const QChar character : text) {
        if (character != QLatin1Char(' ') && character != QLatin1Char('\t') && character != QLatin1Char('\n'))
            return false;
    }
    return true;
}

void ClProjectNotesMgr::NotepadSelectAll()
{
    if (docBox)
        docBox->selectAll();
}

void ClProjectNotesMgr::NotepadCopy()
{
    if (!docBox || !docBox->textCursor().hasSelection())
        return;
    const QTextCursor cursor = docBox->textCursor();
    Common_Function::clipboardClear();
    Common_Function::clipboardSetText(
        lineBreaksAsNewLines(cursor.selectedText()), Common_Function::clipboardFormatText);
    Common_Function::clipboardSetText(
        QString::fromLatin1(selectionRtf(cursor)), Common_Function::clipboardFormatRtf);
    // Copied notes can be pasted as a sequence into the lists and the editors.
    const QString text = Common_Function::clipboardGetText(Common_Function::clipboardFormatText);
    const int32_t representation = ProgramSettings::commTabIndex;
    modSequenceManagement::clipboardSequence.parseText(
        representation, text, ProgramSettings::maximumSequenceLen);
    modSequenceManagement::setSequenceClipboard(representation);
    modSequenceManagement::clipboardText = text;
}

QString ClProjectNotesMgr::replacementFault(const QTextCursor &replaced, const QTextDocument *inserted) const
{
    if (!docBox)
        return QString();
    const QTextDocument &box = *docBox->document();
    // Lines, runs, the longest paragraph and the stretches of one script never outnumber the
    // characters (a paragraph break counting as one), nor do the joiners a thirty-first of them,
    // so a text of fewer characters than the smallest of these limits is within all.
    constexpr qsizetype smallestLimit = std::min({ ProjectNotesDocument::maximumCharacters,
        ProjectNotesDocument::maximumRuns, ProjectNotesDocument::maximumLines,
        ProjectNotesDocument::maximumParagraphCharacters, ProjectNotesDocument::maximumScriptStretches,
        (ProjectNotesDocument::maximumMarkRunBreaks + 1) * (StreamSafeText::maximumMarks + 1) });
    if (box.characterCount() + (inserted ? inserted->characterCount() : 0) <= smallestLimit)
        return QString();
    const std::unique_ptr<QTextDocument> after(box.clone());
    QTextCursor cursor(after.get());
    cursor.setPosition(replaced.anchor());
    cursor.setPosition(replaced.position(), QTextCursor::KeepAnchor);
    // A default text makes way for what comes (clearDefaultText).
    if (IsEmpty())
        cursor.select(QTextCursor::Document);
    if (inserted)
        cursor.insertFragment(QTextDocumentFragment(inserted));
    else
        cursor.removeSelectedText();
    return ProjectNotesDocument::sizeFault(RtfTextDocument::contentOf(*after));
}

void ClProjectNotesMgr::refuse(const QString &fault)
{
    MessageBoxRequest box;
    box.text = QStringLiteral("The documentation is left as it was. ") + fault;
    box.icon = MsgBoxIcon::exclamation;
    MessageBoxService::current().show(box);
}

bool ClProjectNotesMgr::NotepadDelete()
{
    if (!docBox)
        return false;
    QTextCursor cursor = docBox->textCursor();
    if (const QString fault = replacementFault(cursor, nullptr); !fault.isEmpty()) {
        refuse(fault);
        return false;
    }
    cursor.removeSelectedText();
    docBox->setTextCursor(cursor);
    return true;
}

bool ClProjectNotesMgr::NotepadCut()
{
    NotepadCopy();
    return NotepadDelete();
}

bool ClProjectNotesMgr::NotepadPaste()
{
    QTextDocument pasted;
    QString fault;
    if (!docBox || !clipboardDocument(pasted, fault)) {
        if (!fault.isEmpty())
            refuse(fault);
        return false;
    }
    if (fault = replacementFault(docBox->textCursor(), &pasted); !fault.isEmpty()) {
        refuse(fault);
        return false;
    }
    clearDefaultText();
    const qsizetype longest = ProjectNotesDocument::longestUnbreakable(pasted.toRawText());
    if (longest > ProjectNotesDocument::longestWordWrappedAtWords)
        fitWrapping(*docBox, longest);
    QTextCursor cursor = docBox->textCursor();
    cursor.insertFragment(QTextDocumentFragment(&pasted));
    docBox->setTextCursor(cursor);
    MainWindowServices::current().EnableSave();
    return true;
}

void ClProjectNotesMgr::SetDefaultFont()
{
    if (!docBox)
        return;
    QTextCharFormat format;
    // Shown as named even where the system lacks it: one family costs one search for a substitute.
    const QString notesFont = QStringLiteral("Calibri");
    RtfTextDocument::setFontFamily(format, notesFont, notesFont);
    format.setFontPointSize(notesPoints());
    format.setFontWeight(QFont::Normal);
    format.setFontItalic(false);
    format.setFontUnderline(false);
    // No brush: the window-text colour of the box's palette.
    format.setForeground(QBrush());
    docBox->mergeCurrentCharFormat(format);
}

void ClProjectNotesMgr::readRtfFromSequence(bool hasEditLock, int16_t ActionId, int16_t EventId)
{
    if (!docBox)
        return;
    QTextDocument &document = *docBox->document();
    const QString &text = selectedText(ActionId, EventId);
    // A text set into the box is laid out anew, which takes its time for a long one. The text the
    // box already shows unchanged (the notes shown again after a project's load, or after a save
    // stored them) stays as it is.
    if (text.isEmpty() || text != m_shownText || document.revision() != m_shownRevision) {
        showRtfOrDefault(text, hasEditLock);
        trimEmptyLines(document);
    } else {
        docBox->setTextCursor(QTextCursor(&document));
        adjustDefaultText(hasEditLock);
    }
    m_shownText = text;
    m_shownRevision = document.revision();
}

void ClProjectNotesMgr::showRtfOrDefault(const QString &text, bool hasEditLock)
{
    if (!docBox)
        return;
    if (text.trimmed().isEmpty()) {
        NotepadReset(hasEditLock ? 3 : 1);
        return;
    }
    setStoredText(*docBox, text);
    docBox->setTextCursor(QTextCursor(docBox->document()));
    // A stored text of blanks and line breaks alone shows the default text too.
    adjustDefaultText(hasEditLock);
}

void ClProjectNotesMgr::writeRtfToSequence(int16_t ActionId, int16_t EventId)
{
    QString &stored = selectedText(ActionId, EventId);
    stored = getRtfContents();
    // The box shows the text just stored: showing that text again leaves the box as it is.
    if (docBox) {
        m_shownText = stored;
        m_shownRevision = docBox->document()->revision();
    }
}

QString &ClProjectNotesMgr::selectedText(int16_t ActionId, int16_t EventId)
{
    if (validSend(ActionId))
        return modSequenceManagement::sendSeqList[size_t(ActionId)].documentation;
    if (validReceive(EventId))
        return modSequenceManagement::receiveSeqList[size_t(EventId)].documentation;
    return rtfDocNotepadPart;
}

QString ClProjectNotesMgr::getSequenceDocLabel(int16_t ActionId, int16_t EventId) const
{
    if (validSend(ActionId)) {
        return QStringLiteral("Send Sequence Index %1 : ").arg(ActionId)
            + modSequenceManagement::sendSeqList[size_t(ActionId)].name;
    }
    if (validReceive(EventId)) {
        return QStringLiteral("Receive Sequence Index %1 : ").arg(EventId)
            + modSequenceManagement::receiveSeqList[size_t(EventId)].name;
    }
    return QString();
}

void trimEmptyLines(QTextDocument &document)
{
    const QString text = rawText(document);
    qsizetype trailing = 0;
    while (trailing < text.size() && text.at(text.size() - 1 - trailing) == QLatin1Char('\n'))
        ++trailing;
    QTextCursor cursor(&document);
    if (trailing >= 2 && trailing < text.size()) {
        cursor.setPosition(int(text.size() - trailing + 1));
        cursor.setPosition(int(text.size()), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    qsizetype leading = 0;
    while (leading < text.size() && text.at(leading) == QLatin1Char('\n'))
        ++leading;
    if (leading >= 2 && leading < text.size()) {
        cursor.setPosition(0);
        cursor.setPosition(int(leading - 1), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
}
