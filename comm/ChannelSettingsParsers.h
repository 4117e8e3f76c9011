#pragma once

#include "comm/ChannelType.h"

#include <QString>
#include <cstdint>
#include <optional>

// What the parsers of channel settings strings read from a text. Each parser takes a settings
// text and returns its values, or nothing when the text is no legal setting of its kind; a
// parser never changes anything else, so a refused text cannot disturb the settings in use.

// A COM port, FTDI monitoring tap or accessory port.
struct DevicePortSettings
{
    ChannelType kind = ChannelType::Com; // Com, Tap or Wtp
    int16_t portNumber = 0; // COM 1..256, TAP 0..255, WTP 0..31
    QString params; // upper-cased line parameters; "9600,NONE,8,1" when none were given
};

struct ServerSettings
{
    bool proxy = false;
    int32_t port = 10001;
};

struct TcpClientSettings
{
    QString host; // upper-cased; "LOCALIP" reads as "LOCALHOST"
    int32_t port = 10001;
};

// remoteHost is empty for a peer that only listens on localPort.
struct UdpSettings
{
    QString remoteHost;
    int32_t remotePort = 0;
    int32_t localPort = 0;
};

struct PipeSettings
{
    QString name; // as typed
    int16_t mode = 0; // 0 read and write, 1 read only, 2 write only
};

// A HID device by vendor and product identifier, or by its device path.
struct HidSettings
{
    int16_t vendorId = 0; // 16-bit: FFFF is -1
    int16_t productId = 0;
    QString devicePath; // as typed
    bool pFlag = false;
    bool iFlag = false; // the report identifier comes from the data
    int16_t reportId = 0; // 0..255; -1 with the "I" flag
    int16_t reportSize = 0; // 0..255
};

namespace ChannelSettingsString {

inline constexpr int32_t defaultNetworkPort = 10001;

// The longest channel settings text, as assigned and as stored. The longest texts with a meaning
// are a UDP peer named by the longest host name (253 characters) with both ports (269
// characters) and a HID device path with its options; anything longer is refused unread, so that
// a crafted megabyte of text is never trimmed, upper-cased or split.
inline constexpr qsizetype maximumLength = 300;

// "9600,NONE,8,1": the line parameters of a device port that names none.
QString defaultLineParameters();

// "COMn", "TAPn" or "WTPn", optionally ":" and the line parameters: empty, a text beginning
// with "NONE", or at least four comma-separated fields whose first is a baud rate above 0.
std::optional<DevicePortSettings> checkCOMSettings(const QString &text);

// The line parameters a device port takes from its (upper-cased, trimmed) second field: the
// default ones for an empty field, the field itself when it is legal as checkCOMSettings says;
// nothing when it is not.
std::optional<QString> checkLineParameters(const QString &field);

// A first field beginning with "SERVER" or "PROXY", optionally ":" and a port 1..65535.
std::optional<ServerSettings> checkServerSettings(const QString &text);

// "UDP:" and a local port, or "UDP:" host [":" remote port [":" local port]].
std::optional<UdpSettings> checkUDPSettings(const QString &text);

// host [":" port]: "LOCALHOST", "LOCALIP", four decimal parts 0..255, or a host name.
std::optional<TcpClientSettings> checkTCPClientSettings(const QString &text);

// "PIPE:", "PIPEREAD:" or "PIPEWRITE:" (any case) and a name that stays inside the pipe
// folder: no "/", "\", ".." or NUL.
std::optional<PipeSettings> checkPipeSettings(const QString &text);

// "USBHID:" vendor ":" product [":" options], both identifiers hexadecimal and not 0, or
// "USBHID:" device path [":" options]; options are flags ("P", "I") [, report id [, size]].
std::optional<HidSettings> checkHidSettings(const QString &text);

} // namespace ChannelSettingsString
