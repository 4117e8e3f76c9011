#pragma once

#include <QString>
#include <cstdint>

// The text forms of communication settings that the settings store and the project file share.
namespace ProgramSettings {

// The stored form of a flow-control mode: "0", "1", "2", "3", "4", "+2" (RTS/CTS single byte),
// "+0" (RTS high while sending); "0" for a value outside 1 to 6.
QString flowControlToCode(int32_t mode);

// The mode of a stored code, blanks around it ignored: "4" reads as 3 and "+2" as 2, so the
// record never holds 4 or 5; any unknown text reads as 0 (off).
int32_t flowControlFromCode(const QString &code);

// The COM number of a channel text, for files that store channels as numbers: for a text
// beginning with "COM" the number after it (before any ":"), held in 1 to 256; 1 for anything
// else and for a number that does not read.
int16_t comPortNumber(const QString &channel);

// "COM" followed by the decimal number.
QString comPortName(int32_t number);

// The baud rate of a text: its leading decimal number rounded to a whole number (0 when there is
// none), 9600 when that does not fit 32 bits, then held in 0 to 99999999.
int32_t parseBaudRate(const QString &text);

} // namespace ProgramSettings
