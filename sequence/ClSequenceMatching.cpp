#include "sequence/ClSequence.h"

#include "sequence/ClSequenceError.h"

#include <algorithm>

using ClSequenceError::raise;

void ClSequence::raiseIllegalCursorIndex()
{
    raise(Common_Function::indexRangeError, QStringLiteral("Illegal cursor index"));
}

void ClSequence::setCursors(int32_t Index, int32_t newValue)
{
    checkCursorIndex(Index);
    if (newValue < 0 || newValue > m_size)
        raise(Common_Function::indexRangeError, QStringLiteral("Cursor outside of sequence"));
    m_cursors[Index].position = newValue;
    m_cursors[Index].lookaheadCount = 0;
}

void ClSequence::setNumOfCursors(int32_t number)
{
    if (number < 1 || number > 32767)
        raise(Common_Function::indexRangeError, QStringLiteral("Illegal number of cursors"));
    m_cursors.assign(static_cast<std::size_t>(number), MatchCursor {});
}

void ClSequence::resetCursors()
{
    for (MatchCursor &cursor : m_cursors) {
        cursor.position = 0;
        cursor.lookaheadCount = 0;
    }
}

inline int32_t ClSequence::skipOptionalWildcards(MatchCursor &cursor) const
{
    int32_t q = cursor.position;
    while (m_elements[q] == SpecialCharacter::OptionalByte) // the end marker stops the scan
        ++q;
    if (q == m_size)
        cursor.position = m_size; // only optional bytes are left: complete
    return q;
}

bool ClSequence::characterMatching(int16_t cursorNo, SequenceElement nextCharacter)
{
    if (cursorNo < 0 || cursorNo >= numOfCursors())
        raise(Common_Function::indexRangeError, QStringLiteral("Illegal cursor number"));
    MatchCursor &cursor = m_cursors[static_cast<std::size_t>(cursorNo)];
    // Most offers meet a data byte or a "?" at the cursor with no fall-back pending: one
    // compare decides.
    const SequenceElement e = m_elements[cursor.position];
    if (cursor.lookaheadCount == 0 && (e >= 0 || e == SpecialCharacter::AnyByte)) {
        if (e != nextCharacter && e != SpecialCharacter::AnyByte) {
            cursor.position = 0;
            return false;
        }
        ++cursor.position;
        skipOptionalWildcards(cursor);
        return cursor.position == m_size;
    }
    matchStep(cursor, nextCharacter);
    return cursor.position == m_size && m_size > 0;
}

bool ClSequence::startsWith(SequenceElement element) const
{
    // Optional bytes at the start take any element, or let the element after them take it.
    return m_size > 0 && (m_elements[0] == SpecialCharacter::OptionalByte || fitsAt(0, element));
}

void ClSequence::matchStep(MatchCursor &cursor, SequenceElement nextCharacter) const
{
    for (;;) {
        // Look-ahead: when the element behind a run of "#" fits, the run is taken as empty for
        // now; a later mismatch may still fall back and let one "#" take an element.
        const int32_t q = skipOptionalWildcards(cursor);
        if (q != cursor.position && q < m_size && fitsAt(q, nextCharacter)) {
            cursor.lookaheadStart = cursor.position;
            cursor.lookaheadCount = q - cursor.position + 1;
            cursor.position = q;
        }
        if (cursor.position >= m_size)
            return;
        const int32_t p = cursor.position;
        if (fitsAt(p, nextCharacter)) {
            // An operator offered as itself may lack its operands at the very end: the cursor
            // never steps beyond the end.
            int32_t next = p;
            if (m_elements[next] == SpecialCharacter::MaskedByte)
                next = std::min(next + 2, m_size); // over mask and value
            if (m_elements[next] == SpecialCharacter::NotByte)
                next += 1; // over its operand
            cursor.position = std::min(next + 1, m_size);
            if (cursor.lookaheadCount > 0) {
                --cursor.lookaheadCount;
                ++cursor.lookaheadStart;
            }
            skipOptionalWildcards(cursor);
            return;
        }
        if (cursor.lookaheadCount >= 1) {
            // Fall back once: a skipped "#" takes the first element matched since the skip.
            cursor.position = cursor.lookaheadStart;
            cursor.lookaheadCount = 0;
            continue;
        }
        cursor.position = 0;
        return;
    }
}
