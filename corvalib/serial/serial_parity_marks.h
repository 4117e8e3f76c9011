#pragma once

#include <cstddef>
#include <cstdint>

// With parity checking on, the kernel marks every byte received with a parity or framing error
// (and a break) as 0xFF 0x00 byte, and doubles a real 0xFF. This decoder turns that stream back
// into the bytes the line carried, with each errored byte replaced by the error character.
namespace corvalib {

class ParityMarkDecoder
{
public:
    // Decodes length bytes in place and returns how many remain. A mark cut off by the end of
    // the data is finished by the next call.
    std::size_t decode(uint8_t *data, std::size_t length, bool replaceErrors, uint8_t errorChar);

    // True while a mark is cut off; the rest of it is already waiting in the kernel.
    bool midMark() const { return state_ != State::plain; }

    void reset() { state_ = State::plain; }

private:
    enum class State : uint8_t { plain, escape, marked };
    State state_ = State::plain;
};

} // namespace corvalib
