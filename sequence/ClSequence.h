#pragma once

#include "sequence/SequenceElement.h"

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

// The value type of every byte sequence of the program: send and receive sequences, their
// prepared and match copies, captured data, send-queue entries, the sequence clipboard and the
// find pattern. Elements are data bytes 0 to 255 and the special characters of SpecialCharacter;
// the stored array always ends in -1 right after the content.
//
// The sequence also carries match cursors (characterMatching) and renders itself in, and parses
// itself from, the four text representations. GUI thread only; no locks.
//
// Every argument error is a consistency failure of the caller: it goes to
// Common_Function::raiseInternalError with the module text "ClSequence" and does not return.
class ClSequence
{
public:
    static constexpr int32_t initialCapacity = 1024;

    ClSequence();

    // A copy of the whole stored array, capacity() + 1 entries: the content, the end marker,
    // then leftovers of earlier content. Readers stop at the first -1.
    std::vector<SequenceElement> IntSequence() const { return m_elements; }
    int32_t size() const { return m_size; }
    // The content, without the end marker; valid until the sequence changes.
    std::span<const SequenceElement> elements() const
    {
        return { m_elements.data(), static_cast<std::size_t>(m_size) };
    }
    // The highest index of the stored array; grows by doubling and never shrinks, except that
    // copyFrom takes over the source's array.
    int32_t capacity() const { return static_cast<int32_t>(m_elements.size()) - 1; }

    // Takes the source's array (capacity included) and size, then resets this sequence's own
    // cursors; the number of cursors stays.
    void copyFrom(const ClSequence &sourceSeq);
    // Replaces the content by the entries of newSeq up to the first -1; the last entry is
    // reserved for the end marker and never read.
    void setSequence(std::span<const SequenceElement> newSeq);
    // Appends the ANSI codes of the characters startIndex to endIndex (1-based, both included).
    void appendFromString(const QString &strData, int32_t startIndex, int32_t endIndex);
    // Empties the sequence and resets the cursors; the capacity stays.
    void clear();

    bool isValidIndex(int32_t Index) const { return Index >= 0 && Index < m_size; }
    SequenceElement getCharacter(int32_t Index) const;
    // Accepts 0 to 255 and the special characters; never the end marker, which would cut the
    // content short the next time the array is read.
    void setCharacter(int32_t Index, SequenceElement newChar);
    void insertCharacter(int32_t insertAtIndex, SequenceElement newChar);
    void appendCharacter(SequenceElement newChar);
    SequenceElement removeCharacter(int32_t removeAtIndex);
    void insertSequence(int32_t insertAtIndex, const ClSequence &otherSequence);
    void appendSequence(const ClSequence &otherSequence) { insertSequence(m_size, otherSequence); }
    // seqPart receives the elements beginIndex to endIndex (none when endIndex < beginIndex);
    // both must be valid indexes.
    void getPart(int32_t beginIndex, int32_t endIndex, ClSequence &seqPart) const;
    // A forgiving part with the conventions of a 1-based text slice: a negative start counts
    // from the end; a negative length -n ends the part at the n-th element from the end, so -1
    // keeps everything up to the last element and -2 leaves the last one off. Never fails.
    void getPartAlt(ClSequence &seqPart, int32_t start, int32_t length) const;
    void deletePart(int32_t beginIndex, int32_t endIndex);

    // Text forms. Representations are SequenceRepresentation values.
    // Element texts, with a blank between them when Separator is set; "" outside 0 to 3.
    QString getSeqRepresentation(int32_t representation, bool Separator) const;
    // Every element's text on its own, joined by " | ".
    QString getSeqPrintText(int32_t representation) const;
    // The text put on the clipboard: ASCII without separators, the others with blanks.
    QString getClipboardText(int32_t representation) const;
    // The characters of the data bytes only; special characters are left out.
    QString getRawASCII() const;
    // Replaces the content by the elements read from sourceText; unreadable text is skipped.
    // Returns true when elements were dropped because maxSequenceSize was reached.
    bool parseText(int32_t representation, const QString &sourceText, int32_t maxSequenceSize);

    // Match cursors. Until setNumOfCursors is called there are none.
    int32_t numOfCursors() const { return static_cast<int32_t>(m_cursors.size()); }
    // Places a cursor at newValue (0 to size()) and drops its pending fall-back.
    void setCursors(int32_t Index, int32_t newValue);
    int32_t Cursors(int32_t Index) const;
    // Creates number (1 to 32767) fresh cursors at the start of the sequence.
    void setNumOfCursors(int32_t number);
    // Advances cursor cursorNo by one offered element (a byte or an event value such as a
    // break) and returns true when the cursor stands at the end of a non-empty sequence. The
    // cursor stays there until the caller sets it back; after a failed attempt it is 0.
    bool characterMatching(int16_t cursorNo, SequenceElement nextCharacter);
    void resetCursors();
    // Whether element, offered to a cursor at the start, begins an attempt; when it does not, the
    // cursor stays at 0.
    bool startsWith(SequenceElement element) const;

