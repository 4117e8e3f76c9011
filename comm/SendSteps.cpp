/*
 * Splits a send sequence into data runs and function characters and decodes their operands,
 * without keeping any state. dataRunEnd gives the cursor at which functionStepAt can read a
 * function character, and the step's next is where the following run starts. Operands then go
 * through delayMsOf or lineControlOf.
 */
#include "comm/SendSteps.h"

#include "sequence/SequenceCodec.h"

namespace SendSteps {

namespace {

constexpr int64_t bitsPerCharacter = 11;
constexpr int32_t msPerDelayUnit = 10;
// This numbering is not that of SerialLineSettings::flowControl, where 1 is RTS/CTS and 3 is RTS
// toggle.
constexpr int32_t flowNone = 0;
constexpr int32_t flowManualRtsDtr = 1;
constexpr int32_t flowXonXoff = 3;

} // namespace

int64_t transmitWaitTime(int64_t bitTime, int32_t fifoSize)
{
    if (bitTime <= 0)
        return 0;
    // Widened before the + 1, so the largest fifoSize cannot overflow. A bitTime of 1041 with a
    // FIFO of 16 gives 11 x 1041 x 17 = 194667, about 19.5 ms.
    return bitsPerCharacter * bitTime * (int64_t { fifoSize } + 1);
}

FunctionStep functionStepAt(const ClSequence &sequence, int32_t cursor)
{
    FunctionStep step;
    step.character = sequence.getCharacter(cursor);
    step.next = cursor + 1;
    const bool takesOperand
        = step.character == SpecialCharacter::Delay || step.character == SpecialCharacter::LineControl;
    if (takesOperand && sequence.isValidIndex(cursor + 1)) {
        step.operand = sequence.getCharacter(cursor + 1);
        step.next = cursor + 2;
    }
    return step;
}

int32_t delayMsOf(int32_t operand)
{
    return operand > 0 ? operand * msPerDelayUnit : 0;
}

LineControl lineControlOf(int32_t operand, int32_t flowControl)
{
    LineControl control;
    control.setLines
        = flowControl == flowNone || flowControl == flowManualRtsDtr || flowControl == flowXonXoff;
    control.rts = (operand & 1) != 0;
    control.dtr = (operand & 2) != 0;
    // Operand 35 sets bits 0 and 1, so RTS and DTR are on; 35 / 16 = 2 gives parity 1, odd. Codes
    // 0, 6 and 7 leave the parity at -1.
    const int32_t parityCode = (operand / 16) & 7;
    if (parityCode >= 1 && parityCode <= 5)
        control.parity = static_cast<int16_t>(parityCode - 1);
    return control;
}

ClSequence sendableCopy(const ClSequence &sequence)
{
    ClSequence sendable;
    sendable.copyFrom(sequence);
    sendable.filterSpecialCharacters(Common_Function::sendSeqAllowedSpecialChars());
    return sendable;
}

int32_t dataRunEnd(const ClSequence &sequence, int32_t cursor)
{
    const int32_t next = sequence.findNextFunctionCharacterPosition(cursor);
    return next < 0 ? sequence.size() : next;
}

} // namespace SendSteps
