// The rules behind the send engine's function characters, apart from any channel: the transmit
// wait, the operands of "&" and "!", and where a data run ends.

#include "comm/SendSteps.h"
#include "tests/common/sequence_elements.h"

#include <gtest/gtest.h>

using namespace tess::test;
using special::Any;
using special::Brk;
using special::Delay;
using special::Line;

namespace {

TEST(SendSteps, theTransmitWaitShiftsOutTheFifoAndOneMoreCharacterOf11Bits)
{
    struct Case
    {
        int64_t bitTime;
        int32_t fifo;
        int64_t wait;
    };
    const Case cases[] = {
        { 1042, 16, 194854 }, // 9600 baud: 19.4854 ms
        { 1042, 0, 11462 }, { 87, 256, 245949 }, // 115200 baud, the largest FIFO
        { 0, 16, 0 }, // no bit time, no wait
    };
    for (const Case &c : cases)
        EXPECT_EQ(SendSteps::transmitWaitTime(c.bitTime, c.fifo), c.wait) << c.bitTime << " " << c.fifo;
}

TEST(SendSteps, onlyDelayAndLineControlTakeAnOperandAndNoneAtTheEnd)
{
    struct Case
    {
        Elements sequence;
        int32_t cursor;
        std::optional<int32_t> operand;
        int32_t next;
    };
    const Case cases[] = {
        { { Delay, 50, 'B' }, 0, 50, 2 },
        { { 'A', Line, 0x21 }, 1, 0x21, 3 },
        { { Delay, Brk }, 0, Brk, 2 },
        { { 'A', Delay }, 1, std::nullopt, 2 },
        { { Line }, 0, std::nullopt, 1 },
        { { Brk, 7 }, 0, std::nullopt, 1 },
        { { Any, 7 }, 0, std::nullopt, 1 },
    };
    for (const Case &c : cases) {
        const SendSteps::FunctionStep step = SendSteps::functionStepAt(sequenceOf(c.sequence), c.cursor);
        EXPECT_EQ(step.character, c.sequence[static_cast<std::size_t>(c.cursor)]);
        EXPECT_EQ(step.operand, c.operand) << c.cursor;
        EXPECT_EQ(step.next, c.next) << c.cursor;
    }
    EXPECT_EQ(SendSteps::delayMsOf(3), 30);
    EXPECT_EQ(SendSteps::delayMsOf(0), 0);
    EXPECT_EQ(SendSteps::delayMsOf(Delay), 0);
}

TEST(SendSteps, lineControlSetsTheLinesUnlessTheFlowControlOwnsThemAndSwitchesToParities1To5)
{
    struct Case
    {
        int32_t operand;
        int32_t flowControl;
        bool setLines;
        bool rts;
        bool dtr;
        int16_t parity;
    };
    const Case cases[] = {
        { 0x21, 0, true, true, false, 1 }, // odd
        { 0x12, 1, true, false, true, 0 }, // none
        { 0x53, 3, true, true, true, 4 }, // space
        { 0x03, 2, false, true, true, -1 }, // RTS/CTS owns the lines; code 0 keeps the parity
        { 0x60, 4, false, false, false, -1 }, // code 6 is no parity
        { 0xF1, 5, false, true, false, -1 }, // code 7 neither
        { 0xB0, 6, false, false, false, 2 }, // bit 7 is not part of the code: even
    };
    for (const Case &c : cases) {
        const SendSteps::LineControl control = SendSteps::lineControlOf(c.operand, c.flowControl);
        EXPECT_EQ(control.setLines, c.setLines) << c.operand;
        EXPECT_EQ(control.rts, c.rts) << c.operand;
        EXPECT_EQ(control.dtr, c.dtr) << c.operand;
        EXPECT_EQ(control.parity, c.parity) << c.operand;
    }
}

TEST(SendSteps, aDataRunEndsAtTheNextFunctionCharacter)
{
    const ClSequence sequence = sequenceOf({ 'A', Any, 'B', Brk, 'C', Delay, 5, 'D' });
    EXPECT_EQ(SendSteps::dataRunEnd(sequence, 0), 3);
    EXPECT_EQ(SendSteps::dataRunEnd(sequence, 4), 5);
    EXPECT_EQ(SendSteps::dataRunEnd(sequence, 7), 8);
}

} // namespace
