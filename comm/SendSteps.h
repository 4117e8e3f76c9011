#pragma once

#include "sequence/ClSequence.h"

#include <cstdint>
#include <optional>

// The arithmetic and decoding behind the send engine's function characters, apart from any
// channel or clock, so that each rule can be checked on its own. Times are in 1/10000 ms, the
// fixed point of the engine's bit time.
namespace SendSteps {

// Delays up to this long block the GUI thread; longer ones run across idle passes.
inline constexpr int32_t longestBlockingDelayMs = 20;
// A non-blocking delay is finished by a precise wait once no more than this remains.
inline constexpr int32_t delayFinishWindowMs = 15;

// The time the transmitter needs to shift out its FIFO and one more character of up to 11 bits:
// 11 x bitTime x (fifoSize + 1). 0 without a bit time.
int64_t transmitWaitTime(int64_t bitTime, int32_t fifoSize);

// A function character at a cursor: the character, its operand when one follows, and the index
// after both. Only "&" and "!" take an operand; as the last element they have none and are
// skipped.
struct FunctionStep
{
    SequenceElement character = 0;
    std::optional<int32_t> operand;
    int32_t next = 0;
};
FunctionStep functionStepAt(const ClSequence &sequence, int32_t cursor);

// The milliseconds of an "&" operand of 10 ms units; a negative operand is no delay.
int32_t delayMsOf(int32_t operand);

// What a "!" operand asks of channel 1: RTS from bit 0 and DTR from bit 1, set only when the flow
// control leaves the lines to the program (none, manual RTS/DTR or XON/XOFF); and a parity for
// the rest of the entry from bits 4 to 6, 1 to 5 meaning none, odd, even, mark, space (-1: the
// parity stays).
struct LineControl
{
    bool setLines = false;
    bool rts = false;
    bool dtr = false;
    int16_t parity = -1;
};
LineControl lineControlOf(int32_t operand, int32_t flowControl);

// A send sequence as it can go out: without the match operators of receive sequences ("^",
// "~") and their operands. Send sequences of legacy project files may hold them; on the way out
// they mean nothing, sent as they stand they would put bytes on the line that the sequence
// never defined, and taken for wildcards they would ask the user for values.
ClSequence sendableCopy(const ClSequence &sequence);

// The end (exclusive) of the data run that starts at cursor: the next function character, or the
// size of the sequence.
int32_t dataRunEnd(const ClSequence &sequence, int32_t cursor);

} // namespace SendSteps
