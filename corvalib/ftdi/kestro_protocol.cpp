/*
 * Splits the accessory's byte stream into messages and converts line parameters to and from its
 * byte format, with all state held in the KestroLink passed in. kestroParseMessage advances
 * through the link's buffer and leaves complete messages in its message table;
 * kestroEncodeComParams only fills a command frame, and sending it is up to the caller. The rate
 * divisor is scaled differently in the two directions, so kestroDecodeDetectedParams does not undo
 * kestroComParamBytes.
 */
#include "corvalib/ftdi/kestro_protocol.h"

#include "corvalib/frame/crc.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace corvalib {

// The dash of the later entries' texts is the en dash of Windows-1252 (0x96).
const std::array<KestroMessageTableEntry, kestroCommandCount> kestroCommandTable = { {
    { 2, { 1 }, "CMT 01 - Data Acquisition Control" },
    { 4, { 2 }, "CMT 02 - Set COM Parameter" },
    { 1, { 3 }, "undefined" },
    { 4, { 4 }, "CMT 04 - Wendel-Tap Status Request" },
    { 1, { 5 }, "CMT 05 - Flash Memory Status Requets" },
    { 1, { 6 }, "flash memory write - not implemented" },
    { 1, { 7 }, "flash memory read - not implemented" },
    { 1, { 8 }, "CMT 08 - Read Control Signal States Request" },
    { 4, { 9 }, "CMT 09 \x96 Set DCE COM Parameters" },
    { 2, { 10 }, "CMT 10 \x96 Communication Parameter Detection Control" },
    { 1, { 11 }, "CMT 11 \x96 Request Detected Communication Parameters" },
} };

// The lengths decide how the received stream is split: one wrong length makes kestroParseMessage
// take payload bytes for ids. Entries must stay in id order, since they are found at index id - 1.
const std::array<KestroMessageTableEntry, kestroMessageCount> kestroMessageTable = { {
    { 3, { 1 }, "RMT 01 - Real-Time Clock Msbs Change" },
    { 4, { 2 }, "RMT 02 - DCE Data Received" },
    { 4, { 3 }, "RMT 03 - DCE Status Change" },
    { 4, { 4 }, "RMT 04 - DTE Data Received" },
    { 4, { 5 }, "RMT 05 - DTE Status Change" },
    { 1, { 6 }, "flash memory status response - not implemented" },
    { 1, { 7 }, "flash memory read response - not implemented" },
    { 6, { 8 }, "RMT 08 - Wendel-Tap Status Response" },
    { 3, { 9 }, "RMT 09 - Basic ACK" },
    { 3, { 10 }, "RMT 10 - Read Control Signal States Response" },
    { 2, { 11 }, "RMT 11 - Wendel-Tap Error Message" },
    { 7, { 12 }, "dce hdlc frame received - not implemented" },
    { 7, { 13 }, "dte hdlc frame received - not implemented" },
    { 7, { 14 }, "RMT 14 \x96 Detected Communication Parameters Message" },
} };

namespace {

constexpr uint32_t accessoryClockHz = 44000000;

// Rates above 100000 bit/s use the accessory's fine divisor, except near the standard rates,
// which the ordinary divisor by 16 meets better.
bool fineDivisorMode(uint32_t baud)
{
    const auto inside = [baud](uint32_t low, uint32_t high) { return baud > low && baud < high; };
    return baud > 100000 && !inside(115000, 115400) && !inside(230000, 231000) && !inside(460000, 461000)
        && !inside(921000, 922000);
}

} // namespace

bool kestroParseMessage(KestroLink &link, int &id)
{
    if (link.position >= link.size)
        return false;
    // The upper three bits can carry a data message's flags; they are masked off here but stay in
    // the copied frame's first byte.
    id = link.buffer[static_cast<std::size_t>(link.position)] & 0x1F;
    if (id == 0 || id > kestroMessageCount) {
        ++link.position;
        return true;
    }
    KestroMessageTableEntry &entry = link.messages[static_cast<std::size_t>(id - 1)];
    const int32_t remaining = link.size - link.position;
    // With size 10 and position 8, a frame of 6 bytes has only 2 here: they move to the start,
    // carry becomes 2, and the next read must add its bytes behind them. The two areas may
    // overlap, hence memmove.
    if (remaining < entry.length) {
        std::memmove(
            link.buffer.data(), link.buffer.data() + link.position, static_cast<std::size_t>(remaining));
        link.carry = remaining;
        link.position = link.size;
        return false;
    }
    // Overwrites the last message of the same id, so the caller must use that one before parsing
    // on.
    std::memcpy(entry.bytes, link.buffer.data() + link.position, static_cast<std::size_t>(entry.length));
    link.position += entry.length;
    return true;
}

