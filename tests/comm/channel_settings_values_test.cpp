/*
 * Checks what a settings text yields besides its normal form: the prepared text, the typed values
 * a channel opens with, the messages for refused texts, the derived names and the decoded line
 * parameters. valuesOf parses a text and takes the expected alternative out of the variant in the
 * result, failing the test when the text is refused or holds other values. The functions under
 * test are called statically and share no state here, so no test depends on another.
 */
#include "comm/ChannelLineParameters.h"
#include "comm/ChannelSettingsString.h"

#include <gtest/gtest.h>

namespace {

// On a mismatch this records a failure and returns a default T, so the test runs on and reports
// its remaining checks. An ASSERT cannot be used here, since it needs a function that returns
// void.
template <typename T> T valuesOf(const char *assigned)
{
    const ChannelSettingsParse parsed = ChannelSettingsString::parse(QString::fromUtf8(assigned));
    EXPECT_TRUE(parsed.isLegal()) << assigned;
    // The legality comes first because a refused text has an empty optional, which must not be
    // dereferenced. The check of the alternative keeps std::get from throwing.
    if (!parsed.isLegal() || !std::holds_alternative<T>(*parsed.values)) {
        ADD_FAILURE() << assigned << " gave other values";
        return T {};
    }
    return std::get<T>(*parsed.values);
}

std::string text(const QString &s)
{
    return s.toStdString();
}

} // namespace

