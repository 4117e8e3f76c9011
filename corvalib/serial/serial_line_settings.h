#pragma once

#include <cstdint>

// The line settings a port was last configured with (the device-control block of the port
// record). They are kept so that a reconfiguration or the reopen after a lost device restores the
// same line; serial_termios translates them for the kernel. What the kernel decides alone is not
// kept: its buffer sizes and XON/XOFF thresholds, and the switches that are always off here (DSR
// flow control and sensitivity, null stripping, abort on error; transmission goes on while an
// XOFF is pending).
namespace corvalib {

enum class RtsControl : uint8_t { disable, enable, handshake, toggle };
enum class DtrControl : uint8_t { disable, enable };

enum class SioParity : uint8_t { none = 0, odd = 1, even = 2, mark = 3, space = 4 };
enum class SioStopBits : uint8_t { one = 0, oneAndHalf = 1, two = 2 };

enum class SioFlowMode : int32_t { none = 0, rtsCts = 1, xonXoff = 2, rtsToggle = 3 };

struct LineSettings
{
    // 0 leaves the line's speed and framing as the device has them.
    uint32_t baudRate = 0;
    // Kept as given; serial_termios refuses values the line cannot take.
    int32_t parity = 0;
    int32_t stopBits = 0;
    int32_t dataBits = 8;
    bool parityCheck = false;
    bool errorCharReplace = false;
    uint8_t errorChar = 0;
    bool ctsOutFlow = false;
    bool xonXoffOut = false;
    bool xonXoffIn = false;
    uint8_t xonChar = 0x11;
    uint8_t xoffChar = 0x13;
    RtsControl rtsControl = RtsControl::disable;
    DtrControl dtrControl = DtrControl::disable;
};

// The full line of a port reset with a non-zero rate: binary, parity checking with "?" as the
// error character, no flow control, DTR and RTS off, the given rate and framing.
void prepareResetSettings(
    LineSettings &settings, uint32_t baud, int32_t parity, int32_t stopBits, int32_t dataBits);

// Error character and flow control as the caller asks (the low byte of errorChar read as signed:
// 1 to 127 switches parity checking with replacement on, anything else off).
void setErrorCharAndFlow(LineSettings &settings, int32_t errorChar, int32_t flowMode);

// (1 << dataBits) - 1 for 5 to 8 data bits; 0xFF for anything else, so bytes are never cut.
uint8_t dataMaskFor(int32_t dataBits);

} // namespace corvalib
