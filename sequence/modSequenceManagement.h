#pragma once

#include "sequence/ReceiveSequenceRecord.h"
#include "sequence/SendSequenceRecord.h"

#include <cstdint>
#include <vector>

// The project's two sequence lists, the send sequences ("actions") and the receive sequences
// ("events"), and every change of them. Each list is an array allocated once at start-up with
// one slot per possible sequence; records 0 to count - 1 are the sequences and the record at
// count is an empty placeholder that the editor fills for a new sequence, so a list holds at
// most size - 1 sequences. Receive sequences refer to send sequences by index as their
// automatic answer; every change of the send list keeps those references pointing at the same
// sequences.
//
// The main window, the editors, the project reader and writer and the communication engine
// work on the lists directly. GUI thread only. A full list, an index outside the list and an
// illegal delete index are consistency failures of the caller: internal error 1003 (module
// "modSequenceManagement"). Callers that add ask canAddSendSeq / canAddReceiveSeq first.
namespace modSequenceManagement {

// The longest sequence name, in characters, of both lists: the editors take no longer one, and
// names from files and the clipboard are cut to it.
inline constexpr qsizetype maximumNameLength = 255;

extern std::vector<SendSequenceRecord> sendSeqList;
extern std::vector<ReceiveSequenceRecord> receiveSeqList;
extern int16_t sendSeqCount; // also the index of the placeholder
extern int16_t receiveSeqCount;
extern int16_t sendEditorIndex; // sequence shown in the editor; the count for a new one
extern int16_t receiveEditorIndex;
extern int32_t sequenceEditMode; // SequenceRepresentation of the editors and the find dialog

// Sizes both lists to ProgramSettings::maximumSequenceListSize slots of defaults and empties
// them; called once at start-up after the tuning values are read.
void allocateSequenceLists();

// True while another sequence fits; otherwise tells the user so in an error box and returns false.
bool canAddSendSeq();
bool canAddReceiveSeq();
// The same after pending more sequences that the caller is about to add.
bool canAddSendSeq(int32_t pending);
bool canAddReceiveSeq(int32_t pending);

// A negative index becomes 0, one above the count the count.
void clampSendSeqIndex(int16_t &index);
void clampReceiveSeqIndex(int16_t &index);

// Restores the defaults of a record; the prepared or match sequence, the checksum object and
// the flags set at communication start stay as they are.
void initSendSeqRecord(SendSequenceRecord &record);
void initReceiveSeqRecord(ReceiveSequenceRecord &record);

// Copies what the user defined (name, elements, options, checksum line, documentation, and for
// a receive record its answer); what communication start or matching set stays with the
// destination.
void copySendSeqRecord(SendSequenceRecord &destination, const SendSequenceRecord &source);
void copyReceiveSeqRecord(ReceiveSequenceRecord &destination, const ReceiveSequenceRecord &source);

// No sequences: count 0, placeholder 0 initialised, editor index 0.
void clearSendSeqList();
void clearReceiveSeqList();

// The placeholder, as the caller filled it, becomes the last sequence; a new placeholder follows.
void sendSeq_addNewElement();
void receiveSeq_addNewElement();

// Drops the last sequence; false, and nothing done, when there is none.
bool removeLastSendSeq();
bool removeLastReceiveSeq();

// Appends sequences until index is one; index must leave room for the placeholder.
void ensureSendSeqIndex(int16_t &index);
void ensureReceiveSeqIndex(int16_t &index);

// Inserts a copy of record at index (clamped to 0 .. count). The record may live in the same
// list: it is copied before anything moves. Answers to the sequences from index on follow them.
// With refresh the lists are redrawn and the project marked modified.
void InsertAction(const SendSequenceRecord &record, int16_t index, bool refresh);
void InsertEvent(const ReceiveSequenceRecord &record, int16_t index, bool refresh);

// Deletes the sequence at index (0 .. count - 1). Receive sequences that answered with it lose
// their answer; answers to later sequences follow them.
void deleteAction(int16_t index, bool refresh);
void deleteEvent(int16_t index, bool refresh);

// Moves the sequence at from to index to of the list without it; answers follow the sequences.
// Always redraws and marks the project modified.
void moveAction(int16_t from, int16_t to);
void moveEvent(int16_t from, int16_t to);

// Points every receive sequence answering with oldIndex at newIndex; with refresh and a change,
// redraws the receive list and marks the project modified.
void replaceAnswerIndex(int16_t oldIndex, int16_t newIndex, bool refresh);

// True when some receive sequence answers with the send sequence at sendIndex; the first of
// them takes over its name as answerName.
bool updateAnswerName(int16_t sendIndex);

// The send sequences become receive sequences and the other way round, keeping name, elements
// (less the special characters the other side may not hold) and checksum line; everything else
// returns to the defaults.
void swapSendAndReceiveLists();

} // namespace modSequenceManagement
