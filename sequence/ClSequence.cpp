/*
 * Stores and edits the elements of a sequence in one array that holds the content, then the end
 * marker, then possibly leftovers. Insertions of every kind end in insertElements, the one place
 * where the array grows, apart from the inline shortcut for appending a data byte. Parts are taken
 * through copyRangeTo. Each edit has to carry the end marker along with the content, because the
 * matcher scans up to it without checking the size. Inserting and removing leave the match cursors
 * alone; clear and copyFrom reset them.
 */
#include "sequence/ClSequence.h"

#include "sequence/ClSequenceError.h"
#include "sequence/Common_Function.h"

#include <algorithm>

using ClSequenceError::raise;

namespace {

bool isAcceptedCharacter(SequenceElement c)
{
    return (c >= 0 && c <= 255) || SpecialCharacter::isSpecial(c);
}

} // namespace

// The array must exist before clear() writes entry 0. The additional entry is for the end marker,
// so 1024 elements fit before the first growth.
ClSequence::ClSequence()
    : m_elements(initialCapacity + 1, 0)
{
    clear();
}

void ClSequence::copyFrom(const ClSequence &sourceSeq)
{
    m_elements = sourceSeq.m_elements;
    m_size = sourceSeq.m_size;
    resetCursors();
}

// newSeq must not view this sequence's own array: clear() puts the end marker into entry 0, and
// the loop would stop at once. Comparing i + 1 with the size also handles an empty span, where
// size() - 1 would wrap around.
void ClSequence::setSequence(std::span<const SequenceElement> newSeq)
{
    clear();
    // The last entry is where the producer's end marker may stand; it is never content.
    for (std::size_t i = 0; i + 1 < newSeq.size() && newSeq[i] != sequenceEndMarker; ++i)
        appendCharacter(newSeq[i]);
}

void ClSequence::appendFromString(const QString &strData, int32_t startIndex, int32_t endIndex)
{
    // An empty string is refused for any startIndex, since no index lies within 1 to 0.
    if (startIndex < 1 || startIndex > strData.size())
        raise(Common_Function::indexRangeError, QStringLiteral("Illegal <startIndex> value"));
    if (endIndex < startIndex || endIndex > strData.size())
        raise(Common_Function::indexRangeError, QStringLiteral("Illegal <endIndex> value"));
    for (int32_t i = startIndex; i <= endIndex; ++i)
        appendCharacter(Common_Function::safeAnsiCode(strData.at(i - 1)));
}

void ClSequence::clear()
{
    // Old elements stay in the array behind the marker; only the size and entry 0 say that the
    // sequence is empty.
    m_size = 0;
    m_elements[0] = sequenceEndMarker;
    resetCursors();
}

void ClSequence::raiseIllegalIndex()
{
    raise(Common_Function::indexRangeError, QStringLiteral("Illegal sequence index"));
}

void ClSequence::setCharacter(int32_t Index, SequenceElement newChar)
{
    if (!isValidIndex(Index))
        raise(Common_Function::indexRangeError, QStringLiteral("Illegal sequence index"));
    if (!isAcceptedCharacter(newChar))
        raise(Common_Function::illegalValueError, QStringLiteral("Illegal character ASCII=%1").arg(newChar));
    m_elements[Index] = newChar;
}

void ClSequence::insertCharacter(int32_t insertAtIndex, SequenceElement newChar)
{
    if (insertAtIndex < 0 || insertAtIndex > m_size)
        raise(Common_Function::indexRangeError, QStringLiteral("Illegal insert position"));
    // Refused before anything moves, so that a refused value leaves the content as it was.
    if (!isAcceptedCharacter(newChar))
        raise(Common_Function::illegalValueError, QStringLiteral("Illegal character ASCII=%1").arg(newChar));
    // newChar is a parameter of its own, so the span over it stays valid when the array is
    // reallocated.
    insertElements(insertAtIndex, std::span(&newChar, 1));
}

SequenceElement ClSequence::removeCharacter(int32_t removeAtIndex)
{
    if (!isValidIndex(removeAtIndex))
        raise(Common_Function::indexRangeError, QStringLiteral("Illegal sequence index for remove"));
    // Read before the shift overwrites it.
    const SequenceElement removed = m_elements[removeAtIndex];
    // The end marker moves down with the content.
    std::copy(m_elements.begin() + removeAtIndex + 1, m_elements.begin() + m_size + 1,
        m_elements.begin() + removeAtIndex);
    --m_size;
    return removed;
}

