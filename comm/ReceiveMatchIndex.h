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
// A sequence without function characters whose first elements are a byte, up to six "?" and a
// byte is not even started by its first byte: the bytes of a direction are held, and given to it,
// before the byte after them, only when that byte is the one at its distance from the first. A
// "?" takes any one byte, so an attempt started by the held byte could not have failed before.
// When the receive loop ends, the held bytes are given to the idle sequences they start, so that
// between calls of the receive loop every sequence stands where offering it every element would
// have left it. A random byte starts one sequence in 256 of those that begin with a byte, but only
// one in 65536 of those that begin with two, however many "?" stand between them.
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
        // The direction's held bytes from this serial on go to it first: with them, the element
        // starts it. 0 for none.
        uint64_t heldFrom;
    };
    // A byte of a direction not yet given to the sequences that begin with it.
    struct HeldByte
    {
        SequenceElement byte = 0;
        int32_t time = 0;
        uint64_t serial = 0; // of the direction's bytes; 0 for none held
    };
    // The largest distance between the two bytes that start a sequence.
    static constexpr int maxDistance = 7;

    // From begin() to end() the index serves the offers; begin() builds it when needed.
    void begin(const std::vector<ReceiveSequenceRecord> &list, int16_t count);
    void end();
    bool enabled() const { return m_enabled; }
    // The prepared patterns changed, or an element went to the sequences without the index.
    void invalidate() { m_built = false; }

    // The sequences to offer element of direction at time (10 ms units), in list order. A data
    // byte becomes the direction's last held byte; its serial is lastSerial().
    std::span<const Candidate> candidates(
        int16_t direction, SequenceElement element, SequenceElement previous, int32_t time);
    uint64_t lastSerial(int16_t direction) const { return m_serial[direction]; }
    // The held byte of direction with that serial, one of the last maxDistance + 1.
    const HeldByte &held(int16_t direction, uint64_t serial) const
    {
        return m_held[direction][serial % heldBytes];
    }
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
    // When the receive loop ends: the idle sequences the held bytes start, each with the serial of
    // the first of the held bytes to give it, up to the last.
    std::span<const Candidate> startedByHeldBytes(int16_t direction);

private:
    enum class Start : uint8_t {
        none, // takes no part
        byByte, // idle until a byte of its start set
        byPair, // idle until its first two bytes, at their distance
        never, // busy all the time
    };

    void build(const std::vector<ReceiveSequenceRecord> &list, int16_t count);
    void classify(int16_t index, const ReceiveSequenceRecord &record,
        std::vector<std::pair<uint8_t, int16_t>> &byteStarts);
    void setBusy(int16_t direction, int16_t index, bool busy);
    void dropIdleAfterReset(int16_t direction);
    // The entries of m_pairs whose bits from shift on equal key: by distance and first byte (24),
    // by both bytes too (16).
    std::span<const uint64_t> pairRange(uint64_t key, int shift) const;
    bool idleBefore(int16_t direction, int16_t index, uint64_t serial) const;
    void dropHeldBytes(int16_t direction);
    void mergeCandidates(
        std::span<const int16_t> a, std::span<const int16_t> b, std::span<const Candidate> heldFirst);

    // A ring of the last bytes of a direction, enough for the longest distance and the byte in hand.
    static constexpr uint64_t heldBytes = 8;
    static_assert(heldBytes > maxDistance);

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
    // The byPair sequences as (distance << 32 | first << 24 | second << 16 | index), sorted; the
    // distances that occur, and which pairs occur at each.
    std::vector<uint64_t> m_pairs;
    std::vector<int> m_distances;
    std::vector<std::bitset<65536>> m_pairSeen;

    // By direction: whether each sequence is busy, the busy ones in list order, the serial of the
    // last data byte each was offered, and the held bytes.
    std::array<std::vector<char>, 2> m_isBusy;
    std::array<std::vector<int16_t>, 2> m_busy;
    std::array<std::vector<uint64_t>, 2> m_offeredAt;
    std::array<uint64_t, 2> m_serial {};
    std::array<std::array<HeldByte, heldBytes>, 2> m_held {};

    // The element in hand.
    bool m_dataByte = false;
    std::vector<Candidate> m_candidates;
    std::vector<Candidate> m_startedByHeld;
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