// Preparation only tidies and does not judge: " Hid:x" passes trimmed, although the parser refuses
// that prefix, and "0042" becomes COM0042 with its zeros, which only the normal form drops. "4 2"
// is not purely digits, so it gets no COM in front.
TEST(ChannelSettingsPreparation, keepsCaseOnlyForPipesAndHidDevicesAndExpandsShorthands)
{
    const struct
    {
        const char *assigned;
        const char *prepared;
    } cases[] = {
        { "  pipe:MyPipe  ", "pipe:MyPipe" },
        { " Hid:x", "Hid:x" },
        { " usbHID:/dev/hidraw1", "usbHID:/dev/hidraw1" },
        { " my.host:80", "MY.HOST:80" },
        { "udp:server:1", "UDP:1" },
        { "   ", "COM1" },
        { "0042", "COM0042" },
        { "4 2", "4 2" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(text(ChannelSettingsString::prepare(QString::fromUtf8(c.assigned))), c.prepared)
            << c.assigned;
}

TEST(ChannelSettingsValues, deviceAndSocketKindsCarryWhatTheyOpenWith)
{
    const DevicePortSettings wtp = valuesOf<DevicePortSettings>("wtp3:none");
    EXPECT_EQ(wtp.kind, ChannelType::Wtp);
    EXPECT_EQ(wtp.portNumber, 3);
    EXPECT_EQ(text(wtp.params), "NONE");

    EXPECT_TRUE(valuesOf<ServerSettings>("PROXY:502").proxy);
    EXPECT_FALSE(valuesOf<ServerSettings>("SERVER").proxy);
    EXPECT_EQ(valuesOf<ServerSettings>("SERVER").port, 10001);

    // A peer that only listens is told by its empty remote host and remote port 0; the one number
    // given is then the local port.
    const UdpSettings listening = valuesOf<UdpSettings>("UDP:3001");
    EXPECT_TRUE(listening.remoteHost.isEmpty());
    EXPECT_EQ(listening.remotePort, 0);
    EXPECT_EQ(listening.localPort, 3001);
    const UdpSettings peer = valuesOf<UdpSettings>("UDP:10.0.0.1:3001:3002");
    EXPECT_EQ(text(peer.remoteHost), "10.0.0.1");
    EXPECT_EQ(peer.remotePort, 3001);
    EXPECT_EQ(peer.localPort, 3002);
}

TEST(ChannelSettingsValues, pipesAndHidDevicesCarryTheirModeIdentifiersAndFlags)
{
    const PipeSettings pipe = valuesOf<PipeSettings>("PipeWrite:Out");
    // The prefix decides the mode: PIPE gives 0, PIPEREAD 1 and PIPEWRITE 2.
    EXPECT_EQ(pipe.mode, 2);
    EXPECT_EQ(text(pipe.name), "Out");
    EXPECT_EQ(valuesOf<PipeSettings>("PIPEREAD:x").mode, 1);
    EXPECT_EQ(valuesOf<PipeSettings>("PIPE:x").mode, 0);

    const HidSettings byIds = valuesOf<HidSettings>("USBHID:FFFF:3F:I,9,64");
    // FFFF arrives as -1, the same 16 bits read as a signed number.
    EXPECT_EQ(byIds.vendorId, -1);
    EXPECT_EQ(byIds.productId, 0x3F);
    EXPECT_TRUE(byIds.iFlag);
    EXPECT_FALSE(byIds.pFlag);
    EXPECT_EQ(byIds.reportId, -1);
    EXPECT_EQ(byIds.reportSize, 64);

    const HidSettings byPath = valuesOf<HidSettings>("USBHID:/dev/hidraw2:P,7");
    EXPECT_EQ(text(byPath.devicePath), "/dev/hidraw2");
    // With a device path the identifiers stay 0, and a report size left out is 0 as well.
    EXPECT_EQ(byPath.vendorId, 0);
    EXPECT_TRUE(byPath.pFlag);
    EXPECT_EQ(byPath.reportId, 7);
    EXPECT_EQ(byPath.reportSize, 0);
}

TEST(ChannelSettingsValues, aRefusedTextCarriesNoValuesAtAll)
{
    // A channel applies a parse as a whole, so a refused pipe or HID text cannot leave half its
    // fields behind for the next open.
    for (const char *refused : { "PIPES:Other", "USBHID:4D8", "USBHID:4D8:3F:P,x", "SERVER:0" }) {
        // The values are an optional, so a refusal is an absent object and not one filled with
        // defaults that could be mistaken for settings.
        const ChannelSettingsParse parsed = ChannelSettingsString::parse(QString::fromUtf8(refused));
        EXPECT_FALSE(parsed.values.has_value()) << refused;
    }
}

// Called with the kind alone, the function gives the kind's own wording instead of the message
// about an overlong text.
TEST(ChannelSettingsMessages, eachKindHasItsOwnText)
{
    const struct
    {
        ChannelType kind;
        const char *message;
    } cases[] = {
        { ChannelType::Com,
            "Illegal settings for a local serial port (COM). Valid ports are COM1 to COM256." },
        { ChannelType::Tap,
            "Illegal settings for USB Monitoring Tap. Specify a valid USB TAP port, e.g. TAP0 or TAP1" },
        { ChannelType::Wtp,
            "Illegal settings for Tap Kestro / Wendel Tap. Specify a valid port, e.g. WTP0 or WTP1" },
        { ChannelType::TcpServer,
            "Illegal settings for a TCP server. Specify a valid port number, e.g. SERVER:3001" },
        { ChannelType::Udp,
            "Illegal settings for an UDP peer. Specify remote IP address and UDP port (e.g. "
            "UDP:10.0.0.1:3001). Add a "
            "local port to listen to, if required (e.g. UDP:10.0.0.1:3001:3002 - send to port 3001, receive "
            "on port "
            "3002)." },
        { ChannelType::NamedPipe,
            "Illegal settings for a Named Pipe client. Use syntax like PIPE:MyPipeName or "
            "PIPEREAD:ReadOnlyPipe" },
        { ChannelType::UsbHid,
            "Illegal settings fo a USB HID channel. Use USBHID:<vid>:<pid> (e.g. USBHID:4D8:3F), or extended "
            "syntax "
            "(see manual.)" },
        { ChannelType::TcpClient,
            "Illegal settings for a TCP client. Use IP address and port number of the client device (e.g. "
            "10.0.0.1:3001), or connect to a server on the same PC (e.g. LOCALHOST:502)" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(text(ChannelSettingsString::illegalSettingsMessage(c.kind)), c.message);
}

// The full name drops the line parameters of a device port but keeps the port number of a socket.
// The short name ends at the first colon and has at most 20 characters: a host of 20 stays whole,
// one of 29 is cut to 18 plus two dots. Line settings exist for device ports only, and TAP1,
// stored without them, answers with the defaults.
TEST(ChannelSettingsNames, derivedTextsFollowTheKind)
{
    const struct
    {
        const char *stored;
        ChannelType kind;
        const char *name;
        const char *shortName;
        const char *rs232;
    } cases[] = {
        { "COM3:9600,NONE,8,1", ChannelType::Com, "COM3", "COM3", "9600,NONE,8,1" },
        { "TAP1", ChannelType::Tap, "TAP1", "TAP1", "9600,NONE,8,1" },
        { "10.0.0.1:3001", ChannelType::TcpClient, "10.0.0.1:3001", "10.0.0.1", "" },
        { "PIPE:MyPipe", ChannelType::NamedPipe, "PIPE:MyPipe", "PIPE", "" },
        { "UDP:10.0.0.1:3001", ChannelType::Udp, "UDP:10.0.0.1:3001", "UDP", "" },
        { "A-VERY-LONG-HOST-NAME.EXAMPLE:80", ChannelType::TcpClient, "A-VERY-LONG-HOST-NAME.EXAMPLE:80",
            "A-VERY-LONG-HOST-N..", "" },
        { "TWENTY-CHARACTERS-XX:1", ChannelType::TcpClient, "TWENTY-CHARACTERS-XX:1", "TWENTY-CHARACTERS-XX",
            "" },
    };
    for (const auto &c : cases) {
        const QString stored = QString::fromUtf8(c.stored);
        EXPECT_EQ(text(ChannelSettingsString::channelName(stored, c.kind)), c.name);
        EXPECT_EQ(text(ChannelSettingsString::channelNameShort(stored, c.kind)), c.shortName);
        EXPECT_EQ(text(ChannelSettingsString::rs232Settings(stored, c.kind)), c.rs232);
    }
}

TEST(ChannelLineParameters, fieldsReadByTheTable)
{
    const ChannelLineParameters none = ChannelSettingsString::readLineParameters(QStringLiteral(" none "));
    // NONE by itself stands for a complete default list, hence five fields although one was
    // written.
    EXPECT_EQ(none.fieldCount, 5);
    EXPECT_EQ(none.baudRate, 0);
    EXPECT_EQ(none.parity, 0);
    EXPECT_EQ(none.dataBits, 8);
    EXPECT_FALSE(none.replacementCharacter.has_value());

    const ChannelLineParameters full
        = ChannelSettingsString::readLineParameters(QStringLiteral("19200, even ,4,1.5,RtsSend,300,-1"));
    EXPECT_EQ(full.fieldCount, 7);
    EXPECT_EQ(full.baudRate, 19200);
    EXPECT_EQ(full.parity, 2);
    // Data bits are limited to 5 to 8: the 4 here becomes 5, and the 9 further down becomes 8.
    EXPECT_EQ(full.dataBits, 5);
    // Stop bits are a code, not a count: 1.5 is read as 1, and the unknown 3 below falls back to
    // 0.
    EXPECT_EQ(full.stopBits, 1);
    EXPECT_EQ(full.flowControl, 3);
    // 300 is more than a byte holds but is handed on as read; the tap start replaces it later.
    EXPECT_EQ(full.replacementCharacter, 300);
    EXPECT_EQ(full.signalLevel, -1);

    const ChannelLineParameters words
        = ChannelSettingsString::readLineParameters(QStringLiteral("NONE,SPACE,9,3,RTSCTS,x"));
    EXPECT_EQ(words.baudRate, 0);
    EXPECT_EQ(words.parity, 4);
    EXPECT_EQ(words.dataBits, 8);
    EXPECT_EQ(words.stopBits, 0);
    EXPECT_EQ(words.flowControl, 1);
    // The unreadable x counts as a field but leaves the replacement character unset, so a caller
    // can tell it from a number.
    EXPECT_EQ(words.fieldCount, 6);
    EXPECT_FALSE(words.replacementCharacter.has_value());
}
