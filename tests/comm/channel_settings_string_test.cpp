/*
 * Checks how ChannelSettingsString turns an assigned text into a channel kind, a verdict on its
 * legality and a normalised text. Three tables of cases, one per family of kinds, run through
 * expectParses, which also feeds each normalised text back into the parser. The later tests cover
 * the length limit: texts exactly at it, one character over it, a text that outgrows it when
 * normalised, and one of several million characters. The parser is called statically, so the cases
 * share no state and their order does not matter.
 */
#include "comm/ChannelLineParameters.h"
#include "comm/ChannelSettingsString.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay outside the
// anonymous namespace below. A failed comparison then shows the number of the kind.
void PrintTo(ChannelType kind, std::ostream *out)
{
    *out << "ChannelType(" << int(kind) << ')';
}

namespace {

struct SettingsCase
{
    const char *assigned;
    ChannelType kind;
    const char *normalised; // nullptr: an illegal setting
};

// Runs one table row. The ASSERT inside leaves only this function, so after a failed row the
// caller's loop still goes on to the next one.
void expectParses(const SettingsCase &c)
{
    SCOPED_TRACE(std::string("assigned \"") + c.assigned + '"');
    const ChannelSettingsParse parsed = ChannelSettingsString::parse(QString::fromUtf8(c.assigned));

    // Compared before the legality, because a refused text must name its kind too: the error
    // message is chosen by it.
    EXPECT_EQ(parsed.kind, c.kind);
    if (!c.normalised) {
        EXPECT_FALSE(parsed.isLegal());
        EXPECT_TRUE(parsed.normalisedText.isEmpty());
        return;
    }
    ASSERT_TRUE(parsed.isLegal());
    EXPECT_EQ(parsed.normalisedText.toStdString(), c.normalised);
    // The normalised text is a fixed point: assigning it again reads the same.
    const ChannelSettingsParse again = ChannelSettingsString::parse(parsed.normalisedText);
    // Preparation is checked apart from the rest of the parse: it must not trim, change case or
    // expand anything in a text that is already normal, or stored settings would drift with each
    // assignment.
    EXPECT_EQ(again.preparedText, parsed.normalisedText);
    EXPECT_EQ(again.normalisedText, parsed.normalisedText);
}

constexpr auto Com = ChannelType::Com;
constexpr auto Tap = ChannelType::Tap;
constexpr auto Wtp = ChannelType::Wtp;
constexpr auto Server = ChannelType::TcpServer;
constexpr auto Udp = ChannelType::Udp;
constexpr auto Client = ChannelType::TcpClient;
constexpr auto Pipe = ChannelType::NamedPipe;
constexpr auto Hid = ChannelType::UsbHid;

// Missing line parameters become 9600,NONE,8,1, and COM03 loses its zero. Given parameters are put
// in upper case and trimmed at both ends, but keep their inner blanks. A list that starts with a
// baud rate needs at least four fields, while one that starts with NONE may be shorter. The number
// ranges differ: COM 1 to 256, TAP 0 to 255, WTP 0 to 31. A text that begins with COM, such as
// COMPUTER:80, is refused as a serial port and not tried as a host name.
const SettingsCase devicePortCases[] = {
    { "", Com, "COM1:9600,NONE,8,1" },
    { " 3 ", Com, "COM3:9600,NONE,8,1" },
    { "com2:19200,even,7,1", Com, "COM2:19200,EVEN,7,1" },
    { "COM03: 9600, e ,8,1 ", Com, "COM3:9600, E ,8,1" },
    { "COM2:NONE", Com, "COM2:NONE" },
    { "COM2:none,odd,7,2,xonxoff,0", Com, "COM2:NONE,ODD,7,2,XONXOFF,0" },
    { "COM256:115200,N,8,1,RTSCTS", Com, "COM256:115200,N,8,1,RTSCTS" },
    { "COM1:9600,N,8,1:ignored", Com, "COM1:9600,N,8,1" },
    { "COM0", Com, nullptr },
    { "COM257", Com, nullptr },
    { "COMX", Com, nullptr },
    { "COMPUTER:80", Com, nullptr },
    { "COM2:19200", Com, nullptr },
    { "COM2:19200,N,8", Com, nullptr },
    { "COM2:0,N,8,1", Com, nullptr },
    { "COM2:FAST,N,8,1", Com, nullptr },
    { "COM2:3000000000,N,8,1", Com, nullptr },
    // Numbers are decimal digits only: other notations are refused, not converted.
    { "COM1.5", Com, nullptr },
    { "COM&H10", Com, nullptr },
    { "COM1:9600.0,N,8,1", Com, nullptr },
    { "COM1:1e4,N,8,1", Com, nullptr },
    { "COM+1", Com, nullptr },
    { "TAP0", Tap, "TAP0:9600,NONE,8,1" },
    { "tap255:none", Tap, "TAP255:NONE" },
    { "TAP256", Tap, nullptr },
    { "TAP-1", Tap, nullptr },
    { "WTP0", Wtp, "WTP0:9600,NONE,8,1" },
    { "WTP31:NONE,E,7,1,,63,2", Wtp, "WTP31:NONE,E,7,1,,63,2" },
    // The library serves accessories 0 to 15, so WTP32 and above name no device.
    { "WTP32", Wtp, nullptr },
    { "WTP255", Wtp, nullptr },
};

const SettingsCase socketCases[] = {
    { "SERVER", Server, "SERVER:10001" },
    { "proxy:502", Server, "PROXY:502" },
    { "server:65535", Server, "SERVER:65535" },
    { "SERVER:70000", Server, nullptr },
    { "SERVER:0", Server, nullptr },
    { "PROXY:3e3", Server, nullptr },
    { "UDP:SERVER:3001", Udp, "UDP:3001" },
    { "udp:server:3001", Udp, "UDP:3001" },
    { "UDP:SERVER", Udp, "UDP:10001" },
    { " udp:server ", Udp, "UDP:10001" },
    // Blanks around SERVER keep the text a listening peer, also in its normal form.
    { "UDP: SERVER :3001", Udp, "UDP:3001" },
    { "udp:  server", Udp, "UDP:10001" },
    { "UDP: SERVER:", Udp, nullptr },
    { "UDP:SERVER:", Udp, nullptr },
    { "UDP:SERVER:SERVER:3001", Udp, nullptr },
    { "UDP:SERVER:SERVER::::", Udp, nullptr },
    { "UDP:10.0.0.1", Udp, "UDP:10.0.0.1:10001" },
    { "UDP:10.0.0.1:3001:3001", Udp, "UDP:10.0.0.1:3001" },
    { "UDP:10.0.0.1:3001:3002", Udp, "UDP:10.0.0.1:3001:3002" },
    { "udp:peer.lan:7", Udp, "UDP:PEER.LAN:7" },
    { "UDP:10.0.0.1:3001:0", Udp, nullptr },
    { "UDP:10.0.0.1:3001:x", Udp, nullptr },
    { "UDP:3e3", Udp, nullptr },
    { "UDP:1.5", Udp, nullptr },
    { "UDP:0", Udp, nullptr },
    { "UDP:70000", Udp, nullptr },
    { "UDP", Udp, nullptr },
    { "UDP:", Udp, nullptr },
    { "UDP::80", Udp, nullptr },
    { "UDPX:1", Udp, nullptr },
    { "localip:502", Client, "LOCALHOST:502" },
    { "localhost", Client, "LOCALHOST:10001" },
    { "10.0.0.1", Client, "10.0.0.1:10001" },
    { "3com.example:80", Client, "3COM.EXAMPLE:80" },
    { "10.0.0.256:80", Client, nullptr },
    { "10.0.0:80", Client, nullptr },
    { "1e5:80", Client, nullptr },
    { "my?host:80", Client, nullptr },
    { "a/b:80", Client, nullptr },
    { ":80", Client, nullptr },
    { "10.0.0.1:0", Client, nullptr },
    { "10.0.0.1:80.5", Client, nullptr },
};

const SettingsCase pipeAndHidCases[] = {
    { "pipe:MyPipe", Pipe, "PIPE:MyPipe" },
    { "  PipeRead:Log ", Pipe, "PIPEREAD:Log" },
    { "pipewrite:Out:extra", Pipe, "PIPEWRITE:Out" },
    { "PIPES:x", Pipe, nullptr },
    { "PIPE:", Pipe, nullptr },
    { "PIPE:../etc", Pipe, nullptr },
    { "PIPE:a/b", Pipe, nullptr },
    { "PIPE:a\\b", Pipe, nullptr },
    { "usbhid:0x04d8:003Fh:P", Hid, "USBHID:4D8:3F:P" },
    { "USBHID:4D8:3F:PI,5,7", Hid, "USBHID:4D8:3F:PI,,7" },
    { "USBHID:4d8:3f:,5", Hid, "USBHID:4D8:3F:,5" },
    { "USBHID:4D8:3F:,300,64", Hid, "USBHID:4D8:3F:,,64" },
    { "USBHID:4D8:3F:p,0,0", Hid, "USBHID:4D8:3F:P" },
    { "USBHID:FFFF:1", Hid, "USBHID:FFFF:1" },
    { " usbhid:/dev/hidraw3:P,2", Hid, "USBHID:/dev/hidraw3:P,2" },
    SettingsCase {
        "USBHID:\\\\?\\hid#Vid_04d8&Pid_003f#7&1", Hid, "USBHID:\\\\?\\hid#Vid_04d8&Pid_003f#7&1" },
    { "USBHID:0:3F", Hid, nullptr },
    { "HID:4D8:3F", Hid, nullptr },
    { "USBHID:4D8", Hid, nullptr },
    { "USBHID:4D8:0", Hid, nullptr },
    { "USBHID::3F", Hid, nullptr },
    { "USBHID:G1:3F", Hid, nullptr },
    { "USBHID:10000:3F", Hid, nullptr },
    { "USBHID:4D8:3F:P,abc", Hid, nullptr },
    { "USBHID:4D8:3F:P,1.5", Hid, nullptr },
    { "USBHID:/dev/sda", Hid, nullptr },
    { "USBHID:/dev/hidraw0/../sda", Hid, nullptr },
};

} // namespace

