/*
 * Reads an assigned settings text into a kind, its values and one normal form, and builds the
 * names and messages that describe a channel. In parse the text passes through prepare, kindOf and
 * parseAs, and normalisedText then writes the values back as text. That normal form is what a
 * channel stores and what the name and line parameter functions later cut up again, so it has to
 * read back as the same values. Any change to a parser's grammar therefore needs a matching change
 * in the normalised overload for its type. The functions keep no state between calls.
 */
#include "comm/ChannelSettingsString.h"

#include "comm/SettingsStringNumbers.h"
#include "platform/QuotedExcerpt.h"
#include "sequence/Common_Function.h"

using Common_Function::getColonField;

namespace ChannelSettingsString {
namespace {

bool beginsWith(const QString &text, const char *prefix)
{
    return text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

// The unsigned cast makes -1 come out as "FFFF" instead of a negative number. Leading zeros are
// lost, so "003F" is written "3F".
QString hexIdentifier(int16_t identifier)
{
    return QString::number(uint16_t(identifier), 16).toUpper();
}

// The line parameters are written out even when the user gave none: "com2" becomes
// "COM2:9600,NONE,8,1".
QString normalised(const DevicePortSettings &port)
{
    const QString prefix = port.kind == ChannelType::Tap ? QStringLiteral("TAP")
        : port.kind == ChannelType::Wtp                  ? QStringLiteral("WTP")
                                                         : QStringLiteral("COM");
    return prefix + QString::number(port.portNumber) + QLatin1Char(':') + port.params;
}

QString normalised(const ServerSettings &server)
{
    return (server.proxy ? QStringLiteral("PROXY:") : QStringLiteral("SERVER:"))
        + QString::number(server.port);
}

QString normalised(const TcpClientSettings &client)
{
    return client.host + QLatin1Char(':') + QString::number(client.port);
}

QString normalised(const UdpSettings &udp)
{
    if (udp.remoteHost.isEmpty())
        return QStringLiteral("UDP:") + QString::number(udp.localPort);
    QString text
        = QStringLiteral("UDP:") + udp.remoteHost + QLatin1Char(':') + QString::number(udp.remotePort);
    if (udp.localPort != udp.remotePort)
        text += QLatin1Char(':') + QString::number(udp.localPort);
    return text;
}

QString normalised(const PipeSettings &pipe)
{
    // Indexed by mode, which must be 0 to 2 as checkPipeSettings delivers it; the order must match
    // the keywords there.
    static const char *const keywords[] = { "PIPE", "PIPEREAD", "PIPEWRITE" };
    return QLatin1String(keywords[pipe.mode]) + QLatin1Char(':') + pipe.name;
}

QString normalised(const HidSettings &hid)
{
    QString text = QStringLiteral("USBHID:");
    text += hid.devicePath.isEmpty()
        ? hexIdentifier(hid.vendorId) + QLatin1Char(':') + hexIdentifier(hid.productId)
        : hid.devicePath;
    // The options field is left out when it would say nothing. A report id of -1 is not written as
    // a number, since the "I" flag brings it back on reading.
    if (hid.pFlag || hid.iFlag || hid.reportId > 0 || hid.reportSize > 0) {
        text += QLatin1Char(':');
        if (hid.pFlag)
            text += QLatin1Char('P');
        if (hid.iFlag)
            text += QLatin1Char('I');
    }
    // The comma for the id is written even when only a size follows, so that the size stays the
    // third option. Size 64 without flags or id gives "USBHID:4D8:3F:,,64", and the empty id reads
    // back as 0.
    if (hid.reportId >= 1 || hid.reportSize >= 1) {
        text += QLatin1Char(',');
        if (hid.reportId > 0)
            text += QString::number(hid.reportId);
        if (hid.reportSize > 0)
            text += QLatin1Char(',') + QString::number(hid.reportSize);
    }
    return text;
}

std::optional<ChannelSettingsValues> parseAs(ChannelType kind, const QString &text)
{
    // The parsers return optionals of different types; this turns each into an optional of the
    // common variant and passes a refusal on as empty.
    const auto widen = [](auto parsed) -> std::optional<ChannelSettingsValues> {
        if (!parsed)
            return std::nullopt;
        return ChannelSettingsValues(*parsed);
    };
    switch (kind) {
    case ChannelType::Com:
    case ChannelType::Tap:
    case ChannelType::Wtp:
        return widen(checkCOMSettings(text));
    case ChannelType::TcpServer:
        return widen(checkServerSettings(text));
    case ChannelType::Udp:
        return widen(checkUDPSettings(text));
    case ChannelType::NamedPipe:
        return widen(checkPipeSettings(text));
    case ChannelType::UsbHid:
        return widen(checkHidSettings(text));
    case ChannelType::TcpClient:
        break;
    }
    return widen(checkTCPClientSettings(text));
}

} // namespace

ChannelSettingsParse parse(const QString &assignedText)
{
    ChannelSettingsParse result;
    if (assignedText.size() > maximumLength) {
        // Only the shortened text is prepared, which is enough to find the kind for the message.
        // The values stay empty, and that makes the result illegal.
        result.preparedText = keptText(assignedText);
        result.kind = kindOf(prepare(result.preparedText));
        return result;
    }
    result.preparedText = prepare(assignedText);
    result.kind = kindOf(result.preparedText);
    result.values = parseAs(result.kind, result.preparedText);
    if (result.values)
        result.normalisedText = normalisedText(*result.values);
    // The normalised text is assigned again as it is stored: it must pass the same bound.
    if (result.normalisedText.size() > maximumLength) {
        // Normalising can lengthen a text because it writes out defaults: "UDP:" and a host of 292
        // characters make 296, and the added ":10001" brings them to 302. Both members are emptied
        // together, since isLegal looks at the values alone.
        result.values.reset();
        result.normalisedText.clear();
    }
    return result;
}

QString keptText(const QString &channelText)
{
    return channelText.size() > maximumLength ? channelText.left(maximumLength + 1) : channelText;
}

QString prepare(const QString &assignedText)
{
    const QString trimmed = Common_Function::trimBlanks(assignedText);
    const bool keepCase
        = beginsWith(trimmed, "PIPE") || beginsWith(trimmed, "USBHID") || beginsWith(trimmed, "HID");
    QString text = keepCase ? trimmed : trimmed.toUpper();
    // "UDP:SERVER:rest" listens as "UDP:rest", and "UDP:SERVER" alone on the default port, as
    // "SERVER" alone serves on it. Blanks around SERVER change neither: read as a peer of a host
    // named SERVER, the normal form "UDP:SERVER:10001" would come back as a listening peer.
    if (text.startsWith(QLatin1String("UDP:")) && getColonField(text, 1, false) == QLatin1String("SERVER")) {
        // The search starts behind the colon of "UDP:", so it finds the one after SERVER.
        // "UDP:SERVER:3001" becomes "UDP:3001"; without a second colon the result is "UDP:10001".
        const qsizetype rest = text.indexOf(QLatin1Char(':'), 4);
        text = QStringLiteral("UDP:") + (rest < 0 ? QString::number(defaultNetworkPort) : text.mid(rest + 1));
    }
    if (text.isEmpty())
        return QStringLiteral("COM1");
    if (isAllDigits(text))
        return QStringLiteral("COM") + text;
    return text;
}

ChannelType kindOf(const QString &preparedText)
{
    const struct
    {
        const char *prefix;
        ChannelType kind;
    } prefixes[] = {
        { "COM", ChannelType::Com },
        { "TAP", ChannelType::Tap },
        { "WTP", ChannelType::Wtp },
        { "SERVER", ChannelType::TcpServer },
        { "PROXY", ChannelType::TcpServer },
        { "UDP", ChannelType::Udp },
        { "PIPE", ChannelType::NamedPipe },
        { "USBHID", ChannelType::UsbHid },
        { "HID", ChannelType::UsbHid },
    };
    // Only the beginning of the text counts, so "COMPUTER:502" is taken for a COM text and not for
    // a host. Letter case is ignored because prepare leaves pipe and HID texts as typed.
    for (const auto &entry : prefixes) {
        if (beginsWith(preparedText, entry.prefix))
            return entry.kind;
    }
    return ChannelType::TcpClient;
}

QString normalisedText(const ChannelSettingsValues &values)
{
    // The type held by the variant selects the normalised overload; a new alternative does not
    // compile until it has one.
    return std::visit([](const auto &parsed) { return normalised(parsed); }, values);
}

QString illegalSettingsMessage(ChannelType kind)
{
    switch (kind) {
    case ChannelType::Com:
        return QStringLiteral(
            "Illegal settings for a local serial port (COM). Valid ports are COM1 to COM256.");
    case ChannelType::Tap:
        return QStringLiteral(
            "Illegal settings for USB Monitoring Tap. Specify a valid USB TAP port, e.g. TAP0 or TAP1");
    case ChannelType::Wtp:
        return QStringLiteral(
            "Illegal settings for Tap Kestro / Wendel Tap. Specify a valid port, e.g. WTP0 or WTP1");
    case ChannelType::TcpServer:
        return QStringLiteral(
            "Illegal settings for a TCP server. Specify a valid port number, e.g. SERVER:3001");
    case ChannelType::Udp:
        return QStringLiteral(
            "Illegal settings for an UDP peer. Specify remote IP address and UDP port (e.g. "
            "UDP:10.0.0.1:3001). "
            "Add a local port to listen to, if required (e.g. UDP:10.0.0.1:3001:3002 - send to port 3001, "
            "receive on port 3002).");
    case ChannelType::NamedPipe:
        return QStringLiteral("Illegal settings for a Named Pipe client. Use syntax like PIPE:MyPipeName or "
                              "PIPEREAD:ReadOnlyPipe");
    case ChannelType::UsbHid:
        return QStringLiteral(
            "Illegal settings fo a USB HID channel. Use USBHID:<vid>:<pid> (e.g. USBHID:4D8:3F), "
            "or extended syntax (see manual.)");
    case ChannelType::TcpClient:
        break;
    }
    return QStringLiteral(
        "Illegal settings for a TCP client. Use IP address and port number of the client device (e.g. "
        "10.0.0.1:3001), or connect to a server on the same PC (e.g. LOCALHOST:502)");
}

QString illegalSettingsMessage(ChannelType kind, const QString &preparedText)
{
    // The length comes first, because parse then hands over only the beginning of the assigned
    // text, from which no other fault can be told.
    if (preparedText.size() > maximumLength) {
        return QStringLiteral("Illegal channel settings \"%1\": a channel settings text has at most %2 "
                              "characters.")
            .arg(QuotedExcerpt::of(preparedText))
            .arg(maximumLength);
    }
    // Only the port field is passed on, so the default line parameters apply and success means
    // that the port is right. "COM2:FAST,NONE,8,1" goes on to blame the baud rate, while "COM999"
    // gets the general message.
    if (!isDevicePort(kind) || !checkCOMSettings(getColonField(preparedText, 0, false)))
        return illegalSettingsMessage(kind);
    // The port is one of the valid ones: the fault lies in the line parameters.
    const QString device = kind == ChannelType::Com ? QStringLiteral("a local serial port (COM)")
        : kind == ChannelType::Tap                  ? QStringLiteral("USB Monitoring Tap")
                                                    : QStringLiteral("Tap Kestro / Wendel Tap");
    const QString parameters = getColonField(preparedText, 1, false);
    const QStringList fields = parameters.split(QLatin1Char(','));
    // Mirrors the two reasons checkLineParameters has for refusing: too few fields, or a bad baud
    // rate when there are enough. A further rule there needs its own branch here, or the baud rate
    // is blamed for it.
    const QString fault = fields.size() < 4
        ? QStringLiteral("the line parameters \"%1\" need a baud rate, parity, data bits and stop bits, "
                         "e.g. %2.")
              .arg(QuotedExcerpt::of(parameters), defaultLineParameters())
        : QStringLiteral("the baud rate \"%1\" is not a whole number above 0.")
              .arg(QuotedExcerpt::of(Common_Function::trimBlanks(fields[0])));
    // Joined with + and not through arg, so that a "%1" in the quoted settings is not taken for a
    // placeholder.
    return QStringLiteral("Illegal settings for ") + device + QStringLiteral(" \"")
        + QuotedExcerpt::of(getColonField(preparedText, 0, false) + QLatin1Char(':') + parameters)
        + QStringLiteral("\": ") + fault;
}

bool isDevicePort(ChannelType kind)
{
    return kind == ChannelType::Com || kind == ChannelType::Tap || kind == ChannelType::Wtp;
}

QString channelName(const QString &storedText, ChannelType kind)
{
    return isDevicePort(kind) ? getColonField(storedText, 0, false) : storedText;
}

QString channelNameShort(const QString &storedText, ChannelType kind)
{
    const QString name = getColonField(channelName(storedText, kind), 0, false);
    // Eighteen characters and two dots keep the result within 20.
    return name.size() > 20 ? name.left(18) + QLatin1String("..") : name;
}

QString rs232Settings(const QString &storedText, ChannelType kind)
{
    if (!isDevicePort(kind))
        return QString();
    const QString params = getColonField(storedText, 1, false);
    return params.isEmpty() ? defaultLineParameters() : params;
}

} // namespace ChannelSettingsString
