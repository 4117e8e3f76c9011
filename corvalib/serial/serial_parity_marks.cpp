#include "corvalib/serial/serial_parity_marks.h"

namespace corvalib {

std::size_t ParityMarkDecoder::decode(
    uint8_t *data, std::size_t length, bool replaceErrors, uint8_t errorChar)
{
    std::size_t out = 0;
    for (std::size_t in = 0; in < length; ++in) {
        const uint8_t byte = data[in];
        switch (state_) {
        case State::plain:
            if (byte == 0xFF)
                state_ = State::escape;
            else
                data[out++] = byte;
            break;
        case State::escape:
            if (byte == 0x00) {
                state_ = State::marked;
            } else {
                // 0xFF 0xFF is a real 0xFF. The kernel doubles every real 0xFF, so any other
                // byte here is the byte itself (decoding stays in place).
                data[out++] = byte;
                state_ = State::plain;
            }
            break;
        case State::marked:
            data[out++] = replaceErrors ? errorChar : byte;
            state_ = State::plain;
            break;
        }
    }
    return out;
}

} // namespace corvalib