TEST(ChannelSettingsStrings, devicePortsParseToTheirKindAndNormalisedText)
{
    for (const SettingsCase &c : devicePortCases)
        expectParses(c);
}

TEST(ChannelSettingsStrings, socketsParseToTheirKindAndNormalisedText)
{
    for (const SettingsCase &c : socketCases)
        expectParses(c);
}

TEST(ChannelSettingsStrings, pipesAndHidDevicesParseToTheirKindAndNormalisedText)
{
    for (const SettingsCase &c : pipeAndHidCases)
        expectParses(c);
}

namespace {

// prefix, filler up to length characters, suffix.
QString textOfLength(const char *prefix, const char *suffix, qsizetype length)
{
    const QString head = QString::fromUtf8(prefix);
    const QString tail = QString::fromUtf8(suffix);
    // The length counts the whole text: prefix COM1:NONE has 9 characters, so a length of 300
    // gives 291 fillers. It must not be smaller than prefix and suffix together, or the result
    // comes out longer than asked for.
    return head + QString(length - head.size() - tail.size(), QLatin1Char('a')) + tail;
}

} // namespace

// A text is legal only up to the longest channel text; longer ones are refused whatever they
// hold, also those whose form alone would pass (NONE and what follows, a host name, a pipe name,
// unknown line parameters).
TEST(ChannelSettingsStrings, noKindTakesATextLongerThanTheLongestChannelText)
{
    const struct
    {
        const char *prefix;
        const char *suffix;
        ChannelType kind;
    } forms[] = {
        { "COM1:NONE", "", Com },
        { "COM1:9600,N,8,1,", "", Com },
        { "TAP0:NONE", "", Tap },
        { "", ".lan:80", Client },
        { "UDP:", ".lan:7", Udp },
        { "PIPE:", "", Pipe },
        { "USBHID:4D8:3F:P", ",1", Hid },
    };
    // Taken from the parser, so the boundary cases move along when the limit changes.
    const qsizetype longest = ChannelSettingsString::maximumLength;
    for (const auto &form : forms) {
        SCOPED_TRACE(form.prefix);
        // The limit is inclusive: a text of exactly this length is still legal.
        const ChannelSettingsParse longestLegal
            = ChannelSettingsString::parse(textOfLength(form.prefix, form.suffix, longest));
        EXPECT_TRUE(longestLegal.isLegal());
        EXPECT_EQ(longestLegal.kind, form.kind);
        const QString tooLong = textOfLength(form.prefix, form.suffix, longest + 1);
        const ChannelSettingsParse refused = ChannelSettingsString::parse(tooLong);
        EXPECT_FALSE(refused.isLegal());
        EXPECT_EQ(refused.kind, form.kind);
        // The text comes back whole and with its filler still in lower case, also for kinds that
        // are otherwise put in upper case. The length is therefore judged before the text is
        // prepared.
        EXPECT_EQ(refused.preparedText, tooLong);
    }
    // A text within the bound whose normal form outgrows it: the form is stored and assigned
    // again, so it is refused too.
    const ChannelSettingsParse growing = ChannelSettingsString::parse(QString(longest - 2, QLatin1Char('h')));
    // The added default port makes it grow: two characters below the limit, plus the six of
    // ":10001", is four too many.
    EXPECT_EQ(growing.kind, Client);
    EXPECT_FALSE(growing.isLegal());
}

