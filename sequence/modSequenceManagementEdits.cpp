/*
 * Inserts, deletes, moves and swaps sequences by copying records from slot to slot inside the
 * fixed arrays. insertRecord and deleteRecord serve both lists; on the send side changeAnswers
 * then runs over the receive list, so that an answerIndex keeps naming the same sequence. A move
 * is a delete followed by an insert, with the answers to the moved send sequence parked on a mark
 * in between. Redrawing comes last, when records, counts and answers agree again.
 */
#include "sequence/modSequenceManagement.h"

#include "sequence/MainWindowServices.h"
#include "sequence/SequenceCodec.h"
#include "sequence/modSequenceManagementSides.h"

#include <algorithm>

namespace modSequenceManagement {

namespace {

using namespace sides;

// Marks the answers to a send sequence while it is moved; real answers are -1 or above.
constexpr int16_t movingAnswerMark = -999;

MainWindowServices &mainWindow()
{
    return MainWindowServices::current();
}

template <class Side> void checkDeleteIndex(int16_t index)
{
    // The placeholder at the count is refused too, as it is not a sequence yet.
    if (index < 0 || index >= Side::count())
        raiseIndexError(QStringLiteral("illegal delete index"));
}

// Returns the index the record went to.
template <class Side> int16_t insertRecord(const typename Side::Record &record, int16_t index)
{
    // Checked before anything is copied, so a refused insert leaves the list as it was.
    if (Side::count() >= sequenceLimit<Side>())
        raiseIndexError(Side::insertText());
    index = std::clamp<int16_t>(index, 0, Side::count());
    // The record may be one of the list's own, which the shift below overwrites.
    const typename Side::Record saved = detachedCopy<Side>(record);
    const int16_t oldCount = Side::count();
    Side::addNewElement();
    // Runs from the top down so that each record is read before it is overwritten. With 3
    // sequences and index 1, slots 3, 2 and 1 go to 4, 3 and 2, and slot 1 takes the new record.
    // Slot 3 was the placeholder, so whatever it already held moves on to the new placeholder.
    for (int32_t i = oldCount; i >= index; --i)
        Side::copy(recordAt<Side>(i + 1), recordAt<Side>(i));
    Side::copy(recordAt<Side>(index), saved);
    return index;
}

template <class Side> void deleteRecord(int16_t index)
{
    checkDeleteIndex<Side>(index);
    // Runs from the bottom up and includes the placeholder. With 3 sequences and index 1, slots 2
    // and 3 go to 1 and 2; removeLast then lowers the count to 2 and blanks slot 2.
    for (int32_t i = index; i < Side::count(); ++i)
        Side::copy(recordAt<Side>(i), recordAt<Side>(i + 1));
    Side::removeLast();
}

// Applies change to the answer index of every receive sequence; true when one changed.
template <class Change> bool changeAnswers(Change change)
{
    bool changed = false;
    for (int32_t i = 0; i < receiveSeqCount; ++i) {
        ReceiveSequenceRecord &record = recordAt<ReceiveSide>(i);
        const int16_t before = record.answerIndex;
        // Called for every record, even after a change was found; only the comparison below is cut
        // short.
        change(record);
        changed = changed || record.answerIndex != before;
    }
    return changed;
}

void refreshBothLists()
{
    mainWindow().RefreshReceiveSeqList1();
    mainWindow().RefreshSendSeqList1();
    mainWindow().EnableSave();
}

void refreshReceiveList()
{
    mainWindow().RefreshReceiveSeqList1();
    mainWindow().EnableSave();
}

} // namespace

void InsertAction(const SendSequenceRecord &record, int16_t index, bool refresh)
{
    const int16_t inserted = insertRecord<SendSide>(record, index);
    // Uses the index the record really went to, not the one asked for. After an insert at 2, an
    // answer of 2 becomes 3 and 1 stays; -1 and movingAnswerMark are below any index and stay as
    // well.
    changeAnswers([inserted](ReceiveSequenceRecord &r) {
        if (r.answerIndex >= inserted)
            ++r.answerIndex;
    });
    if (refresh)
        refreshBothLists();
}

void InsertEvent(const ReceiveSequenceRecord &record, int16_t index, bool refresh)
{
    // Answers are stored inside the receive records and move with them, so no correction follows.
    insertRecord<ReceiveSide>(record, index);
    if (refresh)
        refreshReceiveList();
}

void deleteAction(int16_t index, bool refresh)
{
    deleteRecord<SendSide>(index);
    // After deleting 2, an answer of 2 is lost and 5 becomes 4. The mark set by moveAction is
    // neither equal nor greater and survives.
    changeAnswers([index](ReceiveSequenceRecord &r) {
        if (r.answerIndex == index) {
            r.answerName.clear();
            r.answerIndex = -1;
        } else if (r.answerIndex > index) {
            --r.answerIndex;
        }
    });
    if (refresh)
        refreshBothLists();
}

void deleteEvent(int16_t index, bool refresh)
{
    deleteRecord<ReceiveSide>(index);
    if (refresh)
        refreshReceiveList();
}

void moveAction(int16_t from, int16_t to)
{
    // Checked before the answers are marked, so that a refused move leaves no mark behind.
    checkDeleteIndex<SendSide>(from);
    const SendSequenceRecord moved = detachedCopy<SendSide>(recordAt<SendSide>(from));
    // Without the mark, deleteAction would clear these answers. Moving 1 to 3 in A B C D leaves A
    // C D and then gives A C D B: answers to C go from 2 to 1, those to D from 3 to 2, and those
    // to B from the mark to 3.
    replaceAnswerIndex(from, movingAnswerMark, false);
    deleteAction(from, false);
    // The answers must point where the insert really puts the sequence.
    clampSendSeqIndex(to);
    // The delete has freed a slot, so this insert cannot meet a full list.
    InsertAction(moved, to, false);
    replaceAnswerIndex(movingAnswerMark, to, false);
    mainWindow().RefreshSendSeqList1();
    mainWindow().RefreshReceiveSeqList1();
    mainWindow().EnableSave();
}

void moveEvent(int16_t from, int16_t to)
{
    checkDeleteIndex<ReceiveSide>(from);
    const ReceiveSequenceRecord moved = detachedCopy<ReceiveSide>(recordAt<ReceiveSide>(from));
    deleteEvent(from, false);
    // No clamping is needed first, since insertRecord does it and nothing here uses the final
    // index.
    InsertEvent(moved, to, false);
    refreshReceiveList();
}

void replaceAnswerIndex(int16_t oldIndex, int16_t newIndex, bool refresh)
{
    // Changes the number alone; answerName stays, which suits a move, where the sequence keeps its
    // name.
    const bool changed = changeAnswers([oldIndex, newIndex](ReceiveSequenceRecord &r) {
        if (r.answerIndex == oldIndex)
            r.answerIndex = newIndex;
    });
    if (refresh && changed)
        refreshReceiveList();
}

bool updateAnswerName(int16_t sendIndex)
{
    for (int32_t i = 0; i < receiveSeqCount; ++i) {
        ReceiveSequenceRecord &record = recordAt<ReceiveSide>(i);
        // Expects the index of a real send sequence: -1 would match a record without an answer and
        // then raise the index error in recordAt.
        if (record.answerIndex == sendIndex) {
            record.answerName = recordAt<SendSide>(sendIndex).name;
            return true;
        }
    }
    return false;
}

void swapSendAndReceiveLists()
{
    // The send list is saved because the first loop overwrites it. The receive list can be read in
    // place, as it is not rewritten until the second loop.
    std::vector<SendSequenceRecord> formerSend(static_cast<std::size_t>(sendSeqCount) + 1);
    for (int32_t i = 0; i <= sendSeqCount; ++i)
        copySendSeqRecord(formerSend[static_cast<std::size_t>(i)], recordAt<SendSide>(i));
    const int16_t formerSendCount = sendSeqCount;

    sendSeqCount = receiveSeqCount;
    // Runs up to and including the count, so that the placeholder is initialised too. The
    // exchanged counts fit because allocateSequenceLists gives both arrays the same size.
    for (int32_t i = 0; i <= sendSeqCount; ++i) {
        SendSequenceRecord &record = recordAt<SendSide>(i);
        initSendSeqRecord(record);
        if (i < sendSeqCount) {
            const ReceiveSequenceRecord &source = recordAt<ReceiveSide>(i);
            record.name = source.name;
            record.sequence.copyFrom(source.sequence);
            record.checksumSpec = source.checksumSpec;
            record.sequence.filterSpecialCharacters(Common_Function::sendSeqAllowedSpecialChars());
        }
    }

    receiveSeqCount = formerSendCount;
    for (int32_t i = 0; i <= receiveSeqCount; ++i) {
        ReceiveSequenceRecord &record = recordAt<ReceiveSide>(i);
        // Also sets answerIndex to -1; the old answers pointed into the former send list and mean
        // nothing now.
        initReceiveSeqRecord(record);
        if (i < receiveSeqCount) {
            const SendSequenceRecord &source = formerSend[static_cast<std::size_t>(i)];
            record.name = source.name;
            record.sequence.copyFrom(source.sequence);
            record.checksumSpec = source.checksumSpec;
            record.sequence.filterSpecialCharacters(Common_Function::receiveSeqAllowedSpecialChars());
        }
    }
    refreshBothLists();
}

} // namespace modSequenceManagement
