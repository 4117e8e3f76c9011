/*
 * Turns the text that selects a channel into typed values, with one parser for each family of
 * channel kinds. Each parser cuts the text at its colons with getColonField, checks the fields
 * with the small helpers at the top, and returns either a complete value or nothing. Fields are
 * read upper-cased except where the last argument is true, which pipe names and device paths need.
 * The UDP parser hands its remote part to the TCP client parser, so both follow the same rules for
 * hosts and ports. Nothing but constants is shared, so the parsers can be called in any order.
 */
#include "comm/ChannelSettingsParsers.h"

#include "comm/SettingsStringNumbers.h"
#include "platform/AnsiCodePage.h"
#include "platform/posix/HidrawPath.h"
#include "platform/posix/PipeFolder.h"
#include "platform/posix/PortMap.h"
#include "sequence/Common_Function.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

using Common_Function::getColonField;

namespace ChannelSettingsString {
namespace {

// One row of the table that checkCOMSettings searches; both bounds are themselves legal port
// numbers.
struct PortPrefix
{
    const char *prefix;
    ChannelType kind;
    int lowest;
    int highest;
};

// WTPn is side n mod 2 of accessory n div 2, and the library serves accessories 0 to 15.
constexpr PortPrefix devicePorts[] = {
    { "COM", ChannelType::Com, 1, PortMap::highestComNumber },
    { "TAP", ChannelType::Tap, 0, 255 },
    { "WTP", ChannelType::Wtp, 0, 31 },
};

// The range is checked on the 64-bit value before it is narrowed, so 4294967297 is refused instead
// of wrapping round to 1. The bounds passed in must themselves fit 32 bits.
std::optional<int32_t> numberIn(const QString &text, int64_t lowest, int64_t highest)
{
    const std::optional<int64_t> value = decimalValue(text);
    if (!value || *value < lowest || *value > highest)
        return std::nullopt;
    return int32_t(*value);
}

// An empty field gives the default port; anything but a decimal 1..65535 is refused.
std::optional<int32_t> networkPort(const QString &field)
{
    if (field.isEmpty())
        return defaultNetworkPort;
    return numberIn(field, 1, 65535);
}

// Looks for forbidden characters only. An empty name passes, because none_of over nothing is true,
// so checkTCPClientSettings tests for an empty host itself.
bool isValidHostName(const QString &host)
{
    static const QString forbidden = QStringLiteral("\"*/<>?\\|");
    return std::none_of(host.cbegin(), host.cend(), [](QChar c) { return forbidden.contains(c); });
}

bool isIpv4Address(const QString &host)
{
    const QStringList parts = host.split(QLatin1Char('.'));
    return parts.size() == 4 && std::all_of(parts.cbegin(), parts.cend(), [](const QString &part) {
        return isAllDigits(part) && numberIn(part, 0, 255);
    });
}

// The name as the library receives it, in the code page, under the library's own rule.
bool isPipeNameInsideFolder(const QString &name)
{
    const QByteArray bytes = AnsiCodePage::encode(name);
    return PipeFolder::isPlainName(std::string_view(bytes.constData(), bytes.size()));
}

// hidapi's device paths here ("/dev/hidraw3"), and those of the Windows HID class that
// projects made elsewhere carry.
bool isHidDevicePath(const QString &field)
{
    // Only the comparison is upper-cased; checkHidSettings stores the path as typed.
    return field.toUpper().startsWith(QLatin1String("\\\\?\\HID#"))
        || HidrawPath::isDevicePath(field.toStdString());
}

// Options "flags[,reportid[,reportsize]]": empty numbers read as 0, numbers outside 0..255
// as 0, anything but decimal digits refuses the whole text.
bool readHidOptions(const QString &options, HidSettings &hid)
{
    // The two added commas make sure that parts 1 and 2 exist: "P" becomes "P,," and splits into
    // three parts. Fields after the third are ignored.
    const QStringList parts = (options + QLatin1String(",,")).split(QLatin1Char(','));
    hid.pFlag = parts[0].contains(QLatin1Char('P'));
    hid.iFlag = parts[0].contains(QLatin1Char('I'));
    int16_t *targets[] = { &hid.reportId, &hid.reportSize };
    for (int i = 0; i < 2; ++i) {
        const QString part = Common_Function::trimBlanks(parts[i + 1]);
        const std::optional<int64_t> value = part.isEmpty() ? 0 : decimalValue(part);
        if (!value)
            return false;
        *targets[i] = *value >= 0 && *value <= 255 ? int16_t(*value) : 0;
    }
    // Must come after the loop, so that the flag wins over a number in the text: "I,5" gives -1,
    // not 5.
    if (hid.iFlag)
        hid.reportId = -1;
    return true;
}

} // namespace

QString defaultLineParameters()
{
    return QStringLiteral("9600,NONE,8,1");
}

std::optional<QString> checkLineParameters(const QString &field)
{
    if (field.isEmpty())
        return defaultLineParameters();
    if (field.startsWith(QLatin1String("NONE")))
        return field;
    const QStringList list = field.split(QLatin1Char(','));
    // Only the number of fields and the baud rate are judged here. "9600,NONE,8" is refused for
    // having three fields, while an unknown parity word passes.
    if (list.size() < 4 || !numberIn(Common_Function::trimBlanks(list[0]), 1, INT32_MAX))
        return std::nullopt;
    return field;
}

std::optional<DevicePortSettings> checkCOMSettings(const QString &text)
{
    const QString name = getColonField(text, 0, false);
    for (const PortPrefix &port : devicePorts) {
        if (!name.startsWith(QLatin1String(port.prefix)))
            continue;
        // The number starts at offset 3 because each prefix in the table has three letters:
        // "COM12" leaves "12". A prefix of another length would need its own offset.
        const std::optional<int32_t> number = numberIn(name.mid(3), port.lowest, port.highest);
        const std::optional<QString> params = checkLineParameters(getColonField(text, 1, false));
        if (!number || !params)
            return std::nullopt;
        return DevicePortSettings { port.kind, int16_t(*number), *params };
    }
    return std::nullopt;
}

std::optional<ServerSettings> checkServerSettings(const QString &text)
{
    const QString first = getColonField(text, 0, false);
    if (!first.startsWith(QLatin1String("SERVER")) && !first.startsWith(QLatin1String("PROXY")))
        return std::nullopt;
    const std::optional<int32_t> port = networkPort(getColonField(text, 1, false));
    if (!port)
        return std::nullopt;
    return ServerSettings { first.startsWith(QLatin1String("PROXY")), *port };
}

std::optional<TcpClientSettings> checkTCPClientSettings(const QString &text)
{
    QString host = getColonField(text, 0, false);
    if (host == QLatin1String("LOCALIP"))
        host = QStringLiteral("LOCALHOST");
    const bool numeric = looksNumeric(QString(host).remove(QLatin1Char('.')));
    const bool hostOk
        = host == QLatin1String("LOCALHOST") || (numeric ? isIpv4Address(host) : isValidHostName(host));
    const std::optional<int32_t> port = networkPort(getColonField(text, 1, false));
    if (host.isEmpty() || !hostOk || !port)
        return std::nullopt;
    return TcpClientSettings { host, *port };
}

std::optional<UdpSettings> checkUDPSettings(const QString &text)
{
    const QString trimmed = Common_Function::trimBlanks(text);
    if (!trimmed.toUpper().startsWith(QLatin1String("UDP:")))
        return std::nullopt;
    const QString second = getColonField(text, 1, false);
    const QString localField = getColonField(text, 3, false);
    // A single numeric field is a local port: "UDP:3001" only listens, with no remote host and
    // remote port 0.
    if (getColonField(text, 2, false).isEmpty() && localField.isEmpty() && looksNumeric(second)) {
        const std::optional<int32_t> localPort = numberIn(second, 1, 65535);
        if (!localPort)
            return std::nullopt;
        return UdpSettings { QString(), 0, *localPort };
    }
    // Skipping the four characters of "UDP:" leaves host and remote port where the TCP client
    // parser expects them. The offset holds only for the trimmed text.
    const std::optional<TcpClientSettings> peer = checkTCPClientSettings(trimmed.mid(4));
    // A peer named SERVER has no text that reads back as itself: "UDP:SERVER:..." listens.
    if (!peer || peer->host == QLatin1String("SERVER"))
        return std::nullopt;
    // Without a local port the peer listens on the port it sends to. "UDP:PLC::3002" sends to the
    // default port 10001 and listens on 3002.
    const std::optional<int32_t> localPort
        = localField.isEmpty() ? peer->port : numberIn(localField, 1, 65535);
    if (!localPort)
        return std::nullopt;
    return UdpSettings { peer->host, peer->port, *localPort };
}

std::optional<PipeSettings> checkPipeSettings(const QString &text)
{
    // The index is the mode, so the order must match the values of PipeSettings::mode and the
    // keyword table that writes the normalised text.
    static const QString keywords[]
        = { QStringLiteral("PIPE"), QStringLiteral("PIPEREAD"), QStringLiteral("PIPEWRITE") };
    const QString keyword = getColonField(text, 0, false);
    const QString name = getColonField(text, 1, true);
    for (int16_t mode = 0; mode < 3; ++mode) {
        // The whole keyword is compared, since "PIPE" is also the beginning of the other two.
        if (keyword == keywords[mode] && isPipeNameInsideFolder(name))
            return PipeSettings { name, mode };
    }
    return std::nullopt;
}

std::optional<HidSettings> checkHidSettings(const QString &text)
{
    if (getColonField(text, 0, false) != QLatin1String("USBHID"))
        return std::nullopt;
    HidSettings hid;
    const QString second = getColonField(text, 1, true);
    QString options;
    if (isHidDevicePath(second)) {
        hid.devicePath = second;
        options = getColonField(text, 2, false);
    } else {
        // Identifiers above 7FFF are negative in 16 bits, so the test below compares with 0
        // instead of asking for a positive number.
        const std::optional<int16_t> vendor = hexWord(second);
        const std::optional<int16_t> product = hexWord(getColonField(text, 2, false));
        // The library opens by identifiers only when both are given.
        if (!vendor || !product || *vendor == 0 || *product == 0)
            return std::nullopt;
        hid.vendorId = *vendor;
        hid.productId = *product;
        options = getColonField(text, 3, false);
    }
    if (!readHidOptions(options, hid))
        return std::nullopt;
    return hid;
}

} // namespace ChannelSettingsString
