#include "comm/ReceiveMatchIndex.h"

#include "sequence/ReceiveSequenceRecord.h"

#include <algorithm>
#include <limits>

namespace {

// The elements other than data bytes that a sequence sees.
enum Reacts : uint8_t {
    toTicks = 1, // it holds a time gap
    toEvents = 2, // it holds function characters: breaks, line changes and line states reach it
};

// A sequence that more bytes than this start counts as busy all the time.
constexpr int maxStartBytes = 128;

bool waitsAtStart(const ReceiveSequenceRecord &record, int16_t direction)
{
    return record.matchSequence.Cursors(direction) == 0
        && record.capturedData[static_cast<std::size_t>(direction)].size() == 0;
}

uint64_t pairEntry(int distance, SequenceElement first, SequenceElement second, int16_t index)
{
    return static_cast<uint64_t>(distance) << 32 | static_cast<uint64_t>(first) << 24
        | static_cast<uint64_t>(second) << 16 | static_cast<uint16_t>(index);
}

int16_t indexOf(uint64_t entry)
{
    return static_cast<int16_t>(entry & 0xFFFFu);
}

// Where the second of the two bytes that start a sequence stands, behind its first byte and the
// "?" after it; 0 when the sequence does not begin so.
int pairDistance(const ClSequence &pattern)
{
    if (pattern.size() < 2 || pattern.getCharacter(0) < 0)
        return 0;
    const int32_t last = std::min<int32_t>(pattern.size() - 1, ReceiveMatchIndex::maxDistance);
    for (int32_t at = 1; at <= last; ++at) {
        const SequenceElement element = pattern.getCharacter(at);
        if (element >= 0)
            return at;
        if (element != SpecialCharacter::AnyByte)
            return 0;
    }
    return 0;
}

} // namespace

void ReceiveMatchIndex::begin(const std::vector<ReceiveSequenceRecord> &list, int16_t count)
{
    m_enabled = true;
    if (!m_built || m_builtFor != list.data() || m_builtCount != count)
        build(list, count);
}

void ReceiveMatchIndex::end()
{
    m_enabled = false;
    dropHeldBytes(0);
    dropHeldBytes(1);
}

void ReceiveMatchIndex::dropHeldBytes(int16_t direction)
{
    m_held[direction].fill({});
}

