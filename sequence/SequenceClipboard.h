#pragma once

#include "sequence/ReceiveSequenceRecord.h"
#include "sequence/SendSequenceRecord.h"

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

// The sequence editor control's side of the clipboard hand-over: the control keeps its own
// clipboard while the user edits and the program hands its clipboard over before and takes it
// back after. Element arrays end with -1.
class EditSequenceClipboard
{
public:
    virtual ~EditSequenceClipboard() = default;

    // Gives the control the program's clipboard text and elements before the user edits.
    virtual void setClipboard(QString &text, std::span<const SequenceElement> elements) = 0;
    // The text the control last put on the system clipboard and the elements belonging to it.
    virtual void getClipboard(QString &text, std::vector<SequenceElement> &elements) = 0;
};

// The program's own sequence clipboard, part of modSequenceManagement: the last copied
// sequence as a whole send record and as a whole receive record, its elements, and the text
// that went onto the system clipboard with it. While the system clipboard still holds that
// text, a paste brings back the whole record; otherwise it parses whatever text is there. Lives
// for the whole run, across projects. GUI thread only.
namespace modSequenceManagement {

extern SendSequenceRecord clipboardSendRecord;
extern ReceiveSequenceRecord clipboardReceiveRecord;
extern ClSequence clipboardSequence;
extern QString clipboardText;

// Copies a row of a list: its record goes into the clipboard record of its kind, the other
// kind gets a fresh record with its name, elements, checksum line and documentation, and the
// sequence's clipboard text in the representation goes onto the system clipboard as plain text.
// Internal error 1003 for an index outside the list.
void copySendSeqToClipboard(int16_t index, int32_t representation);
void copyReceiveSeqToClipboard(int16_t index, int32_t representation);

// Fills record from the clipboards: the internal record while the system clipboard still holds
// clipboardText (true), else the system clipboard's text parsed in the representation, named
// after the text only for ASCII (false). Special characters the list may not hold are removed.
// An empty sequence means the text did not fit the representation; the caller reports it.
bool pasteSendSeqFromClipboard(SendSequenceRecord &record, int32_t representation);
bool pasteReceiveSeqFromClipboard(ReceiveSequenceRecord &record, int32_t representation);

// A sequence name from pasted text: at most its first 255 characters, cut before the first
// control character.
QString nameFromText(const QString &text);

// Hands clipboardText and the elements of clipboardSequence to the editor control.
void putClipboardToEditor(EditSequenceClipboard &control);
// Takes the control's clipboard back; when its elements differ from clipboardSequence, they
// become the sequence clipboard with the control's text.
void getClipboardFromEditor(EditSequenceClipboard &control, int32_t representation);

// Rebuilds both clipboard records and clipboardText (in the representation) from
// clipboardSequence alone; the system clipboard is not touched.
void setSequenceClipboard(int32_t representation);

} // namespace modSequenceManagement
