/*
 * Holds pending window text as a moving range inside storage twice its capacity. An append first
 * trims old text by advancing the start, then moves the rest to the front if the end would be
 * passed, then copies.
 */
#include "display/CommWindowBuffer.h"

#include <algorithm>
#include <cstring>

void SnapshotWindowState::shiftSelectionMark(int32_t removed)
{
    if (markStart <= 0)
        return;
    // A mark at 50 moves to 20 when 30 characters go; when 60 go, it is cleared.
    markStart -= removed;
    if (markStart < 0) {
        markStart = 0;
        markLength = 0;
    }
}

CommWindowBuffer::CommWindowBuffer()
    : m_text(2 * size, ' ')
    , m_colours(2 * size, '0')
{
}

void CommWindowBuffer::makeRoom(int32_t n, bool withColours)
{
    if (m_start + m_length + n <= 2 * size)
        return;
    // The ranges can overlap, hence memmove. After trimming, length plus n is at most size, so the
    // front always has room.
    std::memmove(m_text.data(), m_text.data() + m_start, m_length);
    if (withColours)
        std::memmove(m_colours.data(), m_colours.data() + m_start, m_length);
    m_start = 0;
}

void CommWindowBuffer::append(
    bool markSelection, int colourIndex, std::string_view text, bool withColours, int32_t capacity)
{
    capacity = std::clamp(capacity, 0, size);
    if (static_cast<int32_t>(text.size()) > capacity)
        text.remove_prefix(text.size() - capacity);
    const auto n = static_cast<int32_t>(text.size());
    // With capacity and length 128000, 100 new characters drop 16100 old ones and leave 111900.
    trim(capacity - n);
    makeRoom(n, withColours);
    std::memcpy(m_text.data() + m_start + m_length, text.data(), text.size());
    if (withColours)
        std::memset(m_colours.data() + m_start + m_length, '0' + colourIndex, text.size());
    m_length += n;
    if (markSelection) {
        m_snapshot.markStart = m_length - 1;
        m_snapshot.markLength = 1;
        m_snapshot.inWindow = false;
    }
}

void CommWindowBuffer::trim(int32_t room)
{
    room = std::max(room, 0);
    if (m_length <= room)
        return;
    int32_t removed = m_length;
    if (room <= trimMargin) {
        clear();
    } else {
        removed = m_length - room + trimMargin;
        m_length = room - trimMargin;
        m_start += removed;
    }
    // A mark already in the window's own text is not affected by text dropped here.
    if (!m_snapshot.inWindow)
        m_snapshot.shiftSelectionMark(removed);
}
