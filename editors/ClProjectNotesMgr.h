#pragma once

#include "project/ProjectNotesDocument.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <optional>

class QTextCursor;
class QTextDocument;
class QTextEdit;

// Moves the project's documentation between the data model (the project notes it holds and the
// documentation field of every record in the two sequence lists), one rich-text box in which the
// user reads and edits one of those texts, and the project notes file (".ptn", its structure in
// project/ProjectNotesDocument.h). The main window's manager loads, compiles and saves the notes
// file; each sequence editor owns one for its documentation box. All work on the same sequence
// lists.
//
// A selector pair (ActionId, EventId) picks a text: a valid send index means that send
// sequence, else a valid receive index that receive sequence, else the project notes. Texts are
// RTF strings, the empty string meaning none; a box that holds only a default text counts as
// empty. SetRtfControl must come before any box operation; without a box they do nothing.
// GUI thread only.
class ClProjectNotesMgr
{
public:
    // The bytes of the notes file as last loaded, or the document last compiled for it; empty
    // when there is none. Saving a project that is not modified writes exactly these bytes.
    QByteArray rtfDocFileContents;
    // The project notes: RTF, or plain text when they came from a document without the project
    // header; empty when there are none.
    QString rtfDocNotepadPart;
    // The box shown and edited in; not owned.
    QPointer<QTextEdit> docBox;

    // Binds the box and shows default text 1.
    void SetRtfControl(QTextEdit *box);
    // The box's text as RTF; empty when IsEmpty. Removes surplus empty lines at its ends.
    QString getRtfContents();

    // Compiles the document and writes it to docfilePath, or deletes that file when nothing is
    // documented. The file is replaced atomically and left untouched when it already holds the
    // same bytes. False when writing or deleting failed (lastError says why).
    bool SaveRTFContents(QTextDocument &rtfBuffer, const QString &docfilePath);
    // When the project is modified: normalises the stored texts and builds the document anew
    // into the buffer and rtfDocFileContents (empty when nothing is documented). Otherwise the
    // buffer gets rtfDocFileContents as it is. Text in a box not yet stored with
    // writeRtfToSequence is not part of it.
    bool compileDocFileContents(QTextDocument &rtfBuffer);
    // The bytes of the notes file for the project as it stands, without changing the box or any
    // stored text: the box's text counts as the text the selector pair picks ((-2, -2): the box
    // belongs to no text). Empty when nothing is documented.
    QByteArray currentFileBytes(int16_t ActionId, int16_t EventId) const;
    // Empties the notes, the file contents and the documentation of every defined sequence.
    void clearDocumentation();
    // Reads the notes file and distributes its texts (see rtfFileExtractContents), then shows
    // the project notes locked. A missing file is no failure: the box shows default text 3 and
    // nothing else changes. False, with nothing of the file taken over, when it cannot be read
    // as an RTF document (lastError says why).
    bool LoadRTFContents(QTextDocument &rtfBuffer, const QString &docfilePath, int16_t actionIdStartOffset,
        int16_t eventIdStartOffset);

    // Replaces the box's text by default text noteInfo (1 to 3, else nothing), in the default
    // font, the caret before it and nothing selected; the box's keys clear it before the first
    // typed character (clearDefaultText).
    void NotepadReset(int16_t noteInfo);
    // Empties the box when IsEmpty.
    void clearDefaultText();
    // When IsEmpty: default text 3 if locked, else 1.
    void adjustDefaultText(bool isLocked);
    // The box holds nothing but default texts and white space.
    bool IsEmpty() const;
    void NotepadSelectAll();
    // Why putting inserted (nullptr: nothing) in place of the range of replaced in the box would
    // leave the box a text too large for a documentation box, the same limits a notes file is
    // read with (ProjectNotesDocument::sizeFault); empty when it fits. Changes nothing.
    QString replacementFault(const QTextCursor &replaced, const QTextDocument *inserted) const;
    // Tells the user why a change to the box is not made.
    static void refuse(const QString &fault);
    // The selection onto the system clipboard as plain text and RTF, and its text parsed into
    // the sequence clipboard; nothing when the selection is empty.
    void NotepadCopy();
    // Deletes the selection; false, with the reason told, when the paragraphs it joins would be
    // too long for the box.
    bool NotepadDelete();
    bool NotepadCut();
    // Pastes the clipboard's RTF, else its plain text, over the selection and marks the project
    // modified. False when nothing was pasted: an empty clipboard, or a text that would make the
    // box's text too large, which is told with the reason and changes nothing.
    bool NotepadPaste();
    // "Calibri" at the notes size, plain, in the window-text colour, for the selection or the
    // text typed next.
    void SetDefaultFont();

    // Splits rtfDocFileContents: a sequence at list index i >= offset receives the text of the
    // block whose header names index i - offset and its name; the rest becomes the project
    // notes (the plain text of the whole document when it has no project header).
    void rtfFileExtractContents(
        QTextDocument &rtfBuffer, int16_t actionIdStartOffset, int16_t eventIdStartOffset);
    // Shows the selected text, or default text 3 (locked) or 1 for an empty one.
    void readRtfFromSequence(bool hasEditLock, int16_t ActionId, int16_t EventId);
    // Stores the box's content (getRtfContents) as the selected text.
    void writeRtfToSequence(int16_t ActionId, int16_t EventId);
    // "Send Sequence Index 2 : Name", "Receive Sequence Index 0 : Name", or empty.
    QString getSequenceDocLabel(int16_t ActionId, int16_t EventId) const;

    // Why the last LoadRTFContents or SaveRTFContents failed.
    const QString &lastError() const { return m_lastError; }

    static const QString &defaultText(int16_t noteInfo);

private:
    // The texts of a notes file's bytes as the reader takes them, or nothing and the reason in
    // lastError.
    std::optional<ProjectNotesDocument::Distribution> readNotes(
        const QByteArray &bytes, int16_t actionIdStartOffset, int16_t eventIdStartOffset);
    // The texts of a notes document as this project's sequences find them.
    ProjectNotesDocument::Distribution split(
        const RtfContent &document, int16_t actionIdStartOffset, int16_t eventIdStartOffset) const;
    // Takes the texts over: the notes, and the documentation of every sequence whose block was found.
    void takeOver(const ProjectNotesDocument::Distribution &texts);
    void showRtfOrDefault(const QString &text, bool hasEditLock);
    // The stored text the selector pair picks.
    QString &selectedText(int16_t ActionId, int16_t EventId);
    // The box's text as RTF, as it stands; empty when IsEmpty.
    QString boxText() const;
    void normaliseStoredTexts();

    QString m_lastError;
    // The stored text last shown in the box, and the box's revision right after: while that
    // holds, the box shows that text.
    QString m_shownText;
    int m_shownRevision = -1;
};

// Reduces runs of line breaks at the start and the end of the document to one each; the rest
// keeps its formatting.
void trimEmptyLines(QTextDocument &document);