void ClSequence::insertSequence(int32_t insertAtIndex, const ClSequence &otherSequence)
{
    // Comes before the position check, so inserting an empty sequence does nothing even at an
    // illegal position.
    if (otherSequence.m_size == 0)
        return;
    if (insertAtIndex < 0 || insertAtIndex > m_size)
        raise(Common_Function::indexRangeError, QStringLiteral("Illegal insert position"));
    // A copy first: the other sequence may be this one.
    const std::vector<SequenceElement> inserted(
        otherSequence.m_elements.begin(), otherSequence.m_elements.begin() + otherSequence.m_size);
    insertElements(insertAtIndex, inserted);
}

void ClSequence::getPart(int32_t beginIndex, int32_t endIndex, ClSequence &seqPart) const
{
    checkPartIndexes(beginIndex, endIndex);
    copyRangeTo(beginIndex, endIndex, seqPart);
}

// With 10 elements, start 4 and length 3 give indexes 3 to 5; start -3 and length -2 give 7 to 8.
// Start 0 acts like start 1. The 64-bit sums cannot overflow for extreme arguments.
void ClSequence::getPartAlt(ClSequence &seqPart, int32_t start, int32_t length) const
{
    int64_t first = 0;
    if (start < 0)
        first = std::max<int64_t>(int64_t { m_size } + start, 0);
    else if (start >= 1)
        first = int64_t { start } - 1;
    const int64_t last
        = length < 0 ? int64_t { m_size } + length : std::min<int64_t>(first + length - 1, m_size - 1);
    // Covers an empty sequence, a start behind the end and a length of 0, where last is first - 1.
    if (first > m_size - 1 || last < first) {
        seqPart.clear();
        return;
    }
    copyRangeTo(static_cast<int32_t>(first), static_cast<int32_t>(last), seqPart);
}

void ClSequence::deletePart(int32_t beginIndex, int32_t endIndex)
{
    checkPartIndexes(beginIndex, endIndex);
    // Without this return, begin 3 and end 1 would raise the size by one instead of deleting
    // nothing.
    if (endIndex < beginIndex)
        return;
    // Deleting 1 to 3 of 6 elements moves entries 4, 5 and the end marker at 6 down to 1, 2 and 3.
    std::copy(
        m_elements.begin() + endIndex + 1, m_elements.begin() + m_size + 1, m_elements.begin() + beginIndex);
    m_size -= endIndex - beginIndex + 1;
}

void ClSequence::checkPartIndexes(int32_t beginIndex, int32_t endIndex) const
{
    if (beginIndex < 0 || beginIndex >= m_size)
        raise(Common_Function::indexRangeError, QStringLiteral("Illegal index begin"));
    if (endIndex < 0 || endIndex >= m_size)
        raise(Common_Function::indexRangeError, QStringLiteral("Illegal index end"));
}

// Indexes are not checked here; both callers do that first. The std::max turns last < first into
// an empty range instead of a reversed one.
void ClSequence::copyRangeTo(int32_t first, int32_t last, ClSequence &target) const
{
    // Taken out before the target is cleared: the target may be this sequence.
    const std::vector<SequenceElement> part(
        m_elements.begin() + first, m_elements.begin() + std::max(first, last + 1));
    target.clear();
    target.insertElements(0, part);
}

// Needs at within 0 to m_size, accepted elements, and a source outside m_elements, because the
// resize and the shift would both disturb it.
void ClSequence::insertElements(int32_t at, std::span<const SequenceElement> source)
{
    const auto count = static_cast<int32_t>(source.size());
    // Doubling keeps appends at amortised constant cost per element.
    int32_t newCapacity = capacity();
    while (m_size + count > newCapacity)
        newCapacity *= 2;
    if (newCapacity != capacity())
        m_elements.resize(static_cast<std::size_t>(newCapacity) + 1, 0);
    // Copied from the back since the ranges overlap and the tail moves up. The range includes the
    // end marker, which lands at the new m_size.
    std::copy_backward(
        m_elements.begin() + at, m_elements.begin() + m_size + 1, m_elements.begin() + m_size + count + 1);
    std::copy(source.begin(), source.end(), m_elements.begin() + at);
    m_size += count;
}
