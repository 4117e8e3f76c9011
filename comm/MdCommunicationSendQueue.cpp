// Appending to the send queue: the send list, automatic answers and text pasted into a
// communication window with the keyboard console on all go through here.
#include "comm/MdCommunication.h"

#include "sequence/modSequenceManagement.h"

void MdCommunication::enqueueSendSequence(int16_t index, const ClSequence &sequence)
{
    if (sendQueue.queueFull()) {
        // The peer does not take what is sent, or answers trigger answers: drop everything
        // rather than let the queue hold stale sends.
        sendQueue.reset();
        // The delay of the dropped head goes with it; a switched parity is still restored.
        pendingDelayStart = noPendingDelay;
        printReport(
            QStringLiteral("Send sequence queue overflow. Check communication settings and your receive "
                           "sequence 'answer' definitions.\r\n"));
        return;
    }
    ClSequence &entry = sendQueue.seqData(true);
    bool tagged = false;
    if (index < 0) {
        entry.copyFrom(sequence);
        tagged = sequence.containsFunctionCharacters();
    } else {
        const SendSequenceRecord &record
            = modSequenceManagement::sendSeqList.at(static_cast<std::size_t>(index));
        entry.copyFrom(record.preparedSequence);
        tagged = record.containsFunctionCharacters != 0;
    }
    sendQueue.setSeqIndex(true, index < 0 ? -1 : index);
    sendQueue.setSeqTag(true, tagged ? 1 : 0);
    // The send engine walks a sequence with function characters by its first cursor.
    if (tagged)
        entry.setNumOfCursors(1);
    sendQueue.addToQueue();
}
