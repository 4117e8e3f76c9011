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

uint32_t pairEntry(SequenceElement first, SequenceElement second, int16_t index)
{
    return static_cast<uint32_t>(first) << 24 | static_cast<uint32_t>(second) << 16
        | static_cast<uint16_t>(index);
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
    m_held = {};
}

void ReceiveMatchIndex::build(const std::vector<ReceiveSequenceRecord> &list, int16_t count)
{
    const auto n = static_cast<std::size_t>(std::max<int16_t>(count, 0));
    m_start.assign(n, Start::none);
    m_reacts.assign(n, 0);
    m_pairs.clear();
    m_pairSeen.reset();
    std::vector<std::pair<uint8_t, int16_t>> byteStarts;
    for (int16_t index = 0; index < count; ++index)
        classify(index, list.at(static_cast<std::size_t>(index)), byteStarts);
    std::sort(m_pairs.begin(), m_pairs.end());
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
        m_held[direction] = {};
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
    if (!functions && first >= 0 && pattern.size() >= 2 && pattern.getCharacter(1) >= 0) {
        m_start[at] = Start::byPair;
        m_pairs.push_back(pairEntry(first, pattern.getCharacter(1), index));
        m_pairSeen.set(static_cast<std::size_t>(first << 8 | pattern.getCharacter(1)));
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
    m_heldBefore = m_held[direction];
    m_startedByHeld.clear();
    if (m_heldBefore.serial != 0 && m_pairSeen[static_cast<std::size_t>(m_heldBefore.byte << 8 | element)]) {
        for (const uint32_t entry : pairRange(static_cast<uint32_t>(m_heldBefore.byte << 8 | element), 16)) {
            const auto index = static_cast<int16_t>(entry & 0xFFFFu);
            const auto at = static_cast<std::size_t>(index);
            if (m_isBusy[direction][at] == 0 && m_offeredAt[direction][at] != m_heldBefore.serial)
                m_startedByHeld.push_back(index);
        }
    }
    m_held[direction] = { element, time, ++m_serial[direction] };
    mergeCandidates(busy, starting, m_startedByHeld);
    return m_candidates;
}

// The union of a and b, in list order, with the sequences that the held byte starts first.
void ReceiveMatchIndex::mergeCandidates(
    std::span<const int16_t> a, std::span<const int16_t> b, std::span<const int16_t> heldFirst)
{
    constexpr int32_t none = std::numeric_limits<int32_t>::max();
    const auto head = [](std::span<const int16_t> list, std::size_t at) {
        return at < list.size() ? int32_t { list[at] } : none;
    };
    std::size_t i = 0, j = 0, k = 0;
    for (;;) {
        const int32_t x = head(a, i), y = head(b, j), z = head(heldFirst, k);
        const int32_t next = std::min({ x, y, z });
        if (next == none)
            return;
        m_candidates.push_back({ static_cast<int16_t>(next), next == z });
        i += x == next ? 1 : 0;
        j += y == next ? 1 : 0;
        k += z == next ? 1 : 0;
    }
}

std::span<const uint32_t> ReceiveMatchIndex::pairRange(uint32_t key, int shift) const
{
    const auto first = std::lower_bound(m_pairs.begin(), m_pairs.end(), key,
        [shift](uint32_t entry, uint32_t value) { return entry >> shift < value; });
    const auto last = std::upper_bound(first, m_pairs.end(), key,
        [shift](uint32_t value, uint32_t entry) { return value < entry >> shift; });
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
    m_held[direction] = {};
}

std::span<const int16_t> ReceiveMatchIndex::startedByHeldByte(int16_t direction)
{
    m_startedByHeld.clear();
    m_dataByte = false;
    const HeldByte &held = m_held[direction];
    if (held.serial == 0)
        return m_startedByHeld;
    for (const uint32_t entry : pairRange(static_cast<uint32_t>(held.byte), 24)) {
        const auto index = static_cast<int16_t>(entry & 0xFFFFu);
        const auto at = static_cast<std::size_t>(index);
        if (m_isBusy[direction][at] == 0 && m_offeredAt[direction][at] != held.serial)
            m_startedByHeld.push_back(index);
    }
    std::sort(m_startedByHeld.begin(), m_startedByHeld.end());
    return m_startedByHeld;
}
