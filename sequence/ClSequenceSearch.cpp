/*
 * Scans a sequence for wildcards, function characters or one given element, compares two sequences
 * and strips special characters. The reads stop at m_size, not at the end of m_elements. The
 * searches leave the sequence as it is; filterSpecialCharacters alone shortens it, through
 * deletePart.
 */
#include "sequence/ClSequence.h"

#include "sequence/ClSequenceError.h"
#include "sequence/SequenceCodec.h"

#include <algorithm>

using ClSequenceError::raise;

// Skips to the first wildcard or NotByte, then measures the unbroken run of both. The outputs are
// reset first, so a search without a hit leaves -1, 0 and 0. Two AnyByte and one other wildcard
// give length 3 and minimum 2.
bool ClSequence::findNextWildcardPosition(
    int32_t &nextWildcardStart, int32_t &nextWildcardLen, int32_t &minimumLength, int32_t startIndex) const
{
    if (startIndex < 0)
        raise(Common_Function::indexRangeError,
            QStringLiteral("Illegal start index for findNextWildcardPosition"));
    nextWildcardStart = -1;
    nextWildcardLen = 0;
    minimumLength = 0;
    int32_t i = startIndex;
    while (i < m_size && !isWildcardAt(i) && m_elements[i] != SpecialCharacter::NotByte)
        ++i;
    if (i >= m_size)
        return false;
    nextWildcardStart = i;
    while (i < m_size) {
        if (isWildcardAt(i)) {
            ++nextWildcardLen;
            if (m_elements[i] == SpecialCharacter::AnyByte)
                ++minimumLength;
            ++i;
        } else if (m_elements[i] == SpecialCharacter::NotByte) {
            // "~" needs one byte but leaves nothing to fill in; its operand is skipped.
            ++minimumLength;
            // May step past m_size when the operand is absent; the loop condition then ends the
            // run.
            i += 2;
        } else {
            break;
        }
    }
    return true;
}

// A NotByte alone counts too, although its run has length 0.
bool ClSequence::containsWildcards() const
{
    int32_t start = 0;
    int32_t length = 0;
    int32_t minimum = 0;
    return findNextWildcardPosition(start, length, minimum, 0);
}

int32_t ClSequence::findNextFunctionCharacterPosition(int32_t startIndex) const
{
    if (startIndex < 0)
        raise(Common_Function::indexRangeError,
            QStringLiteral("Illegal start index for findnextFunctionCharacterPosition..."));
    for (int32_t i = startIndex; i < m_size; ++i) {
        if (isFunctionCharacterAt(i))
            return i;
    }
    return -1;
}

bool ClSequence::containsThisCharacter(SequenceElement characterCode) const
{
    return std::find(m_elements.begin(), m_elements.begin() + m_size, characterCode)
        != m_elements.begin() + m_size;
}

bool ClSequence::isEqual(const ClSequence &otherSequence) const
{
    // The size test comes first and keeps the comparison within the other sequence's elements.
    return m_size == otherSequence.m_size
        && std::equal(m_elements.begin(), m_elements.begin() + m_size, otherSequence.m_elements.begin());
}

bool ClSequence::filterSpecialCharacters(const QString &specialCharactersAllowedStr)
{
    bool removed = false;
    int32_t index = 0;
    while (index < m_size) {
        const int32_t count
            = Common_Function::specialCharRemoveCount(m_elements[index], specialCharactersAllowedStr);
        // After a removal the index stays, as the next element has moved into its place. With size
        // 5, index 3 and count 3, elements 3 and 4 go.
        if (count == 0) {
            ++index;
            continue;
        }
        // Operands go with their special character; a sequence that ends early ends the removal.
        deletePart(index, std::min(index + count, m_size) - 1);
        removed = true;
    }
    return removed;
}
