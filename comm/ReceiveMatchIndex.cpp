#include "comm/ReceiveMatchIndex.h"

#include "sequence/ReceiveSequenceRecord.h"

#include <algorithm>
#include <iterator>

namespace {

bool takesPart(const ReceiveSequenceRecord &record)
{
    return record.active == 1 && record.matchSequence.size() > 0;
}

bool literalStart(const ReceiveSequenceRecord &record)
{
    return record.matchSequence.getCharacter(0) >= 0;
}

} // namespace

bool ReceiveMatchIndex::waitsAtStart(const ReceiveSequenceRecord &record, int16_t direction)
{
    return literalStart(record) && record.matchSequence.Cursors(direction) == 0
        && record.capturedData[static_cast<std::size_t>(direction)].size() == 0;
}

void ReceiveMatchIndex::ensureBuilt(const std::vector<ReceiveSequenceRecord> &list, int16_t count)
{
    if (m_built)
        return;
    for (std::vector<int16_t> &each : m_byFirstByte)
        each.clear();
    const auto n = static_cast<std::size_t>(std::max<int16_t>(count, 0));
    for (int16_t direction : { 0, 1 }) {
        m_isBusy[direction].assign(n, 0);
        m_busy[direction].clear();
    }
    for (int16_t index = 0; index < count; ++index) {
        const ReceiveSequenceRecord &record = list.at(static_cast<std::size_t>(index));
        if (!takesPart(record))
            continue;
        if (literalStart(record))
            m_byFirstByte[static_cast<uint8_t>(record.matchSequence.getCharacter(0))].push_back(index);
        for (int16_t direction : { 0, 1 }) {
            if (!waitsAtStart(record, direction)) {
                m_isBusy[direction][static_cast<std::size_t>(index)] = 1;
                m_busy[direction].push_back(index);
            }
        }
    }
    m_built = true;
}

const std::vector<int16_t> &ReceiveMatchIndex::candidates(int16_t direction, uint8_t byte)
{
    const std::vector<int16_t> &busy = m_busy[direction];
    const std::vector<int16_t> &starting = m_byFirstByte[byte];
    // Offers change the busy set, never the sequences by first byte: those serve as they are.
    if (busy.empty())
        return starting;
    m_candidates.clear();
    std::set_union(
        busy.begin(), busy.end(), starting.begin(), starting.end(), std::back_inserter(m_candidates));
    return m_candidates;
}

void ReceiveMatchIndex::update(int16_t direction, int16_t index, const ReceiveSequenceRecord &record)
{
    char &busy = m_isBusy[direction][static_cast<std::size_t>(index)];
    const bool nowBusy = !waitsAtStart(record, direction);
    if (nowBusy == (busy != 0))
        return;
    busy = nowBusy ? 1 : 0;
    std::vector<int16_t> &list = m_busy[direction];
    const auto at = std::lower_bound(list.begin(), list.end(), index);
    if (nowBusy)
        list.insert(at, index);
    else
        list.erase(at);
}
