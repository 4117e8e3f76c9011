// The sequences as a start prepares them: send sequences with their checksums in place, receive
// sequences with match patterns whose checksum bytes match anything.

#include "comm/MdCommunication.h"
#include "sequence/modSequenceManagement.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/scoped_state.h"
#include "tests/common/sequence_elements.h"

#include "tests/common/sequence_lists.h"

#include <gtest/gtest.h>

using namespace tess::test;

namespace {

constexpr SequenceElement any = SpecialCharacter::AnyByte;

class SequencePreparation : public testing::Test
{
protected:
    // The records are referred to while more are added.
    SequencePreparation()
    {
        modSequenceManagement::sendSeqList.reserve(8);
        modSequenceManagement::receiveSeqList.reserve(8);
    }

    SendSequenceRecord &addSend(const Elements &elements, const QString &checksum)
    {
        SendSequenceRecord &record = modSequenceManagement::sendSeqList.emplace_back();
        record.sequence = sequenceOf(elements);
        record.checksumSpec = checksum;
        sendCount = static_cast<int16_t>(modSequenceManagement::sendSeqList.size());
        return record;
    }

    ReceiveSequenceRecord &addReceive(
        const Elements &elements, const QString &checksum, const QString &comment)
    {
        ReceiveSequenceRecord &record = modSequenceManagement::receiveSeqList.emplace_back();
        record.sequence = sequenceOf(elements);
        record.checksumSpec = checksum;
        record.comment = comment;
        receiveCount = static_cast<int16_t>(modSequenceManagement::receiveSeqList.size());
        return record;
    }

