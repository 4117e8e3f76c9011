// The send queue's turn of the idle pass: the head entry goes out whenever channel 1's transmitter
// is empty, plain entries as one block, entries with function characters step by step; and the
// direct send of the keyboard console, which bypasses the queue.
#include "comm/MdCommunication.h"

#include "comm/CommDisplay.h"
#include "comm/SendSteps.h"
#include "comm/TimeBase.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/ClLineBreakDetector.h"

#include <vector>

namespace {

constexpr int16_t sentDirection = 0;
constexpr int16_t configuredParity = -1;

// An entry with function characters that has begun: a parity its "!" switched holds for the
// rest of it, however many passes it takes.
bool headEntryStarted(ClSequenceQueue &queue)
{
    if (queue.queueEmpty() || queue.seqTag(false) != 1)
        return false;
    const ClSequence &entry = queue.seqData(false);
    return entry.numOfCursors() > 0 && entry.Cursors(0) > 0;
}

// Once the bytes sent with the switched parity have left the FIFO.
void restoreParity(MdCommunication &engine)
{
    engine.waitTransmitTime();
    engine.switchParity(configuredParity);
    engine.parityRestorePending = false;
}

} // namespace

bool MdCommunication::sendEngineRuns() const
{
    return !communicationStopped() && ProgramSettings::commSettings.CommType == 0;
}

bool MdCommunication::sentDataDisplayed()
{
    return ProgramSettings::commDisplayMode == 0 || ProgramSettings::commDisplayMode == 1;
}

void MdCommunication::processSendQueue()
{
    if (!sendEngineRuns())
        return;
    if (parityRestorePending && !headEntryStarted(sendQueue)) {
        if (!transmitBufferEmpty())
            return;
        restoreParity(*this);
    }
    const CommDisplay &display = CommDisplay::current();
    while (!display.snapshotFull() && processQueueHead()) { }
    stopWhenSnapshotFull();
}

bool MdCommunication::processQueueHead()
{
    if (sendQueue.queueEmpty() || !transmitBufferEmpty())
        return false;
    ClSequence &entry = sendQueue.seqData(false);
    if (entry.size() == 0) {
        sendQueue.removeFromQueue();
        return true;
    }
    if (parityRestorePending && !headEntryStarted(sendQueue))
        restoreParity(*this);
    const bool sent = sendQueue.seqTag(false) == 1 ? sendFunctionSequence(entry) : sendPlainSequence(entry);
    if (!sent)
        return false;
    sendQueue.removeFromQueue();
    CommDisplay &display = CommDisplay::current();
    ClLineBreakDetector &detector = display.lineBreakDetector();
    // A CR or LF at the end of what was sent still waits for its partner: end the line now, so
    // that what comes next starts on a line of its own.
    if (detector.lineBreakPending() && sentDataDisplayed()) {
        detector.reset();
        display.appendLineBreak();
    }
    channelActivity[sentDirection] = true;
    return true;
}

bool MdCommunication::sendPlainSequence(const ClSequence &sequence)
{
    const std::vector<SequenceElement> elements = sequence.IntSequence();
    const int32_t last = sequence.size() - 1;
    if (!transmitData(0, elements, 0, last))
        return false;
    printSentData(elements, 0, last, true);
    return true;
}

void MdCommunication::sendSequenceDirect(const ClSequence &sequence)
{
    if (!sendEngineRuns())
        return;
    const std::vector<SequenceElement> elements = sequence.IntSequence();
    const int32_t last = sequence.size() - 1;
    if (!transmitData(0, elements, 0, last))
        return;
    // Typed keys continue the current line until the header rules start a new one.
    printSentData(elements, 0, last, false);
    channelActivity[sentDirection] = true;
}

void MdCommunication::printSentData(
    std::span<const SequenceElement> data, int32_t first, int32_t last, bool forceHeader)
{
    // The channel stamped the moment of the transmit.
    updateTimeBase(true);
    if (!sentDataDisplayed())
        return;
    CommDisplay &display = CommDisplay::current();
    display.printHeader(
        sentDirection, forceHeader, currentDateTime, static_cast<int16_t>(currentMilliseconds));
    display.printAndLogIntCommData(sentDirection, false, data, first, last);
    if (ProgramSettings::frameBasedMatching)
        resetReceiveCursors();
}

void MdCommunication::waitTransmitTime()
{
    const int64_t wait = SendSteps::transmitWaitTime(bitTime, ProgramSettings::timingTxFifoSize);
    if (wait > 0)
        TimeBase::current().preciseWait(static_cast<double>(wait) / 10000.0);
}
