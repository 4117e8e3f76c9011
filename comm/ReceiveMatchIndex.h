#pragma once

#include "sequence/SequenceElement.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <vector>

struct ReceiveSequenceRecord;

// Which receive sequences an element must be offered to, so that an element costs about the same
// with ten receive sequences as with a thousand.
//
// A sequence that waits at its start (cursor 0, nothing captured: "idle") is left as it was by
// every element that cannot start it: the matcher drops the cursor back to 0, and the time it
// stamps is overwritten before it is read (a gap is looked at only behind a matched element). So
// an element goes only to the sequences within an attempt ("busy") and to the idle ones it
// starts, found by its value. A sequence that almost every element starts, or that a break, a
// line change or a pause tick may start, counts as busy all the time.
//
// A sequence without function characters whose first two elements are bytes is not even started
// by its first byte: that byte is held, as the direction's previous byte, and given to it, before
// the byte after it, only when that byte is its second one. When the receive loop ends, a held
// byte is given to the idle sequences it starts, so that between calls of the receive loop every
// sequence stands where offering it every element would have left it. A random byte starts one
// sequence in 256 of those that begin with a byte, but only one in 65536 of those that begin with
// two.
//
// The index stays built while the prepared patterns do: until the receive sequences are prepared
// again (invalidate), the list is replaced or its count changes, or an element was offered
// without it. Inactive sequences are in it; their offers are skipped. The busy set may hold more
// sequences than need it (a reset of cursors makes them idle), never fewer: every sequence an
// element was offered to is looked at again afterwards. GUI thread only.
class ReceiveMatchIndex
{
public:
    // A sequence to offer the element in hand, in list order.
    struct Candidate
    {
        int16_t index;
        // The direction's held byte goes to it first: with it, the element starts it.
        bool heldByteFirst;
    };
    // A byte of a direction not yet given to the sequences that begin with it.
    struct HeldByte
    {
        SequenceElement byte = 0;
        int32_t time = 0;
        uint64_t serial = 0; // of the direction's bytes; 0 for none held
    };

    // From begin() to end() the index serves the offers; begin() builds it when needed.
    void begin(const std::vector<ReceiveSequenceRecord> &list, int16_t count);
    void end();
    bool enabled() const { return m_enabled; }
    // The prepared patterns changed, or an element went to the sequences without the index.
    void invalidate() { m_built = false; }

    // The sequences to offer element of direction at time (10 ms units), in list order. A data
    // byte becomes the direction's held byte; the one held before is heldBefore().
    std::span<const Candidate> candidates(
        int16_t direction, SequenceElement element, SequenceElement previous, int32_t time);
    const HeldByte &heldBefore() const { return m_heldBefore; }
    // After an offer of the element in hand to sequence index in direction.
    void update(int16_t direction, int16_t index, const ReceiveSequenceRecord &record);
    // Every cursor of direction goes back to the start: reset(index) for each busy sequence,
    // which is idle afterwards unless it counts as busy all the time. Nothing is held any more.
    template <class Reset> void resetDirection(int16_t direction, Reset reset)
    {
        for (const int16_t index : m_busy[direction])
            reset(index);
        dropIdleAfterReset(direction);
    }
    // When the receive loop ends: the idle sequences the held byte of direction starts.
    std::span<const int16_t> startedByHeldByte(int16_t direction);
    const HeldByte &held(int16_t direction) const { return m_held[direction]; }

private:
    enum class Start : uint8_t {
        none, // takes no part
        byByte, // idle until a byte of its start set
        byPair, // idle until its first two bytes, one after the other
        never, // busy all the time
    };

    void build(const std::vector<ReceiveSequenceRecord> &list, int16_t count);
    void classify(int16_t index, const ReceiveSequenceRecord &record,
        std::vector<std::pair<uint8_t, int16_t>> &byteStarts);
    void setBusy(int16_t direction, int16_t index, bool busy);
    void dropIdleAfterReset(int16_t direction);
    // The entries of m_pairs whose bits from shift on equal key: by first byte (24), by both (16).
    std::span<const uint32_t> pairRange(uint32_t key, int shift) const;
    void mergeCandidates(
        std::span<const int16_t> a, std::span<const int16_t> b, std::span<const int16_t> heldFirst);

    bool m_enabled = false;
    bool m_built = false;
    const ReceiveSequenceRecord *m_builtFor = nullptr;
    int16_t m_builtCount = 0;

    // By sequence.
    std::vector<Start> m_start;
    std::vector<uint8_t> m_reacts; // Reacts bits: the elements other than data bytes it sees
    // The byByte sequences, by the bytes that start them, in list order: m_byteStarts from
    // m_byteOffsets[b] to m_byteOffsets[b + 1].
    std::array<uint32_t, 257> m_byteOffsets {};
    std::vector<int16_t> m_byteStarts;
    // The byPair sequences as (first << 24 | second << 16 | index), sorted; which pairs occur.
    std::vector<uint32_t> m_pairs;
    std::bitset<65536> m_pairSeen;

    // By direction: whether each sequence is busy, the busy ones in list order, the serial of the
    // last data byte each was offered, and the held byte.
    std::array<std::vector<char>, 2> m_isBusy;
    std::array<std::vector<int16_t>, 2> m_busy;
    std::array<std::vector<uint64_t>, 2> m_offeredAt;
    std::array<uint64_t, 2> m_serial {};
    std::array<HeldByte, 2> m_held {};

    // The element in hand.
    bool m_dataByte = false;
    HeldByte m_heldBefore;
    std::vector<Candidate> m_candidates;
    std::vector<int16_t> m_startedByHeld;
};

class MdCommunication;

// One call of the receive loop: the engine's elements go through its index from construction to
// destruction, which gives the held bytes to the sequences they start.
class ReceiveMatchIndexScope
{
public:
    explicit ReceiveMatchIndexScope(MdCommunication &engine);
    ~ReceiveMatchIndexScope();
    ReceiveMatchIndexScope(const ReceiveMatchIndexScope &) = delete;
    ReceiveMatchIndexScope &operator=(const ReceiveMatchIndexScope &) = delete;

private:
    MdCommunication &m_engine;
};