std::array<uint8_t, 3> kestroComParamBytes(const KestroLineParameters &parameters)
{
    const uint64_t baud = parameters.baud;
    const bool fine = fineDivisorMode(parameters.baud);
    // Adding half the denominator rounds to the nearest divisor. For 9600 this is 44076800 /
    // 153600 = 286; less one, 285 goes out as 0x1D, 0x01.
    const uint64_t raw
        = fine ? (baud / 2 + accessoryClockHz) / baud : (8 * baud + accessoryClockHz) / (16 * baud);
    // Signed, so that a quotient of 0 becomes -1 and is raised to 1; very low rates stop at 65535,
    // the most two bytes hold.
    const auto divisor = static_cast<uint32_t>(std::clamp<int64_t>(static_cast<int64_t>(raw) - 1, 1, 65535));

    const int32_t stopCode = parameters.stopBits == 1 || parameters.stopBits == 2 ? parameters.stopBits : 0;
    int32_t parityCode = parameters.parity >= 1 && parameters.parity <= 4 ? parameters.parity : 0;
    // An errorChar of 0 turns any positive parity into code 5, even one above 4, which would
    // otherwise be sent as none.
    if (parameters.parity > 0 && parameters.errorChar == 0)
        parityCode = 5;
    const auto format = static_cast<uint8_t>(
        ((parameters.dataBits - 5) & 3) | (stopCode << 2) | (parityCode << 4) | (fine ? 0x80 : 0));
    return { format, static_cast<uint8_t>(divisor & 0xFF), static_cast<uint8_t>(divisor >> 8) };
}

void kestroEncodeComParams(KestroLink &link, int commandId, const KestroLineParameters &parameters)
{
    const std::array<uint8_t, 3> bytes = kestroComParamBytes(parameters);
    std::copy(bytes.begin(), bytes.end(), link.command(commandId).bytes + 1);
}

KestroDetection kestroDecodeDetectedParams(const uint8_t *bytes3, KestroLineParameters &parameters)
{
    KestroDetection detection;
    // These 18 bits divide the clock directly, with no factor 16 and no offset of one: bytes 0xE7,
    // 0x11 and low bits 0 give 4583, about 9601 bit/s, which rounds to 9600 as a multiple of 300.
    const uint32_t divisor = bytes3[0] + 256u * bytes3[1] + 65536u * (bytes3[2] & 3u);
    detection.dataBits = ((bytes3[2] & 0x0C) >> 2) + 5;
    detection.parity = (bytes3[2] & 0x30) == 0 ? 0 : (bytes3[2] & 0x30) == 0x10 ? 1 : 2;
    // An undetected rate may come as divisor 0, and a huge divisor rounds to rate 0; neither is a
    // rate the accessory could be set to.
    if (divisor != 0)
        detection.baud
            = static_cast<uint32_t>(std::floor(double(accessoryClockHz) / divisor / 300.0 + 0.5)) * 300;
    detection.baudDetected = (bytes3[2] & 0x40) != 0 && detection.baud != 0;
    detection.formatDetected = (bytes3[2] & 0x80) != 0;

    // errorChar is the one field this function leaves as the caller had it.
    parameters.baud = 9600;
    parameters.dataBits = 8;
    // The scan result names one stop bit (code 0; code 1 would be one and a half).
    parameters.stopBits = 0;
    parameters.parity = 0;
    if (detection.baudDetected) {
        detection.baud = static_cast<uint32_t>(alignToStdBitrate(static_cast<int32_t>(detection.baud)));
        parameters.baud = detection.baud;
    }
    if (detection.formatDetected) {
        parameters.dataBits = detection.dataBits;
        parameters.parity = detection.parity;
    }
    return detection;
}

std::string kestroScanResultText(bool isDce, uint32_t baud, int32_t dataBits, int32_t parity)
{
    // Gives for example "KESTROSCAN results: DCE 9600,N,8,1"; the stop bit is fixed text.
    const char parityLetter = parity == 2 ? 'E' : parity == 1 ? 'O' : 'N';
    return std::string("KESTROSCAN results: D") + (isDce ? 'C' : 'T') + "E " + std::to_string(baud) + ','
        + parityLetter + ',' + std::to_string(dataBits) + ",1";
}

std::string kestroVersionText(int version)
{
    return "KESTROVERSION: " + std::to_string(version);
}

} // namespace corvalib
