#pragma once

// The tap accessory's byte protocol: command frames the library writes, message frames the
// accessory sends, splitting the received byte stream into messages, and the encoding of line
// parameters to and from the accessory's 44 MHz bit timing. No device access here.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace corvalib {

// One entry of the command or the message table.
struct KestroMessageTableEntry
{
    int16_t length; // bytes of the frame, the id byte included
    uint8_t bytes[8]; // the frame: id, then the payload
    char text[80]; // description (Windows-1252), informative only
};

inline constexpr int kestroCommandCount = 11;
inline constexpr int kestroMessageCount = 14;
inline constexpr std::size_t kestroRxBufferSize = 32000;

namespace KestroCommand {
inline constexpr int acquisitionControl = 1;
inline constexpr int setComParameter = 2;
inline constexpr int statusRequest = 4;
inline constexpr int readControlSignals = 8;
inline constexpr int setDceComParameters = 9;
inline constexpr int detectionControl = 10;
inline constexpr int requestDetected = 11;
} // namespace KestroCommand

namespace KestroMessage {
inline constexpr int clockMsbs = 1;
inline constexpr int dceData = 2;
inline constexpr int dceStatus = 3;
inline constexpr int dteData = 4;
inline constexpr int dteStatus = 5;
inline constexpr int statusResponse = 8;
inline constexpr int acknowledgement = 9;
inline constexpr int controlSignals = 10;
inline constexpr int error = 11;
inline constexpr int detectedParameters = 14;
// Flags in bits 5-7 of a data message's id byte.
inline constexpr uint8_t flagBreak = 0x20;
inline constexpr uint8_t flagParity = 0x40;
inline constexpr uint8_t flagFraming = 0x80;
} // namespace KestroMessage

// The tables as the library starts them: entry n-1 holds id n, payload bytes 0.
extern const std::array<KestroMessageTableEntry, kestroCommandCount> kestroCommandTable;
extern const std::array<KestroMessageTableEntry, kestroMessageCount> kestroMessageTable;

// One accessory's side of the protocol: its command frames, the last message received of each id,
// and its read buffer. Each accessory has its own, so two accessories never share a buffer.
struct KestroLink
{
    std::array<KestroMessageTableEntry, kestroCommandCount> commands = kestroCommandTable;
    std::array<KestroMessageTableEntry, kestroMessageCount> messages = kestroMessageTable;
    std::array<uint8_t, kestroRxBufferSize> buffer {};
    int32_t size = 0; // valid bytes
    int32_t position = 0; // next byte to parse
    int32_t carry = 0; // bytes of an incomplete message kept at the start for the next read

    KestroMessageTableEntry &command(int id) { return commands[static_cast<std::size_t>(id - 1)]; }
    const KestroMessageTableEntry &message(int id) const
    {
        return messages[static_cast<std::size_t>(id - 1)];
    }
    void clear() { size = position = carry = 0; }
};

// Takes one byte or one whole message from the buffer. True with the message's id when a message
// was copied into its table entry, or with an id outside 1 to 14 when one stray byte was skipped.
// False when the buffer is used up; an incomplete message is then moved to the carry area.
bool kestroParseMessage(KestroLink &link, int &id);

// The line parameters of one side as the accessory is told them.
struct KestroLineParameters
{
    uint32_t baud = 9600;
    int32_t parity = 0; // 0 none, 1 odd, 2 even, 3 mark, 4 space
    int32_t stopBits = 0; // 0 one, 1 one and a half, 2 two
    int32_t dataBits = 8;
    uint8_t errorChar = 0;
};

// Format byte, divisor low byte, divisor high byte of command 2 or 9. baud must not be 0.
std::array<uint8_t, 3> kestroComParamBytes(const KestroLineParameters &parameters);
// Fills bytes 1 to 3 of command 2 or 9.
void kestroEncodeComParams(KestroLink &link, int commandId, const KestroLineParameters &parameters);

struct KestroDetection
{
    uint32_t baud = 0;
    int32_t dataBits = 8;
    int32_t parity = 0; // 0 none, 1 odd, 2 even
    bool baudDetected = false;
    bool formatDetected = false;
};

// Decodes one side's three bytes of the detected-parameters message and stores the result in
// parameters: 9600 8N1 first, then the aligned rate when it was detected and the format when it
// was detected. A divisor that yields no rate counts as not detected.
KestroDetection kestroDecodeDetectedParams(const uint8_t *bytes3, KestroLineParameters &parameters);

// Texts of the notes that report the scan and the firmware version.
inline constexpr const char *kestroScanRunningText = "KESTROSCAN running";
std::string kestroScanResultText(bool isDce, uint32_t baud, int32_t dataBits, int32_t parity);
std::string kestroVersionText(int version);

} // namespace corvalib
