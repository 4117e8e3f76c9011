/*
 * Fills in and changes line settings in memory; no device is touched here. A reset calls
 * prepareResetSettings first and setErrorCharAndFlow after it, so the caller's error character and
 * flow mode replace the defaults.
 */
#include "corvalib/serial/serial_line_settings.h"

namespace corvalib {

void prepareResetSettings(
    LineSettings &settings, uint32_t baud, int32_t parity, int32_t stopBits, int32_t dataBits)
{
    settings.parityCheck = true;
    settings.errorCharReplace = true;
    settings.errorChar = '?';
    settings.ctsOutFlow = false;
    settings.xonXoffOut = false;
    settings.xonXoffIn = false;
    settings.xonChar = 0x11;
    settings.xoffChar = 0x13;
    settings.baudRate = baud;
    settings.parity = parity;
    settings.stopBits = stopBits;
    settings.dataBits = dataBits;
    settings.dtrControl = DtrControl::disable;
    settings.rtsControl = RtsControl::disable;
}

void setErrorCharAndFlow(LineSettings &settings, int32_t errorChar, int32_t flowMode)
{
    // Only the low byte counts: 0x141 becomes 0x41 and switches replacement on with "A", while
    // 0x80 reads as -128 and switches it off, as 0 does.
    const auto signedChar = static_cast<int8_t>(static_cast<uint8_t>(errorChar & 0xFF));
    settings.parityCheck = signedChar > 0;
    settings.errorCharReplace = signedChar > 0;
    settings.errorChar = signedChar > 0 ? static_cast<uint8_t>(signedChar) : 0;

    settings.ctsOutFlow = false;
    settings.xonXoffIn = false;
    settings.xonXoffOut = false;
    switch (static_cast<SioFlowMode>(flowMode)) {
    case SioFlowMode::rtsCts:
        settings.ctsOutFlow = true;
        settings.rtsControl = RtsControl::handshake;
        break;
    case SioFlowMode::xonXoff:
        settings.rtsControl = RtsControl::disable;
        settings.xonXoffIn = true;
        settings.xonXoffOut = true;
        break;
    case SioFlowMode::rtsToggle:
        settings.rtsControl = RtsControl::toggle;
        break;
    default:
        // No flow control and unknown modes end here. RTS raised earlier by sioRTS stays raised;
        // handshake or toggle left from another mode falls back to disable.
        if (settings.rtsControl != RtsControl::enable)
            settings.rtsControl = RtsControl::disable;
        break;
    }
}

uint8_t dataMaskFor(int32_t dataBits)
{
    // The range check also keeps the shift valid for odd input; 7 data bits give 0x80 - 1 = 0x7F.
    if (dataBits < 5 || dataBits > 8)
        return 0xFF;
    return static_cast<uint8_t>((1u << dataBits) - 1);
}

} // namespace corvalib
