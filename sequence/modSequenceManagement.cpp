/*
 * Holds both lists and the basic operations that work at the end of one list. The public functions
 * are thin entries to templates that get the array, count and texts from SendSide or ReceiveSide.
 * allocateSequenceLists must run first, since the vectors start without slots. Adding, removing
 * the last sequence and clearing each set the count and then initialise the record at the new
 * count, which keeps the placeholder blank.
 */
#include "sequence/modSequenceManagement.h"

#include "platform/MessageBoxService.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/modSequenceManagementSides.h"

namespace modSequenceManagement {

std::vector<SendSequenceRecord> sendSeqList;
std::vector<ReceiveSequenceRecord> receiveSeqList;
int16_t sendSeqCount = 0;
int16_t receiveSeqCount = 0;
int16_t sendEditorIndex = 0;
int16_t receiveEditorIndex = 0;
int32_t sequenceEditMode = 0;

namespace {

using namespace sides;

template <class Side> bool canAdd(int32_t pending)
{
    // An array of 100 slots has a limit of 99: with 97 sequences and 1 pending another one fits,
    // with 2 pending it does not.
    if (Side::count() + pending < sequenceLimit<Side>())
        return true;
    MessageBoxRequest request;
    request.text = Side::fullListText();
    request.icon = MsgBoxIcon::critical;
    request.title = Side::listTitle();
    MessageBoxService::current().show(request);
    return false;
}

template <class Side> void clampIndex(int16_t &index)
{
    if (index < 0)
        index = 0;
    // An index equal to the count is left alone, because it names the placeholder, the position of
    // a new sequence.
    if (index > Side::count())
        index = Side::count();
}

template <class Side> void clearList()
{
    // Records above slot 0 keep their old contents; each slot is initialised when it becomes the
    // placeholder again.
    Side::count() = 0;
    Side::init(recordAt<Side>(0));
    Side::editorIndex() = 0;
}

template <class Side> void addNewElement()
{
    // Tested before the count rises, because the new placeholder at the raised count must still be
    // a slot of the array.
    if (Side::count() >= sequenceLimit<Side>())
        raiseIndexError(Side::addNewElementText());
    ++Side::count();
    Side::init(recordAt<Side>(Side::count()));
}

template <class Side> bool removeLast()
{
    if (Side::count() == 0)
        return false;
    --Side::count();
    // The slot of the dropped sequence is now the placeholder, so its contents must go.
    Side::init(recordAt<Side>(Side::count()));
    return true;
}

template <class Side> void ensureIndex(int16_t index)
{
    if (index > sequenceLimit<Side>() - 1)
        raiseIndexError(Side::illegalIndexText());
    // With 3 sequences and index 5, three additions raise the count to 6. The first one takes over
    // the placeholder as it stands, the others add blank records. A negative index adds nothing.
    while (index >= Side::count())
        addNewElement<Side>();
}

} // namespace

void allocateSequenceLists()
{
    // The vectors are replaced as a whole, so references to records taken earlier no longer hold.
    const auto size = static_cast<std::size_t>(ProgramSettings::maximumSequenceListSize);
    sendSeqList = std::vector<SendSequenceRecord>(size);
    receiveSeqList = std::vector<ReceiveSequenceRecord>(size);
    sendSeqCount = 0;
    receiveSeqCount = 0;
    sendEditorIndex = 0;
    receiveEditorIndex = 0;
}

bool canAddSendSeq()
{
    return canAdd<SendSide>(0);
}

bool canAddReceiveSeq()
{
    return canAdd<ReceiveSide>(0);
}

bool canAddSendSeq(int32_t pending)
{
    return canAdd<SendSide>(pending);
}

bool canAddReceiveSeq(int32_t pending)
{
    return canAdd<ReceiveSide>(pending);
}

void clampSendSeqIndex(int16_t &index)
{
    clampIndex<SendSide>(index);
}

void clampReceiveSeqIndex(int16_t &index)
{
    clampIndex<ReceiveSide>(index);
}

void initSendSeqRecord(SendSequenceRecord &record)
{
    record.name.clear();
    record.sequence.clear();
    record.repeat = 0;
    record.repeatInterval = 5000;
    record.checksumSpec.clear();
    record.documentation.clear();
    record.repeatActive = 0;
    record.lastRepeatTime = 0;
}

void initReceiveSeqRecord(ReceiveSequenceRecord &record)
{
    record.name.clear();
    record.sequence.clear();
    record.answerName.clear();
    // -1 means no answer; it lies below every list index, so the corrections made after an insert
    // or delete pass it by.
    record.answerIndex = -1;
    record.comment.clear();
    record.lineBreakAfterComment = 0;
    record.timeStampAfterComment = 0;
    record.active = 1;
    record.snapshotTrigger = 1;
    record.stopCommunication = 0;
    record.checksumSpec.clear();
    record.checksumValidation = ChecksumValidation::checksumRight;
    record.documentation.clear();
    // copyReceiveSeqRecord does not carry the match count, the captured data or the character
    // times, so copying into an initialised record leaves these at their defaults.
    record.matchCount = 0;
    for (ClSequence &captured : record.capturedData)
        captured.clear();
    record.lastCharTime.fill(ReceiveSequenceRecord::noCharacterTime);
}

void copySendSeqRecord(SendSequenceRecord &destination, const SendSequenceRecord &source)
{
    destination.name = source.name;
    destination.sequence.copyFrom(source.sequence);
    destination.repeat = source.repeat;
    destination.repeatInterval = source.repeatInterval;
    // repeatActive and lastRepeatTime travel with the record, so they stay with their sequence
    // when an insert or delete shifts the list.
    destination.repeatActive = source.repeatActive;
    destination.lastRepeatTime = source.lastRepeatTime;
    destination.checksumSpec = source.checksumSpec;
    destination.documentation = source.documentation;
}

void copyReceiveSeqRecord(ReceiveSequenceRecord &destination, const ReceiveSequenceRecord &source)
{
    destination.name = source.name;
    destination.sequence.copyFrom(source.sequence);
    destination.answerName = source.answerName;
    // Copied as a plain number. It does not follow changes of the send list by itself;
    // InsertAction and deleteAction correct it in the receive list.
    destination.answerIndex = source.answerIndex;
    destination.comment = source.comment;
    destination.lineBreakAfterComment = source.lineBreakAfterComment;
    destination.timeStampAfterComment = source.timeStampAfterComment;
    destination.active = source.active;
    destination.snapshotTrigger = source.snapshotTrigger;
    destination.stopCommunication = source.stopCommunication;
    destination.checksumSpec = source.checksumSpec;
    destination.checksumValidation = source.checksumValidation;
    destination.documentation = source.documentation;
}

void clearSendSeqList()
{
    clearList<SendSide>();
}

void clearReceiveSeqList()
{
    clearList<ReceiveSide>();
}

void sendSeq_addNewElement()
{
    addNewElement<SendSide>();
}

void receiveSeq_addNewElement()
{
    addNewElement<ReceiveSide>();
}

bool removeLastSendSeq()
{
    return removeLast<SendSide>();
}

bool removeLastReceiveSeq()
{
    return removeLast<ReceiveSide>();
}

void ensureSendSeqIndex(int16_t &index)
{
    // The template takes the index by value, so unlike the clamp functions this one leaves the
    // caller's variable unchanged.
    ensureIndex<SendSide>(index);
}

void ensureReceiveSeqIndex(int16_t &index)
{
    ensureIndex<ReceiveSide>(index);
}

} // namespace modSequenceManagement
