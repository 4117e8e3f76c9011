#pragma once

#include "sequence/ClSequence.h"

#include <array>
#include <cstdint>
#include <vector>

struct ReceiveSequenceRecord;

// Which receive sequences a data byte must be offered to. A sequence that waits at its start
// for a literal byte, with nothing captured, is untouched by any other byte: offering it one
// resets a cursor that stands at 0 already and stamps a time that is overwritten before it is
// read (a gap is looked at only behind a matched first byte). So a byte goes only to the
// sequences whose first element it is and to those that are not waiting that way ("busy"):
// within an attempt, starting with a special character, or with data captured. With a hundred
// sequences that is one or two instead of all of them.
//
// The index holds only while the list, the patterns and the active flags stay as they were when
// it was built: the receive loop enables it while it runs (no user action runs in between). The busy set may
// hold more sequences than need it (a reset of every cursor makes them wait again), never fewer: every
// sequence a byte was offered to is looked at again afterwards. GUI thread only.
class ReceiveMatchIndex
{
public:
    // From begin() to end() the index serves the offers; it is built when first asked.
    void begin()
    {
        m_enabled = true;
        m_built = false;
    }
    void end() { m_enabled = false; }
    bool enabled() const { return m_enabled; }
    void ensureBuilt(const std::vector<ReceiveSequenceRecord> &list, int16_t count);

    // The sequences to offer byte to in direction, in list order (the buffer is reused).
    const std::vector<int16_t> &candidates(int16_t direction, uint8_t byte);
    // After an offer to sequence index in direction: whether it waits at its start again.
    void update(int16_t direction, int16_t index, const ReceiveSequenceRecord &record);

private:
    static bool waitsAtStart(const ReceiveSequenceRecord &record, int16_t direction);

    bool m_enabled = false;
    bool m_built = false;
    // Active sequences with a literal first byte, by that byte, in list order.
    std::array<std::vector<int16_t>, 256> m_byFirstByte;
    // By direction: whether each sequence is busy, and the busy ones in list order.
    std::array<std::vector<char>, 2> m_isBusy;
    std::array<std::vector<int16_t>, 2> m_busy;
    std::vector<int16_t> m_candidates;
};

// Enables the index for its lifetime.
class ReceiveMatchIndexScope
{
public:
    explicit ReceiveMatchIndexScope(ReceiveMatchIndex &index)
        : m_index(index)
    {
        m_index.begin();
    }
    ~ReceiveMatchIndexScope() { m_index.end(); }
    ReceiveMatchIndexScope(const ReceiveMatchIndexScope &) = delete;
    ReceiveMatchIndexScope &operator=(const ReceiveMatchIndexScope &) = delete;

private:
    ReceiveMatchIndex &m_index;
};
