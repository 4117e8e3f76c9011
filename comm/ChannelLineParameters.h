#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The line parameters of a COM, TAP or WTP settings string, read field by field as they are
// applied when the port opens. Which fields count (a COM port keeps its framing when fewer than
// four are given; taps ignore flow control) is the opening code's business.
struct ChannelLineParameters
{
    // Comma-separated fields; "NONE" alone counts as "0" and four empty fields.
    qsizetype fieldCount = 0;
    int32_t baudRate = 0; // field 1; 0 for "NONE" and any other text that is no number
    int32_t parity = 0; // field 2: 0 none, 1 odd, 2 even, 3 mark, 4 space
    int32_t dataBits = 8; // field 3: "4" and "5" give 5, "6", "7"; anything else 8
    int32_t stopBits = 0; // field 4: 0 one, 1 one and a half ("1.5"), 2 two ("2")
    int32_t flowControl = 0; // field 5: 0 none, 1 RTS/CTS, 2 XON/XOFF, 3 RTS toggle
    // Fields 6 (parity-error replacement) and 7 (signal level) as written: empty when the field
    // is missing or no decimal number, unchecked against their ranges otherwise.
    std::optional<int64_t> replacementCharacter;
    std::optional<int64_t> signalLevel;
};

namespace ChannelSettingsString {

// Reads the line parameters text of a device port; fields are trimmed and compared without
// regard to case, unknown words give the defaults above.
ChannelLineParameters readLineParameters(const QString &params);

} // namespace ChannelSettingsString
