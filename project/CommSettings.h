#pragma once

// The project's communication settings record (ProgramSettings::commSettings) in section
// "Communication" of the settings store, and the check every path that sets the record runs
// before it is used; the text forms it shares with the project file are in
// CommSettingsTextForms.h. GUI thread only.
namespace ProgramSettings {

// Fills commSettings from the store (legacy "CommPortA"/"CommPortB" numbers where the channel
// texts are missing), then validates it.
void loadCommSettings();
// Writes every key of the record; a baud rate of 0 with a tap accessory port is stored as "1".
void saveCommSettings();
// Corrects commSettings in place (signal level, aliases, flow control, data bits, channel texts
// longer than any legal one cut to the still illegal length kept, channels that are no
// COM/TAP/WTP port, the accessory's baud marker, and every index held in its range) and hands
// the channel settings texts to both channel objects.
void validateCommSettings();

} // namespace ProgramSettings
