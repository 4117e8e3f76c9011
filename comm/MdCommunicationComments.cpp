// The comment of a matched receive sequence with its placeholders filled in.
#include "comm/MdCommunication.h"

#include "comm/CommDisplay.h"
#include "comm/CommentPlaceholders.h"
#include "platform/Beeper.h"
#include "sequence/modSequenceManagement.h"

// Gathers what the placeholders of a matched receive sequence's comment may need and returns the
// expanded text. carryOutActions calls it before clearing the captured data, because the expansion
// is given that data for the matching direction.
QString MdCommunication::expandComment(int16_t index, int16_t direction)
{
    const ReceiveSequenceRecord &record
        = modSequenceManagement::receiveSeqList.at(static_cast<std::size_t>(index));
    CommentPlaceholders::MatchValues values;
    // The stamp is handed over as a callable, so recordDate and recordMs are formatted when it is
    // called, not here.
    values.stampText = [this] {
        return CommDisplay::current().formatTimeStamp(recordDate, static_cast<int16_t>(recordMs));
    };
    values.direction = direction;
    values.channelDisplayName = direction == 0 ? channelDisplayName1 : channelDisplayName2;
    values.sequenceIndex = index;
    values.sequenceName = record.name;
    values.capturedData = record.capturedData.at(direction == 0 ? 0 : 1);
    const CommentPlaceholders::Expansion expansion = CommentPlaceholders::expand(record.comment, values);
    if (expansion.beep)
        Beeper::current().beep();
    return expansion.text;
}
