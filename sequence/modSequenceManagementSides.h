#pragma once

#include "sequence/modSequenceManagement.h"

#include "sequence/InternalError.h"

#include <QString>

// The two sequence lists seen through one shape, so that the list operations that the send
// and receive sides share are written once. Private to modSequenceManagement.
namespace modSequenceManagement::sides {

[[noreturn]] inline void raiseIndexError(const QString &message)
{
    Common_Function::raiseInternalError(
        Common_Function::indexRangeError, message, QStringLiteral("modSequenceManagement"));
}

struct SendSide
{
    using Record = SendSequenceRecord;
    static std::vector<Record> &records() { return sendSeqList; }
    static int16_t &count() { return sendSeqCount; }
    static int16_t &editorIndex() { return sendEditorIndex; }
    static void init(Record &record) { initSendSeqRecord(record); }
    static void copy(Record &destination, const Record &source) { copySendSeqRecord(destination, source); }
    static void addNewElement() { sendSeq_addNewElement(); }
    static bool removeLast() { return removeLastSendSeq(); }
    static QString fullListText() { return QStringLiteral("Maximum number of Send Sequences reached"); }
    static QString listTitle() { return QStringLiteral("Send Sequence List"); }
    static QString addNewElementText()
    {
        return QStringLiteral("sendSeq_addNewElement: Maximum sequence size exceeded");
    }
    static QString illegalIndexText() { return QStringLiteral("illegal send sequence index"); }
    static QString insertText() { return QStringLiteral("InsertAction: Maximum sequence size reached"); }
};

struct ReceiveSide
{
    using Record = ReceiveSequenceRecord;
    static std::vector<Record> &records() { return receiveSeqList; }
    static int16_t &count() { return receiveSeqCount; }
    static int16_t &editorIndex() { return receiveEditorIndex; }
    static void init(Record &record) { initReceiveSeqRecord(record); }
    static void copy(Record &destination, const Record &source) { copyReceiveSeqRecord(destination, source); }
    static void addNewElement() { receiveSeq_addNewElement(); }
    static bool removeLast() { return removeLastReceiveSeq(); }
    static QString fullListText() { return QStringLiteral("Maximum number of Receive Sequences reached"); }
    static QString listTitle() { return QStringLiteral("Receive Sequence List"); }
    static QString addNewElementText()
    {
        return QStringLiteral("receiveSeq_addNewElement: Maximum sequence size exceeded");
    }
    static QString illegalIndexText() { return QStringLiteral("illegal receive sequence index"); }
    static QString insertText() { return QStringLiteral("InsertEvent: Maximum sequence size reached"); }
};

// The number of sequences that fit: one slot stays for the placeholder.
template <class Side> int32_t sequenceLimit()
{
    return static_cast<int32_t>(Side::records().size()) - 1;
}

// The record at index; internal error 1003 for an index outside the list.
template <class Side> typename Side::Record &recordAt(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(Side::records().size()))
        raiseIndexError(Side::illegalIndexText());
    return Side::records()[static_cast<std::size_t>(index)];
}

// The record of a defined sequence; internal error 1003 for the placeholder or beyond.
template <class Side> typename Side::Record &definedRecordAt(int32_t index)
{
    if (index >= Side::count())
        raiseIndexError(Side::illegalIndexText());
    return recordAt<Side>(index);
}

// A copy that owns its values, taken before the list moves under the original.
template <class Side> typename Side::Record detachedCopy(const typename Side::Record &record)
{
    typename Side::Record copy;
    Side::copy(copy, record);
    return copy;
}

} // namespace modSequenceManagement::sides
