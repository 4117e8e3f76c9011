/*
 * Moves sequences between the project's lists, the system clipboard and the sequence editor. A
 * copy fills both clipboard records and then publishes the text; a paste compares the system
 * clipboard with that text to choose between the stored record and parsing. The editor is given
 * the same state before editing and may replace it afterwards. The send and receive variants share
 * templates, with a Side type supplying the record type and its init and copy functions.
 */
#include "sequence/SequenceClipboard.h"

#include "project/settings/ProgramSettings.h"
#include "sequence/ClipboardFunctions.h"
#include "sequence/Common_Function.h"
#include "sequence/SequenceCodec.h"
#include "sequence/modSequenceManagement.h"
#include "sequence/modSequenceManagementSides.h"

namespace modSequenceManagement {

// These four describe one copied sequence and must change together, since paste uses the records
// only while clipboardText equals the system clipboard's text.
SendSequenceRecord clipboardSendRecord;
ReceiveSequenceRecord clipboardReceiveRecord;
ClSequence clipboardSequence;
QString clipboardText;

namespace {

using namespace sides;

// The elements up to the end marker, which closes the array.
std::vector<SequenceElement> elementArray(const ClSequence &sequence)
{
    // The extra place is for the marker; an empty sequence gives an array holding the marker
    // alone.
    std::vector<SequenceElement> elements;
    elements.reserve(static_cast<std::size_t>(sequence.size()) + 1);
    for (int32_t i = 0; i < sequence.size(); ++i)
        elements.push_back(sequence.getCharacter(i));
    elements.push_back(sequenceEndMarker);
    return elements;
}

// A fresh record of the other kind keeps what both kinds share.
template <class Destination, class Source>
void takeSharedFields(Destination &destination, const Source &source)
{
    destination.name = source.name;
    destination.sequence.copyFrom(source.sequence);
    destination.checksumSpec = source.checksumSpec;
    destination.documentation = source.documentation;
}

void publishClipboardSequence(const ClSequence &sequence, int32_t representation)
{
    // The text is built once and kept, because paste later compares this very string with what the
    // system clipboard returns.
    clipboardSequence.copyFrom(sequence);
    clipboardText = clipboardSequence.getClipboardText(representation);
    Common_Function::clipboardSetText(clipboardText, Common_Function::clipboardFormatText);
}

// The copy shared by both sides: the record goes whole into its own kind's clipboard record, and
// what both kinds share into a fresh record of the other kind.
template <class Side, class OtherSide>
void copyToClipboard(int16_t index, int32_t representation, typename Side::Record &clipboardRecord,
    typename OtherSide::Record &otherClipboardRecord)
{
    // The lookup comes first, so an index error leaves the earlier clipboard contents as they
    // were.
    const typename Side::Record &source = definedRecordAt<Side>(index);
    Side::copy(clipboardRecord, source);
    // init has to run before takeSharedFields, or it would wipe the fields just taken over. Fields
    // of the other kind alone keep their defaults.
    OtherSide::init(otherClipboardRecord);
    takeSharedFields(otherClipboardRecord, source);
    publishClipboardSequence(source.sequence, representation);
}

// The paste shared by both sides; Side::Record is the record of the list pasted into.
template <class Side>
bool paste(typename Side::Record &record, const typename Side::Record &internalRecord, int32_t representation,
    const QString &allowedSpecialCharacters)
{
    const QString text = Common_Function::clipboardGetText(Common_Function::clipboardFormatText);
    // Only the text decides: after a copy as HEX, a paste with another representation still brings
    // back the stored record.
    const bool internal = text == clipboardText;
    if (internal) {
        Side::copy(record, internalRecord);
    } else {
        // Clears whatever the caller's record held, as parsing fills only the sequence and the
        // name.
        Side::init(record);
        record.sequence.parseText(representation, text, ProgramSettings::maximumSequenceLen);
        record.name = representation == SequenceRepresentation::ASCII ? nameFromText(text) : QString();
    }
    // Runs on both paths because the stored record may stem from the other list: a receive
    // sequence with "^" reaches clipboardSendRecord unfiltered and loses it here when pasted as a
    // send sequence.
    record.sequence.filterSpecialCharacters(allowedSpecialCharacters);
    return internal;
}

} // namespace

void copySendSeqToClipboard(int16_t index, int32_t representation)
{
    copyToClipboard<SendSide, ReceiveSide>(
        index, representation, clipboardSendRecord, clipboardReceiveRecord);
}

void copyReceiveSeqToClipboard(int16_t index, int32_t representation)
{
    copyToClipboard<ReceiveSide, SendSide>(
        index, representation, clipboardReceiveRecord, clipboardSendRecord);
}

bool pasteSendSeqFromClipboard(SendSequenceRecord &record, int32_t representation)
{
    return paste<SendSide>(
        record, clipboardSendRecord, representation, Common_Function::sendSeqAllowedSpecialChars());
}

bool pasteReceiveSeqFromClipboard(ReceiveSequenceRecord &record, int32_t representation)
{
    return paste<ReceiveSide>(
        record, clipboardReceiveRecord, representation, Common_Function::receiveSeqAllowedSpecialChars());
}

QString nameFromText(const QString &text)
{
    // "abc", a carriage return and "def" give "abc"; a text that begins with a control character
    // gives an empty name.
    const QString head = text.left(maximumNameLength);
    for (qsizetype i = 0; i < head.size(); ++i) {
        // A character the code page lacks counts as printable.
        if (Common_Function::safeAnsiCode(head.at(i)) < 32)
            return head.left(i);
    }
    return head;
}

void putClipboardToEditor(EditSequenceClipboard &control)
{
    // The control receives a span over this local vector, so the elements are valid only during
    // the call.
    const std::vector<SequenceElement> elements = elementArray(clipboardSequence);
    control.setClipboard(clipboardText, elements);
}

void getClipboardFromEditor(EditSequenceClipboard &control, int32_t representation)
{
    QString text;
    std::vector<SequenceElement> elements;
    control.getClipboard(text, elements);
    ClSequence sequence;
    sequence.setSequence(elements);
    // With unchanged elements the records stay whole; rebuilding them would drop name, checksum
    // line and documentation.
    if (sequence.isEqual(clipboardSequence))
        return;
    clipboardSequence.copyFrom(sequence);
    setSequenceClipboard(representation);
    // Must follow setSequenceClipboard, which sets clipboardText to a text of its own. The
    // control's text is the one on the system clipboard, and paste has to recognise it.
    clipboardText = text;
}

void setSequenceClipboard(int32_t representation)
{
    // Everything but the elements falls back to the defaults, as clipboardSequence carries no name
    // or checksum line.
    initSendSeqRecord(clipboardSendRecord);
    clipboardSendRecord.sequence.copyFrom(clipboardSequence);
    initReceiveSeqRecord(clipboardReceiveRecord);
    clipboardReceiveRecord.sequence.copyFrom(clipboardSequence);
    clipboardText = clipboardSequence.getClipboardText(representation);
}

} // namespace modSequenceManagement
