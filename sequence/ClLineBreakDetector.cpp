#include "sequence/ClLineBreakDetector.h"

namespace {
constexpr int16_t CR = 13;
constexpr int16_t LF = 10;
} // namespace

void ClLineBreakDetector::processNextCharacter(int16_t nextChar)
{
    m_newLineBefore = false;
    m_newLineAfter = false;
    switch (m_state) {
    case State::Idle:
        if (nextChar == CR)
            m_state = State::CarriageReturnSeen;
        else if (nextChar == LF)
            m_state = State::LineFeedSeen;
        break;
    case State::CarriageReturnSeen:
        if (nextChar == LF) { // CR LF is one line end
            m_newLineAfter = true;
            m_state = State::Idle;
        } else { // the earlier CR ended a line of its own; a new CR waits in turn
            m_newLineBefore = true;
            m_state = nextChar == CR ? State::CarriageReturnSeen : State::Idle;
        }
        break;
    case State::LineFeedSeen:
        if (nextChar == CR) { // LF CR is one line end
            m_newLineAfter = true;
            m_state = State::Idle;
        } else {
            m_newLineBefore = true;
            m_state = nextChar == LF ? State::LineFeedSeen : State::Idle;
        }
        break;
    }
}

void ClLineBreakDetector::reset()
{
    m_state = State::Idle;
    m_newLineBefore = false;
    m_newLineAfter = false;
}
