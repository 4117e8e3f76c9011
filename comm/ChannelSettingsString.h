#pragma once

#include "comm/ChannelSettingsParsers.h"
#include "comm/ChannelType.h"

#include <QString>
#include <optional>
#include <variant>

using ChannelSettingsValues = std::variant<DevicePortSettings, TcpClientSettings, ServerSettings, UdpSettings,
    PipeSettings, HidSettings>;

// The outcome of reading one assigned settings string. It is a value the caller applies as a
// whole: a channel takes the kind, the normalised text and the values only when the text is
// legal, so a refused text leaves everything the channel holds as it was.
struct ChannelSettingsParse
{
    // The assigned text after trimming, letter case, and the shorthand forms (empty text,
    // digits only, "UDP:SERVER:"); a channel that already holds exactly this text keeps it.
    QString preparedText;
    ChannelType kind = ChannelType::Com;
    // The values read, by kind; empty when the text is illegal.
    std::optional<ChannelSettingsValues> values;
    // The text the channel stores; empty when the text is illegal.
    QString normalisedText;

    bool isLegal() const { return values.has_value(); }
};

// The grammar of the one line of text that selects and configures a channel. Pure functions
// of their arguments; callable from any thread.
namespace ChannelSettingsString {

// Reads an assigned settings string: prepares it, chooses the kind by its prefix, parses it
// with that kind's parser and builds the normalised text. A text longer than maximumLength, or
// whose normalised text would be, is illegal; one that is longer itself is refused before it is
// prepared, and its preparedText is its first maximumLength + 1 characters as assigned.
ChannelSettingsParse parse(const QString &assignedText);

// What a settings record keeps of a channel text: the text itself up to maximumLength
// characters; of a longer one its first maximumLength + 1 characters, which are still refused as
// too long and hold the beginning that the messages quote.
QString keptText(const QString &channelText);

// Trims the text and upper-cases it unless it begins, in any case, with "PIPE", "USBHID" or
// "HID" (pipe names and device paths keep their case); "UDP:SERVER:x" becomes "UDP:x", an
// empty text "COM1", a text of digits d only "COMd".
QString prepare(const QString &assignedText);

// The kind by the first prefix that matches, in this order: COM, TAP, WTP, SERVER or PROXY,
// UDP, PIPE, USBHID or HID; any other text is a TCP client's host.
ChannelType kindOf(const QString &preparedText);

// The normalised text of parsed values ("COM2:19200,EVEN,7,1", "USBHID:4D8:3F:P").
QString normalisedText(const ChannelSettingsValues &values);

// The message for a text of that kind that does not parse.
QString illegalSettingsMessage(ChannelType kind);
// The message for a prepared text that does not parse, naming what is wrong with it: its length
// when it is too long; for a device port whose port is fine, its line parameters; otherwise the
// kind's message. The text is quoted by a bounded excerpt.
QString illegalSettingsMessage(ChannelType kind, const QString &preparedText);

// COM, TAP and WTP.
bool isDevicePort(ChannelType kind);

// For device ports the port name ("COM3"), for every other kind the whole stored text.
QString channelName(const QString &storedText, ChannelType kind);

// The first field of channelName, cut to its first 18 characters and ".." beyond 20.
QString channelNameShort(const QString &storedText, ChannelType kind);

// For device ports the line parameters of the stored text ("9600,NONE,8,1" when it has none);
// empty for every other kind.
QString rs232Settings(const QString &storedText, ChannelType kind);

} // namespace ChannelSettingsString
