// One receive record on its way through the receive loop: its time and direction, forwarding,
// line errors, break and modem-line events as elements, text notes, then every element offered
// to the receive sequences, with the data shown in runs up to each match.
#include "comm/MdCommunication.h"

#include "comm/CommDisplay.h"
#include "comm/LocalDateTime.h"
#include "project/settings/ProgramSettings.h"

#include <algorithm>

namespace {

// Words of a receive record before its data.
enum RxRecordWord : int32_t {
    queueNumberWord = 0,
    yearWord,
    monthWord,
    dayWord,
    hourWord,
    minuteWord,
    secondWord,
    millisecondWord,
    statusWordIndex,
};

constexpr uint16_t breakBit = 0x0010;
constexpr uint16_t linesChangedBit = 0x0080;
constexpr int lineStateShift = 9;
constexpr uint16_t lineStateMask = 63;
constexpr int16_t textNoteQueues = 100;

// ContentFilter: 0 all data, 1 channel 1 (or sent) only, 2 channel 2 (or received) only, 3
// comments only.
bool dataShown(int16_t direction)
{
    const int32_t filter = ProgramSettings::commDisplayMode;
    return filter == 0 || (filter == 1 && direction == 0) || (filter == 2 && direction == 1);
}

} // namespace

void MdCommunication::handleRxRecord(int32_t dataWords)
{
    const RxRecordBuffer &words = rxRecordBuffer;
    RxRecordRange record;
    record.queueNumber = words[queueNumberWord];
    record.direction = record.queueNumber == 1 ? 0 : 1;
    if (record.queueNumber != 0)
        channelActivity[record.direction] = true;
    if (record.direction == 0 ? packetModeChannel1 : packetModeChannel2)
        forceHeader = true; // each record of the channel is one packet, on a line of its own

    const int32_t hour = words[hourWord], minute = words[minuteWord], second = words[secondWord];
    setLocalDateTime(
        recordDate, QDate(words[yearWord], words[monthWord], words[dayWord]), QTime(hour, minute, second));
    recordMs = words[millisecondWord];
    statusWord = words[statusWordIndex];
    record.time10ms = ((hour * 60 + minute) * 60 + second) * 100 + recordMs / 10;
    record.last = dataWords + rxRecordHeaderWords - 1;

    // Even data that the line errors make useless reach the other side.
    if (dataWords > 0)
        forwardRxData(record);
    if (reportRxStatusErrors(record))
        record.last = rxRecordHeaderWords - 1;
    insertRxEventElements(record);
    if (record.queueNumber >= textNoteQueues)
        takeRxTextNote(record);
    matchRxElements(record);
}

// The event elements go over the stamp's last words, which have been read: line control and its
// state, then break, then the data.
void MdCommunication::insertRxEventElements(RxRecordRange &record)
{
    const auto status = static_cast<uint16_t>(statusWord);
    if (receiveSeqsUseBreak && (status & breakBit) != 0) {
        record.first = statusWordIndex;
        rxRecordBuffer[statusWordIndex] = SpecialCharacter::Break;
    }
    if (receiveSeqsUseLineControl && (status & linesChangedBit) != 0) {
        record.first -= 2;
        rxRecordBuffer[record.first] = SpecialCharacter::LineControl;
        rxRecordBuffer[record.first + 1]
            = static_cast<SequenceElement>((status >> lineStateShift) & lineStateMask);
    }
}

// Data are shown up to each element at which a receive sequence matched, so that its comment
// follows the data that completed it; a stop drops the rest of the record.
void MdCommunication::matchRxElements(RxRecordRange &record)
{
    stopRequested = false;
    SequenceElement previous = sequenceEndMarker;
    const int32_t last = record.last;
    for (int32_t i = record.first; i <= last; ++i) {
        if (stopRequested)
            return;
        const SequenceElement element = rxRecordBuffer[i];
        const bool matched = matchReceivedCharacter(element, previous, record.direction, record.time10ms);
        previous = element;
        if (snapshotPending)
            CommDisplay::current().triggerSnapshot();
        if (i == last || matched) {
            outputRxData(record, i);
            outputRxComments(false);
        }
    }
}

void MdCommunication::outputRxData(RxRecordRange &record, int32_t upTo)
{
    CommDisplay &display = CommDisplay::current();
    const bool show = dataShown(record.direction);
    if (forceHeader || show) {
        display.printHeader(record.direction, forceHeader, recordDate, static_cast<int16_t>(recordMs));
        forceHeader = false;
        // Inserted event elements are matched but never shown.
        const int32_t from = std::max(record.first, rxRecordHeaderWords);
        if (show) {
            if (from <= upTo)
                display.printAndLogIntCommData(record.direction, snapshotPending, rxRecordBuffer, from, upTo);
            snapshotPending = false;
        }
    }
    record.first = upTo + 1;
}

// After a match, and after the pause ticks (which also carry out a snapshot the ticks triggered):
// the comments, and the header the next data need.
void MdCommunication::outputRxComments(bool pauseTick)
{
    CommDisplay &display = CommDisplay::current();
    if (pauseTick && snapshotPending)
        display.triggerSnapshot();
    if (!pendingCommentText.isEmpty()) {
        display.printMessage(pendingCommentText, true);
        pendingCommentText.clear();
    }
    if (headerAfterComment)
        forceHeader = true;
}