// A megabyte-sized text is refused from its beginning: what the parse keeps of it, and the
// message that quotes it, are bounded.
TEST(ChannelSettingsStrings, aHugeTextIsRefusedByItsBeginningAndQuotedInPart)
{
    // 4 << 20 is 4194304 fillers after a beginning that would be legal by itself.
    const QString huge = QStringLiteral("COM3:NONE") + QString(4 << 20, QLatin1Char('A'));
    const ChannelSettingsParse parsed = ChannelSettingsString::parse(huge);
    EXPECT_FALSE(parsed.isLegal());
    EXPECT_EQ(parsed.kind, Com);
    // One character more than the limit is kept on purpose. Cut to exactly the limit, the text
    // would be COM3:NONE with filler, which is a legal form, and the refused text would turn into
    // a valid one.
    EXPECT_EQ(parsed.preparedText, huge.left(ChannelSettingsString::maximumLength + 1));
    EXPECT_EQ(ChannelSettingsString::keptText(huge), parsed.preparedText);
    EXPECT_EQ(ChannelSettingsString::keptText(QStringLiteral("COM3")), QStringLiteral("COM3"));

    // With the refused text as second argument the message speaks of the length, not of the valid
    // ports of the kind.
    const QString message = ChannelSettingsString::illegalSettingsMessage(parsed.kind, parsed.preparedText);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Illegal channel settings \"COM3:NONEAAAA")))
        << message.toStdString();
    EXPECT_TRUE(
        message.endsWith(QStringLiteral("...\": a channel settings text has at most 300 characters.")))
        << message.toStdString();
    // Shorter than the 301 characters kept, so the message quotes only a part of them.
    EXPECT_LT(message.size(), 300);
    // Kept texts stay refused: a record holding one never turns legal.
    EXPECT_FALSE(ChannelSettingsString::parse(ChannelSettingsString::keptText(huge)).isLegal());
}
