#pragma once

#include <cstdint>

// Decides where the ASCII output breaks its lines. Devices end lines with CR, LF, CR LF or LF CR;
// fed one byte at a time, the detector makes each of the four endings exactly one line break and
// a lone CR or LF still one. GUI thread only.
class ClLineBreakDetector
{
public:
    ClLineBreakDetector() { reset(); }

    // The byte just processed starts a new line: break before it.
    bool newLineBeforeCharacter() const { return m_newLineBefore; }
    // A new line starts after the byte just processed: break after it.
    bool newLineAfterCharacter() const { return m_newLineAfter; }
    // A CR or LF has been seen and its partner may still come; whoever finishes a block
    // checks this, resets the detector and writes the line break itself.
    bool lineBreakPending() const { return m_state != State::Idle; }

    void processNextCharacter(int16_t nextChar);
    void reset();

private:
    enum class State { Idle, CarriageReturnSeen, LineFeedSeen };

    State m_state = State::Idle;
    bool m_newLineBefore = false;
    bool m_newLineAfter = false;
};