void ReceiveMatchIndex::build(const std::vector<ReceiveSequenceRecord> &list, int16_t count)
{
    const auto n = static_cast<std::size_t>(std::max<int16_t>(count, 0));
    m_start.assign(n, Start::none);
    m_reacts.assign(n, 0);
    m_pairs.clear();
    std::vector<std::pair<uint8_t, int16_t>> byteStarts;
    for (int16_t index = 0; index < count; ++index)
        classify(index, list.at(static_cast<std::size_t>(index)), byteStarts);
    std::sort(m_pairs.begin(), m_pairs.end());
    m_distances.clear();
    m_pairSeen.assign(maxDistance + 1, {});
    for (const uint64_t entry : m_pairs) {
        const auto distance = static_cast<int>(entry >> 32);
        if (m_distances.empty() || m_distances.back() != distance)
            m_distances.push_back(distance);
        m_pairSeen[static_cast<std::size_t>(distance)].set(static_cast<std::size_t>(entry >> 16 & 0xFFFFu));
    }
    // By byte, each in list order: the pairs were made in list order.
    std::stable_sort(
        byteStarts.begin(), byteStarts.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    m_byteOffsets.fill(0);
    m_byteStarts.clear();
    for (const auto &[byte, index] : byteStarts) {
        ++m_byteOffsets[byte + 1u];
        m_byteStarts.push_back(index);
    }
    for (std::size_t b = 1; b < m_byteOffsets.size(); ++b)
        m_byteOffsets[b] += m_byteOffsets[b - 1];

    for (int16_t direction : { 0, 1 }) {
        m_isBusy[direction].assign(n, 0);
        m_busy[direction].clear();
        m_offeredAt[direction].assign(n, 0);
        m_serial[direction] = 0;
        dropHeldBytes(direction);
        for (int16_t index = 0; index < count; ++index) {
            const Start start = m_start[static_cast<std::size_t>(index)];
            if (start == Start::never
                || (start != Start::none
                    && !waitsAtStart(list.at(static_cast<std::size_t>(index)), direction)))
                setBusy(direction, index, true);
        }
    }
    m_builtFor = list.data();
    m_builtCount = count;
    m_built = true;
}

void ReceiveMatchIndex::classify(
    int16_t index, const ReceiveSequenceRecord &record, std::vector<std::pair<uint8_t, int16_t>> &byteStarts)
{
    const ClSequence &pattern = record.matchSequence;
    const auto at = static_cast<std::size_t>(index);
    if (pattern.size() == 0)
        return;
    const bool functions = record.containsFunctionCharacters != 0;
    m_reacts[at] = static_cast<uint8_t>(
        (functions ? toEvents : 0) | (pattern.containsThisCharacter(SpecialCharacter::Delay) ? toTicks : 0));
    const SequenceElement first = pattern.getCharacter(0);
    if (const int distance = functions ? 0 : pairDistance(pattern); distance > 0) {
        m_start[at] = Start::byPair;
        m_pairs.push_back(pairEntry(distance, first, pattern.getCharacter(distance), index));
        return;
    }
    // A pause tick may pass a gap at the start, also behind optional bytes; a break or a line
    // change reaches a sequence with function characters.
    const bool startedByOthers = first == SpecialCharacter::OptionalByte || first == SpecialCharacter::Delay
        || (functions
            && (pattern.startsWith(SpecialCharacter::Break)
                || pattern.startsWith(SpecialCharacter::LineControl)));
    int startBytes = 0;
    for (int byte = 0; byte <= 255 && !startedByOthers; ++byte)
        startBytes += pattern.startsWith(static_cast<SequenceElement>(byte)) ? 1 : 0;
    if (startedByOthers || startBytes > maxStartBytes) {
        m_start[at] = Start::never;
        return;
    }
    m_start[at] = Start::byByte;
    for (int byte = 0; byte <= 255; ++byte) {
        if (pattern.startsWith(static_cast<SequenceElement>(byte)))
            byteStarts.emplace_back(static_cast<uint8_t>(byte), index);
    }
}

void ReceiveMatchIndex::setBusy(int16_t direction, int16_t index, bool busy)
{
    char &flag = m_isBusy[direction][static_cast<std::size_t>(index)];
    if (busy == (flag != 0))
        return;
    flag = busy ? 1 : 0;
    std::vector<int16_t> &list = m_busy[direction];
    const auto at = std::lower_bound(list.begin(), list.end(), index);
    if (busy)
        list.insert(at, index);
    else
        list.erase(at);
}

std::span<const ReceiveMatchIndex::Candidate> ReceiveMatchIndex::candidates(
    int16_t direction, SequenceElement element, SequenceElement previous, int32_t time)
{
    m_candidates.clear();
    const std::vector<int16_t> &busy = m_busy[direction];
    const bool byte = element >= 0 && element <= 255;
    m_dataByte = byte && previous != SpecialCharacter::LineControl;
    std::span<const int16_t> starting;
    if (byte) {
        const auto b = static_cast<std::size_t>(element);
        starting = std::span(m_byteStarts).subspan(m_byteOffsets[b], m_byteOffsets[b + 1] - m_byteOffsets[b]);
    }
    if (!m_dataByte) {
        // Pause ticks, breaks, line changes and line states: only sequences that see them.
        const uint8_t sees = element == SpecialCharacter::Delay ? toTicks : toEvents;
        mergeCandidates(busy, starting, {});
        std::erase_if(m_candidates,
            [&](const Candidate &c) { return (m_reacts[static_cast<std::size_t>(c.index)] & sees) == 0; });
        return m_candidates;
    }
    const uint64_t serial = ++m_serial[direction];
    m_startedByHeld.clear();
    for (const int distance : m_distances) {
        if (serial <= static_cast<uint64_t>(distance))
            break;
        const uint64_t from = serial - static_cast<uint64_t>(distance);
        const HeldByte &first = held(direction, from);
        const auto pair = static_cast<uint64_t>(first.byte << 8 | element);
        if (first.serial != from || !m_pairSeen[static_cast<std::size_t>(distance)][pair])
            continue;
        for (const uint64_t entry : pairRange(static_cast<uint64_t>(distance) << 16 | pair, 16)) {
            if (idleBefore(direction, indexOf(entry), from))
                m_startedByHeld.push_back({ indexOf(entry), from });
        }
    }
    // Each distance gave its sequences in list order.
    if (m_distances.size() > 1)
        std::sort(m_startedByHeld.begin(), m_startedByHeld.end(),
            [](const Candidate &a, const Candidate &b) { return a.index < b.index; });
    m_held[direction][serial % heldBytes] = { element, time, serial };
    mergeCandidates(busy, starting, m_startedByHeld);
    return m_candidates;
}

// Whether the sequence stands at its start and was offered none of the bytes from serial on: then
// they are given to it as they would have been when they came. One that took them and is idle again
// used them in a match.
bool ReceiveMatchIndex::idleBefore(int16_t direction, int16_t index, uint64_t serial) const
{
    const auto at = static_cast<std::size_t>(index);
    return m_isBusy[direction][at] == 0 && m_offeredAt[direction][at] < serial;
}

// The union of a and b, in list order, with the sequences that held bytes start first.
void ReceiveMatchIndex::mergeCandidates(
    std::span<const int16_t> a, std::span<const int16_t> b, std::span<const Candidate> heldFirst)
{
    constexpr int32_t none = std::numeric_limits<int32_t>::max();
    const auto head = [](std::span<const int16_t> list, std::size_t at) {
        return at < list.size() ? int32_t { list[at] } : none;
    };
    std::size_t i = 0, j = 0, k = 0;
    for (;;) {
        const int32_t x = head(a, i), y = head(b, j);
        const int32_t z = k < heldFirst.size() ? int32_t { heldFirst[k].index } : none;
        const int32_t next = std::min({ x, y, z });
        if (next == none)
            return;
        m_candidates.push_back({ static_cast<int16_t>(next), next == z ? heldFirst[k].heldFrom : 0 });
        i += x == next ? 1 : 0;
        j += y == next ? 1 : 0;
        k += z == next ? 1 : 0;
    }
}

std::span<const uint64_t> ReceiveMatchIndex::pairRange(uint64_t key, int shift) const
{
    const auto first = std::lower_bound(m_pairs.begin(), m_pairs.end(), key,
        [shift](uint64_t entry, uint64_t value) { return entry >> shift < value; });
    const auto last = std::upper_bound(first, m_pairs.end(), key,
        [shift](uint64_t value, uint64_t entry) { return value < entry >> shift; });
    return { first, last };
}

void ReceiveMatchIndex::update(int16_t direction, int16_t index, const ReceiveSequenceRecord &record)
{
    const auto at = static_cast<std::size_t>(index);
    if (m_dataByte)
        m_offeredAt[direction][at] = m_serial[direction];
    if (m_start[at] == Start::never || m_start[at] == Start::none)
        return;
    setBusy(direction, index, !waitsAtStart(record, direction));
}

void ReceiveMatchIndex::dropIdleAfterReset(int16_t direction)
{
    std::vector<int16_t> &busy = m_busy[direction];
    std::erase_if(busy, [&](int16_t index) {
        const auto at = static_cast<std::size_t>(index);
        if (m_start[at] == Start::never)
            return false;
        m_isBusy[direction][at] = 0;
        return true;
    });
    dropHeldBytes(direction);
}

std::span<const ReceiveMatchIndex::Candidate> ReceiveMatchIndex::startedByHeldBytes(int16_t direction)
{
    m_startedByHeld.clear();
    m_dataByte = false;
    const uint64_t last = m_serial[direction];
    // An attempt that a held byte starts is still within the "?" behind the first byte when the
    // last byte came: the held bytes from the earliest one that starts it on go to it.
    for (const int distance : m_distances) {
        for (int back = distance - 1; back >= 0; --back) {
            if (last <= static_cast<uint64_t>(back))
                continue;
            const uint64_t from = last - static_cast<uint64_t>(back);
            const HeldByte &first = held(direction, from);
            if (first.serial != from)
                continue;
            for (const uint64_t entry :
                pairRange(static_cast<uint64_t>(distance) << 8 | static_cast<uint64_t>(first.byte), 24)) {
                if (idleBefore(direction, indexOf(entry), from))
                    m_startedByHeld.push_back({ indexOf(entry), from });
            }
        }
    }
    // The earliest start of each sequence counts.
    std::sort(m_startedByHeld.begin(), m_startedByHeld.end(), [](const Candidate &a, const Candidate &b) {
        return a.index != b.index ? a.index < b.index : a.heldFrom < b.heldFrom;
    });
    const auto repeated = std::unique(m_startedByHeld.begin(), m_startedByHeld.end(),
        [](const Candidate &a, const Candidate &b) { return a.index == b.index; });
    m_startedByHeld.erase(repeated, m_startedByHeld.end());
    return m_startedByHeld;
}
