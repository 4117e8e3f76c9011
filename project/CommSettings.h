#pragma once

#include <QString>
#include <cstdint>

// The project's communication settings record (ProgramSettings::commSettings) in section
// "Communication" of the settings store, its text forms, and the check every path that sets
// the record runs before it is used. GUI thread only.
namespace ProgramSettings {

// Fills commSettings from the store (legacy "CommPortA"/"CommPortB" numbers where the channel
// texts are missing), then validates it.
void loadCommSettings();
// Writes every key of the record; a baud rate of 0 with a tap accessory port is stored as "1".
void saveCommSettings();
// Corrects commSettings in place (signal level, aliases, flow control, data bits, channels that
// are no COM/TAP/WTP port, the accessory's baud marker, and every index held in its range)
// and hands the channel settings texts to both channel objects.
void validateCommSettings();

// "0" .. "4", "+2" for 5 and "+0" for 6; "0" for any other mode.
QString flowControlToCode(int32_t mode);
// The mode of a stored code (blanks around it ignored): "4" reads as 3 and "+2" as 2, so the
// record never holds 4 or 5; any unknown text reads as 0.
int32_t flowControlFromCode(const QString &code);
// 1 to 256: the number after "COM" (before any ":"), held in range; 1 for any other text.
int32_t comPortNumber(const QString &channel);
// "COM" and the number.
QString comPortName(int32_t number);

} // namespace ProgramSettings