    // Finds the next run of "?", "#" and "~" at or after startIndex: its start, the number of
    // "?" and "#" in it, and the bytes it needs at least (one per "?" and "~").
    bool findNextWildcardPosition(int32_t &nextWildcardStart, int32_t &nextWildcardLen,
        int32_t &minimumLength, int32_t startIndex) const;
    bool containsWildcards() const;
    // The first index at or after startIndex holding "&", "%" or "!"; -1 when there is none.
    int32_t findNextFunctionCharacterPosition(int32_t startIndex) const;
    bool containsFunctionCharacters() const { return findNextFunctionCharacterPosition(0) >= 0; }
    bool containsThisCharacter(SequenceElement characterCode) const;
    // Same size and elements; cursors are not compared.
    bool isEqual(const ClSequence &otherSequence) const;
    // Removes every special character whose symbol is not in specialCharactersAllowedStr,
    // together with its operands. True when something was removed.
    bool filterSpecialCharacters(const QString &specialCharactersAllowedStr);

private:
    struct MatchCursor
    {
        int32_t position = 0; // index of the next element to match; size() when complete
        int32_t lookaheadStart = 0; // where to fall back when an attempt that skipped "#" fails
        int32_t lookaheadCount = 0; // further mismatches that may still fall back; 0 for none
    };

    bool isWildcardAt(int32_t i) const;
    bool isFunctionCharacterAt(int32_t i) const;
    bool maskMatchAt(int32_t i, SequenceElement c) const;
    bool notMatchAt(int32_t i, SequenceElement c) const;
    bool fitsAt(int32_t i, SequenceElement c) const;
    int32_t skipOptionalWildcards(MatchCursor &cursor) const;
    // The full step: look-ahead over "#", operators and the single fall-back.
    void matchStep(MatchCursor &cursor, SequenceElement nextCharacter) const;
    void checkCursorIndex(int32_t Index) const;
    [[noreturn]] static void raiseIllegalIndex();
    [[noreturn]] static void raiseIllegalCursorIndex();
    void checkPartIndexes(int32_t beginIndex, int32_t endIndex) const;
    // target := elements first to last (none when last < first).
    void copyRangeTo(int32_t first, int32_t last, ClSequence &target) const;
    // Inserts valid elements at index at, growing the array by doubling.
    void insertElements(int32_t at, std::span<const SequenceElement> source);

    std::vector<SequenceElement> m_elements; // capacity() + 1 entries, m_elements[m_size] == -1
    int32_t m_size = 0;
    std::vector<MatchCursor> m_cursors;
};

// The accessors and the element tests of the matcher run for every offered byte; they stay inline.

inline SequenceElement ClSequence::getCharacter(int32_t Index) const
{
    if (!isValidIndex(Index))
        raiseIllegalIndex();
    return m_elements[Index];
}

inline int32_t ClSequence::Cursors(int32_t Index) const
{
    checkCursorIndex(Index);
    return m_cursors[Index].position;
}

inline void ClSequence::checkCursorIndex(int32_t Index) const
{
    if (Index < 0 || Index >= numOfCursors())
        raiseIllegalCursorIndex();
}

inline void ClSequence::appendCharacter(SequenceElement newChar)
{
    // A data byte with room behind the content, as the captured data of the matcher take it.
    if (newChar >= 0 && newChar <= 255 && m_size < capacity()) {
        m_elements[m_size] = newChar;
        m_elements[++m_size] = sequenceEndMarker;
        return;
    }
    insertCharacter(m_size, newChar);
}

inline bool ClSequence::isWildcardAt(int32_t i) const
{
    const SequenceElement e = m_elements[i];
    return e == SpecialCharacter::AnyByte || e == SpecialCharacter::OptionalByte;
}

inline bool ClSequence::isFunctionCharacterAt(int32_t i) const
{
    const SequenceElement e = m_elements[i];
    return e == SpecialCharacter::Delay || e == SpecialCharacter::Break || e == SpecialCharacter::LineControl;
}

inline bool ClSequence::maskMatchAt(int32_t i, SequenceElement c) const
{
    return m_elements[i] == SpecialCharacter::MaskedByte && i < m_size - 2
        && static_cast<uint16_t>((c ^ m_elements[i + 2]) & m_elements[i + 1]) == 0;
}

inline bool ClSequence::notMatchAt(int32_t i, SequenceElement c) const
{
    return m_elements[i] == SpecialCharacter::NotByte && i < m_size - 1 && c != m_elements[i + 1];
}

inline bool ClSequence::fitsAt(int32_t i, SequenceElement c) const
{
    const SequenceElement e = m_elements[i];
    if (e == c)
        return true;
    if (e >= 0)
        return false; // the common case: a data byte that differs
    return isWildcardAt(i) || maskMatchAt(i, c) || notMatchAt(i, c);
}
