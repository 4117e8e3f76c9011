// The sequences as a start prepares them: send sequences ready to go, receive sequences with
// their match patterns and cursors.
#include "comm/MdCommunication.h"

#include "comm/SendSteps.h"
#include "sequence/modSequenceManagement.h"

#include <algorithm>
#include <vector>

namespace {

// Where each element of the data a match captures stands in the pattern: one element each, but a
// masked or negated byte is captured as the one byte it matched, without its operands. A "#"
// counts as the byte it may take.
std::vector<int32_t> capturedPositions(const ClSequence &pattern)
{
    std::vector<int32_t> positions;
    for (int32_t i = 0; i < pattern.size(); ++i) {
        positions.push_back(i);
        const SequenceElement element = pattern.getCharacter(i);
        if (element == SpecialCharacter::MaskedByte || element == SpecialCharacter::NotByte)
            i += SpecialCharacter::operandCount(element);
    }
    return positions;
}

// The checksum's result elements are unknown until they arrive: they match anything, and the
// checksum is tested on the captured data after a match. The result positions count in those
// data, as the test counts them; positions outside them are left alone.
void wildcardChecksumResult(const ClChecksumCalc &checksum, ClSequence &pattern)
{
    const std::vector<int32_t> positions = capturedPositions(pattern);
    const auto size = static_cast<int32_t>(positions.size());
    const int32_t start
        = checksum.resultStart() >= 0 ? checksum.resultStart() : size + checksum.resultStart();
    const int32_t end = std::min(start + checksum.resultSize() - 1, size - 1);
    // From the end, so that dropping an operator's operands moves no position still to come.
    for (int32_t k = end; k >= std::max(start, 0); --k) {
        const int32_t at = positions[static_cast<std::size_t>(k)];
        const SequenceElement element = pattern.getCharacter(at);
        if (element == SpecialCharacter::MaskedByte || element == SpecialCharacter::NotByte) {
            const int32_t lastOperand
                = std::min(at + SpecialCharacter::operandCount(element), pattern.size() - 1);
            if (lastOperand > at)
                pattern.deletePart(at + 1, lastOperand);
        }
        pattern.setCharacter(at, SpecialCharacter::AnyByte);
    }
}

} // namespace

void MdCommunication::prepareSendSequences()
{
    for (int16_t index = 0; index < modSequenceManagement::sendSeqCount; ++index) {
        SendSequenceRecord &record = modSequenceManagement::sendSeqList.at(static_cast<std::size_t>(index));
        record.checksumCalc.setChecksumSpec(record.checksumSpec);
        const ClSequence sendable = SendSteps::sendableCopy(record.sequence);
        if (sendable.containsWildcards()) {
            // The wildcard dialog builds the prepared sequence when it is sent.
            record.containsWildcards = -1;
            continue;
        }
        record.preparedSequence.copyFrom(sendable);
        if (record.checksumCalc.valid())
            record.checksumCalc.calcFromSpec(record.preparedSequence, true);
        record.containsFunctionCharacters = record.preparedSequence.containsFunctionCharacters() ? -1 : 0;
        record.containsWildcards = 0;
    }
}

void MdCommunication::prepareReceiveSequences()
{
    receiveSeqsUseLineControl = false;
    receiveSeqsUseBreak = false;
    for (int16_t index = 0; index < modSequenceManagement::receiveSeqCount; ++index) {
        ReceiveSequenceRecord &record
            = modSequenceManagement::receiveSeqList.at(static_cast<std::size_t>(index));
        record.checksumCalc.setChecksumSpec(record.checksumSpec);
        record.matchSequence.copyFrom(record.sequence);
        if (record.checksumCalc.valid())
            wildcardChecksumResult(record.checksumCalc, record.matchSequence);
        // One cursor per direction.
        record.matchSequence.setNumOfCursors(2);
        record.lastCharTime
            = { ReceiveSequenceRecord::noCharacterTime, ReceiveSequenceRecord::noCharacterTime };
        record.containsFunctionCharacters = record.matchSequence.containsFunctionCharacters() ? -1 : 0;
        record.commentHasPlaceholders
            = record.comment.contains(QLatin1String("%_"), Qt::CaseInsensitive) ? -1 : 0;
        receiveSeqsUseLineControl = receiveSeqsUseLineControl
            || record.matchSequence.containsThisCharacter(SpecialCharacter::LineControl);
        receiveSeqsUseBreak
            = receiveSeqsUseBreak || record.matchSequence.containsThisCharacter(SpecialCharacter::Break);
    }
    resetReceiveSequences(-1, true, true);
    matchIndex.invalidate();
}

void MdCommunication::resetReceiveSequences(int16_t index, bool resetCursors, bool resetCounters)
{
    const int16_t count = modSequenceManagement::receiveSeqCount;
    const bool all = index < 0 || index >= count;
    for (int16_t current = all ? 0 : index; current < (all ? count : index + 1); ++current) {
        ReceiveSequenceRecord &record
            = modSequenceManagement::receiveSeqList.at(static_cast<std::size_t>(current));
        if (resetCursors) {
            record.matchSequence.resetCursors();
            for (ClSequence &captured : record.capturedData)
                captured.clear();
        }
        if (resetCounters)
            record.matchCount = 0;
    }
}

void MdCommunication::resetReceiveCursors()
{
    resetReceiveSequences(-1, true, false);
}
