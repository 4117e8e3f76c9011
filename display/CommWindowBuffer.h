#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The snapshot's selection mark of one window and the characters output to it since the
// trigger. The mark points at a character of the pending buffer until the window takes that
// text in; from then on it points into the window's own text (inWindow), so that trimming either
// side moves only a mark that lives there.
struct SnapshotWindowState
{
    int32_t markStart = 0; // from 0; 0 means no mark
    int32_t markLength = 0; // 0 or 1
    bool inWindow = false;
    int32_t charsSinceTrigger = 0;

    bool hasMark() const { return markStart > 0; }
    // Moves the mark back by characters dropped in front of it; a mark that was dropped itself
    // is cleared.
    void shiftSelectionMark(int32_t removed);
};

// The output pending for one communication window: text in the ANSI code page with, in
// formatted mode, one colour index per character. Allocated once; appends write in place and
// drop the oldest text in blocks when the capacity is reached, so that appending stays cheap
// however full the buffer is. GUI thread only.
class CommWindowBuffer
{
public:
    static constexpr int32_t size = 128000;
    // Dropped on top of what must go, so that trimming is rare.
    static constexpr int32_t trimMargin = 16000;

    CommWindowBuffer();

    int32_t length() const { return m_length; }
    const char *text() const { return m_text.data() + m_start; }
    const char *colours() const { return m_colours.data() + m_start; }
    SnapshotWindowState &snapshot() { return m_snapshot; }
    const SnapshotWindowState &snapshot() const { return m_snapshot; }

    // Appends text after trimming to capacity - its length (with colour codes when
    // withColours); a text longer than the capacity keeps its end. With markSelection the mark
    // is set on the last character written.
    void append(
        bool markSelection, int colourIndex, std::string_view text, bool withColours, int32_t capacity);
    // Drops the oldest text until room characters are free, plus the margin; with room up to
    // the margin everything pending goes.
    void trim(int32_t room);
    // Drops all pending text (the mark and count stay).
    void clear() { m_length = m_start = 0; }

private:
    // The storage holds twice the capacity: dropping old text moves only the start, and the
    // pending text is moved to the front only once the end of the storage is reached.
    void makeRoom(int32_t n, bool withColours);

    std::vector<char> m_text;
    std::vector<char> m_colours;
    int32_t m_start = 0;
    int32_t m_length = 0;
    SnapshotWindowState m_snapshot;
};