    tess::test::EmptySequenceLists lists;
    int16_t &sendCount = lists.sendCount;
    int16_t &receiveCount = lists.receiveCount;
    MdCommunication communication;
};

// A send sequence from a legacy project may hold the match operators of receive sequences; what
// is sent holds neither them nor their operands, only the bytes the sequence defines.
TEST_F(SequencePreparation, receiveOnlyOperatorsOfASendSequenceAreNotSent)
{
    SendSequenceRecord &legacy
        = addSend({ 'A', SpecialCharacter::MaskedByte, 0x0F, 0x01, SpecialCharacter::NotByte, 'x', 'B', 0 },
            QStringLiteral("MOD256"));
    communication.prepareSendSequences();
    EXPECT_EQ(elementsOf(legacy.preparedSequence), (Elements { 'A', 'B', 'A' + 'B' }));
    EXPECT_EQ(legacy.containsFunctionCharacters, 0);
    EXPECT_EQ(legacy.containsWildcards, 0) << "no values are asked for";
    EXPECT_EQ(elementsOf(legacy.sequence).size(), 8u) << "the sequence itself stays as read";
}

TEST_F(SequencePreparation, sendSequencesGetTheirChecksumAndFlags)
{
    SendSequenceRecord &summed = addSend({ 1, 2, 3, 0 }, QStringLiteral("mod256"));
    SendSequenceRecord &delayed = addSend({ 'A', SpecialCharacter::Delay, 5 }, QString());
    SendSequenceRecord &filledIn = addSend({ 'A', any }, QStringLiteral("MOD256"));
    filledIn.preparedSequence = sequenceOf({ 'k', 'e', 'p', 't' });

    communication.prepareSendSequences();

    EXPECT_EQ(elementsOf(summed.preparedSequence), (Elements { 1, 2, 3, 6 }));
    EXPECT_EQ(elementsOf(summed.sequence), (Elements { 1, 2, 3, 0 }));
    EXPECT_EQ(summed.checksumSpec, QStringLiteral("MOD256"));
    EXPECT_EQ(summed.containsFunctionCharacters, 0);
    EXPECT_EQ(summed.containsWildcards, 0);
    EXPECT_EQ(delayed.containsFunctionCharacters, -1);
    // The wildcard dialog fills in a sequence with wildcards when it is sent.
    EXPECT_EQ(filledIn.containsWildcards, -1);
    EXPECT_EQ(elementsOf(filledIn.preparedSequence), (Elements { 'k', 'e', 'p', 't' }));
}

TEST_F(SequencePreparation, receiveSequencesMatchAnyChecksumAndStartAfresh)
{
    ReceiveSequenceRecord &modbus
        = addReceive({ 1, 3, 2, 0, 0, 0 }, QStringLiteral("CRC-MODBUS L"), QString());
    ReceiveSequenceRecord &leftAddressed
        = addReceive({ 2, 'a', 'b', 0, 3 }, QStringLiteral("(1, 3) XOR @ 4"), QStringLiteral("got %_a"));
    // A result beyond a short sequence is left out.
    ReceiveSequenceRecord &tooShort = addReceive({ 9 }, QStringLiteral("(0, 0) CRC-16 @ 5"), QString());
    ReceiveSequenceRecord &control
        = addReceive({ SpecialCharacter::LineControl, 3, SpecialCharacter::Break }, QString(), QString());
    modbus.matchCount = 12;
    modbus.capturedData[1] = sequenceOf({ 7 });
    modbus.lastCharTime = { 5, 6 };

    communication.prepareReceiveSequences();

    EXPECT_EQ(elementsOf(modbus.matchSequence), (Elements { 1, 3, 2, 0, any, any }));
    EXPECT_EQ(elementsOf(modbus.sequence), (Elements { 1, 3, 2, 0, 0, 0 }));
    EXPECT_EQ(modbus.matchSequence.numOfCursors(), 2);
    EXPECT_EQ(modbus.matchCount, 0);
    EXPECT_EQ(modbus.capturedData[1].size(), 0);
    EXPECT_EQ(modbus.lastCharTime[0], ReceiveSequenceRecord::noCharacterTime);
    EXPECT_EQ(modbus.commentHasPlaceholders, 0);
    EXPECT_EQ(elementsOf(leftAddressed.matchSequence), (Elements { 2, 'a', 'b', any, 3 }));
    EXPECT_EQ(leftAddressed.commentHasPlaceholders, -1);
    EXPECT_EQ(elementsOf(tooShort.matchSequence), (Elements { 9 }));
    EXPECT_EQ(control.containsFunctionCharacters, -1);
    EXPECT_TRUE(communication.receiveSeqsUseLineControl);
    EXPECT_TRUE(communication.receiveSeqsUseBreak);

    // One sequence alone: its counter, the others keep theirs.
    leftAddressed.matchCount = 3;
    control.matchCount = 4;
    communication.resetReceiveSequences(1, false, true);
    EXPECT_EQ(leftAddressed.matchCount, 0);
    EXPECT_EQ(control.matchCount, 4);
    // Cursors only: the counters stay.
    communication.resetReceiveCursors();
    EXPECT_EQ(control.matchCount, 4);
}

// The checksum is tested on the captured data, where a masked or negated byte is one byte: the
// result positions are counted there too.
TEST_F(SequencePreparation, checksumPositionsCountInTheCapturedData)
{
    using namespace tess::test::special;
    struct Case
    {
        Elements pattern;
        const char *checksum;
        Elements prepared;
    };
    for (const Case &c : {
             Case { { Mask, 0xF0, 0x30, 2, 0 }, "(1, 2) XOR @ 3", { Mask, 0xF0, 0x30, 2, Any } },
             Case { { Not, 0, 5, 0, 0 }, "CRC-MODBUS L", { Not, 0, 5, Any, Any } },
             // A result on an operator takes its operands with it.
             Case { { 1, Mask, 0xFF, 7, Not, 9, 4 }, "(1, 1) XOR @ 2", { 1, Any, Not, 9, 4 } },
             Case { { 1, Mask, 0xFF, 7, Not, 9 }, "(1, 1) MOD65536", { 1, Any, Any } },
             Case { { Delay, 5, 1, 2, 0 }, "(3, 4) XOR @ 5", { Delay, 5, 1, 2, Any } },
         }) {
        ReceiveSequenceRecord &record = addReceive(c.pattern, QLatin1String(c.checksum), QString());
        communication.prepareReceiveSequences();
        EXPECT_EQ(elementsOf(record.matchSequence), c.prepared) << c.checksum;
    }
}

} // namespace
