// Send-queue entries with function characters, carried out element by element: "&" delays, "%"
// sends a break, "!" switches the modem lines and the parity, and the data between them go out
// as blocks. An entry may take many idle passes; its cursor 0 marks where the next one goes on.
#include "comm/MdCommunication.h"

#include "comm/CommDisplay.h"
#include "comm/SendSteps.h"
#include "comm/TimeBase.h"
#include "project/settings/ProgramSettings.h"

#include <vector>

namespace {

constexpr int16_t sentDirection = 0;

// Finishes the head entry's non-blocking delay once no more than the finish window of it
// remains: the rest is waited precisely, then the transmitter's drain. False while more remains.
bool finishPendingDelay(MdCommunication &engine)
{
    if (engine.elapsedMs(engine.pendingDelayStart, false)
        < engine.pendingDelayMs - SendSteps::delayFinishWindowMs)
        return false;
    const int32_t rest = engine.pendingDelayMs - engine.elapsedMs(engine.pendingDelayStart, false);
    if (rest > 0)
        TimeBase::current().preciseWait(rest);
    engine.waitTransmitTime();
    engine.pendingDelayStart = MdCommunication::noPendingDelay;
    return true;
}

// Short delays are waited at once; longer ones run across idle passes.
void startDelay(MdCommunication &engine, int32_t operand)
{
    engine.pendingDelayMs = SendSteps::delayMsOf(operand);
    if (engine.pendingDelayMs > SendSteps::longestBlockingDelayMs) {
        engine.pendingDelayStart = engine.nowMsOfDay();
        return;
    }
    if (engine.pendingDelayMs > 0)
        TimeBase::current().preciseWait(engine.pendingDelayMs);
    engine.waitTransmitTime();
}

// A break needs the line's bit time for its length; without one there is none.
void sendBreak(MdCommunication &engine)
{
    if (engine.bitTime <= 0)
        return;
    engine.waitTransmitTime();
    engine.setBreak(true);
    const int64_t length = ProgramSettings::timingBreakBitLength * engine.bitTime;
    TimeBase::current().preciseWait(static_cast<double>(length) / 10000.0);
    engine.setBreak(false);
}

void switchLines(MdCommunication &engine, int32_t operand)
{
    const SendSteps::LineControl control
        = SendSteps::lineControlOf(operand, ProgramSettings::commSettings.CommFlowControl);
    engine.waitTransmitTime();
    if (control.setLines)
        engine.setRtsDtr(control.rts, control.dtr);
    if (control.parity >= 0) {
        engine.switchParity(control.parity);
        engine.parityRestorePending = true;
    }
}

// Carries out the function character at cursor; returns the index after it and its operand.
int32_t executeFunctionCharacter(MdCommunication &engine, const ClSequence &sequence, int32_t cursor)
{
    if (cursor == 0 && MdCommunication::sentDataDisplayed()) {
        // The entry begins with a function character: its header marks when the entry began.
        engine.updateTimeBase(false);
        CommDisplay::current().printHeader(
            sentDirection, true, engine.currentDateTime, static_cast<int16_t>(engine.currentMilliseconds));
        if (ProgramSettings::frameBasedMatching)
            engine.resetReceiveCursors();
    }
    const SendSteps::FunctionStep step = SendSteps::functionStepAt(sequence, cursor);
    switch (step.character) {
    case SpecialCharacter::Delay:
        if (step.operand)
            startDelay(engine, *step.operand);
        break;
    case SpecialCharacter::Break:
        sendBreak(engine);
        break;
    case SpecialCharacter::LineControl:
        if (step.operand)
            switchLines(engine, *step.operand);
        break;
    default:
        // Nothing else has a meaning on the way out.
        break;
    }
    return step.next;
}

// Transmits the data from cursor up to the next function character as one block and returns the
// index after it. A refused block keeps the cursor, and a zero delay brings the next pass back
// to it after the transmitter's drain.
int32_t sendDataRun(MdCommunication &engine, const ClSequence &sequence, int32_t cursor)
{
    const int32_t end = SendSteps::dataRunEnd(sequence, cursor);
    const std::vector<SequenceElement> elements = sequence.IntSequence();
    if (!engine.transmitData(0, elements, cursor, end - 1)) {
        engine.pendingDelayStart = engine.nowMsOfDay();
        engine.pendingDelayMs = 0;
        return cursor;
    }
    engine.printSentData(elements, cursor, end - 1, cursor == 0);
    return end;
}

} // namespace

bool MdCommunication::sendFunctionSequence(ClSequence &sequence)
{
    if (pendingDelayStart != noPendingDelay && !finishPendingDelay(*this))
        return false;
    int32_t cursor = sequence.Cursors(0);
    while (cursor < sequence.size() && pendingDelayStart == noPendingDelay) {
        if (sequence.getCharacter(cursor) >= 0) {
            cursor = sendDataRun(*this, sequence, cursor);
        } else {
            // A function character acts on the line once the data before it have left; a
            // transmitter still busy (flow control may hold it for good) is looked at again in
            // the next pass instead of being waited for here.
            if (!transmitBufferEmpty())
                break;
            cursor = executeFunctionCharacter(*this, sequence, cursor);
        }
        sequence.setCursors(0, cursor);
    }
    // A delay at the end still belongs to the entry: the next entry waits for it.
    return cursor >= sequence.size() && pendingDelayStart == noPendingDelay;
}
