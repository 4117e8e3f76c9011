// What a pseudo-terminal cannot show, on a stand-in library that logs every call: modem lines,
// break, refused line settings, a driver holding more than asked for, and the arguments of the
// device workers' starts.

#include "comm/ClCommChannel.h"
#include "comm/DeviceChannels.h"
#include "platform/ProgramInfo.h"
#include "project/settings/ProgramSettings.h"
#include "tests/comm/channel_test_support.h"
#include "tests/comm/serial_layer_stub.h"
#include "tests/common/scoped_state.h"

#include <gtest/gtest.h>

using namespace tess::test;
using Calls = std::vector<std::string>;

namespace {

class ChannelOnStub : public ::testing::Test
{
protected:
    // The queue number has to be set before the opening, since taps, pipes and HID devices do not
    // start without one. A failed ASSERT leaves only this helper; the calling test goes on.
    void open(ClCommChannel &target, const char *settings, int16_t queueNumber)
    {
        target.setQueueID(queueNumber);
        target.setChannelSettings(QString::fromLatin1(settings));
        target.openChannel();
        ASSERT_EQ(target.channelStatus(), ChannelStatus::Open) << target.channelLastError().toStdString();
    }

    SerialLayerStub stub;
    ClCommChannel channel;
};

TEST_F(ChannelOnStub, openingAppliesTheLinesAndStartsTheWorker)
{
    const ScopedValue hotplugOff(ProgramSettings::expertDisableComHotplug, true);
    stub.setModemLines(0x20);
    channel.setRs232_watchModemSignals(true);
    // Set while the channel is closed, so the lines have to be remembered and applied by the
    // opening.
    channel.rs232_setRTSDTR(true, false);
    open(channel, "COM3:57600,MARK,5,1.5", 2);
    // COM3 is port 2 for the library, which counts from 0. MARK and 1.5 arrive as the codes 3 and
    // 1. The reset comes first, then RTS and DTR (83 sets a line, 67 clears it), then one poll per
    // watched input line. The worker starts last, when the port is fully set up.
    EXPECT_EQ(stub.calls(),
        (Calls { "SioResetExt 2 4096 4096 57600 3 1 5 63 0", "SioRTS 2 83", "SioDTR 2 67", "SioCTS 2",
            "SioDCD 2", "SioDSR 2", "SioRI 2", "libInitQueueing 2 2 3 14 20" }));
    // Each variable starts as the opposite of its expected value, so a line that is never written
    // fails the test. The 0x20 set above stands for DSR alone.
    bool cts = true, dsr = false, dcd = true, ri = true;
    channel.rs232_readHandshakeLines(cts, dsr, dcd, ri);
    EXPECT_FALSE(cts);
    EXPECT_TRUE(dsr);
    EXPECT_FALSE(dcd);
    EXPECT_FALSE(ri);

    // Closing forgets the input lines.
    channel.closeChannel();
    EXPECT_EQ(stub.callsOf("SioDone"), Calls { "SioDone 2" });
    channel.rs232_readHandshakeLines(cts, dsr, dcd, ri);
    EXPECT_FALSE(dsr);
}

TEST_F(ChannelOnStub, aFailedOpenClosesThePortAgain)
{
    struct Case
    {
        const char *failingExport;
        int32_t result;
        const char *text;
    } cases[] = {
        { "SioCTS", -3, "" }, // a failed modem-line poll has no text of its own
        { "libInitQueueing", -106, "Cannot start thread" },
    };
    channel.setRs232_watchModemSignals(true);
    channel.setQueueID(1);
    channel.setChannelSettings(QStringLiteral("COM3"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.failingExport);
        // Lifts the refusal of the row before; otherwise the second row would stop at SioCTS again
        // and never reach the start of the worker. It has to come before the next line, which sets
        // the refusal of the first row on the same export.
        stub.refuse("SioCTS", 0);
        stub.refuse(c.failingExport, c.result);
        stub.clearCalls();
        channel.openChannel();
        EXPECT_EQ(channel.channelStatus(), ChannelStatus::Error);
        EXPECT_FALSE(channel.IsOpen());
        EXPECT_EQ(channel.channelLastError(), QString::fromLatin1(c.text));
        // Both failures happen after SioResetExt has opened the port, so it must be given back, or
        // the next opening would find it in use.
        EXPECT_EQ(stub.callsOf("SioDone"), Calls { "SioDone 2" });
    }
    // The number is that of the last row, as both rows use the same channel.
    EXPECT_EQ(channel.channelLastErrNum(), -106);
}

TEST_F(ChannelOnStub, withRtsCtsFlowRtsIsTheDriversAndReadinessFollowsCts)
{
    open(channel, "COM3:9600,NONE,8,1,RTSCTS", 1);
    EXPECT_EQ(stub.callsOf("SioRTS"), Calls {});
    EXPECT_FALSE(channel.readyForTransmission());
    stub.setModemLines(0x10);
    EXPECT_TRUE(channel.readyForTransmission());

    stub.clearCalls();
    channel.rs232_setRTSDTR(true, true);
    // RTS is asked for as well, but only DTR reaches the library: with RTSCTS the driver moves RTS
    // itself, and setting it by hand would disturb the flow control. The query below still answers
    // true for RTS.
    EXPECT_EQ(stub.calls(), Calls { "SioDTR 2 83" });
    bool rts = false, dtr = false;
    channel.rs232_getRTSDTR(rts, dtr);
    EXPECT_TRUE(rts);
    EXPECT_TRUE(dtr);
}

TEST_F(ChannelOnStub, reconfigurationAppliesWhatChangedAndReportsARefusal)
{
    open(channel, "COM3:9600,NONE,8,1", 1);
    stub.clearCalls();
    // The text differs, but a missing flow control already means NONE. Values are compared, not
    // texts, so a running port is left alone.
    channel.setChannelSettings(QStringLiteral("COM3:9600,NONE,8,1,NONE"));
    EXPECT_EQ(stub.calls(), Calls {});
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Open);

    channel.setChannelSettings(QStringLiteral("COM3:19200,NONE,8,1"));
    // Only the baud rate differs, so parity, data bits and stop bits are not sent again.
    EXPECT_EQ(stub.calls(), Calls { "SioBaud 2 19200" });

    stub.refuse("SioParmsExt", -103);
    channel.setChannelSettings(QStringLiteral("COM3:19200,EVEN,8,1"));
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Error);
    EXPECT_EQ(channel.channelLastError(),
        QStringLiteral("Windows error #31 - The device refused the setting.\r\n"));
    EXPECT_EQ(channel.channelLastErrNum(), -103);
    // A refused change does not close the port, and the new text is kept although the device did
    // not take it.
    EXPECT_TRUE(channel.IsOpen());
    EXPECT_EQ(channel.channelSettings(), QStringLiteral("COM3:19200,EVEN,8,1"));

    // The port may hold part of the refused settings, so the next change applies everything.
    stub.refuse("SioParmsExt", 0);
    stub.clearCalls();
    channel.setChannelSettings(QStringLiteral("COM3:38400,EVEN,8,1"));
    // Only the baud rate differs from the stored text. The framing is sent again all the same:
    // EVEN as 2, one stop bit as 0, and 8 data bits.
    EXPECT_EQ(stub.calls(), (Calls { "SioParmsExt 2 2 0 8 63 0", "SioBaud 2 38400" }));
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Open);
}

// The rows build on each other: COM3 gives way to COM4, and COM4 to TAP0. The second row therefore
// closes port 3, the library's number for COM4, and the order of the table must stay.
TEST_F(ChannelOnStub, anotherPortOrKindAssignedWhileOpenClosesAndReopens)
{
    open(channel, "COM3", 1);
    const struct
    {
        const char *settings;
        Calls calls;
    } cases[] = {
        { "COM4:19200,ODD,7,2", { "SioDone 2", "SioResetExt 3 4096 4096 19200 1 2 7 63 0" } },
        { "TAP0", { "SioDone 3", "libInitFTDIMonitor 0 1 14 9600 0 0 8 63" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.settings);
        stub.clearCalls();
        channel.setChannelSettings(QString::fromLatin1(c.settings));
        const Calls made = stub.calls();
        // Opening goes on with further calls, so only the first two are compared: the old port
        // must be closed before the new one starts. The min keeps the range inside a shorter list,
        // which then fails the comparison.
        EXPECT_EQ(Calls(made.begin(), made.begin() + std::min<std::size_t>(made.size(), 2)), c.calls);
        EXPECT_EQ(channel.channelStatus(), ChannelStatus::Open);
        EXPECT_TRUE(channel.IsOpen());
    }
    EXPECT_EQ(channel.channelType(), ChannelType::Tap);
}

// One channel runs through all rows, and the second depends on the first: NONE,ODD sets the baud
// rate to 0 but is too short to change the framing, so parity 2, stop code 2 and 5 data bits
// remain from EVEN,4,2. ODD would have been parity 1. NONE alone counts as a full list and sets
// the framing back to 0 0 8.
TEST_F(ChannelOnStub, noneOpensAtBaudZeroAndAShortNoneListKeepsTheFraming)
{
    const struct
    {
        const char *settings;
        const char *reset;
    } cases[] = {
        { "COM3:19200,EVEN,4,2", "SioResetExt 2 4096 4096 19200 2 2 5 63 0" },
        { "COM3:NONE,ODD", "SioResetExt 2 4096 4096 0 2 2 5 63 0" },
        { "COM3:NONE", "SioResetExt 2 4096 4096 0 0 0 8 63 0" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.settings);
        stub.clearCalls();
        open(channel, c.settings, 1);
        EXPECT_EQ(stub.callsOf("SioResetExt"), Calls { c.reset });
        channel.closeChannel();
    }
}

TEST_F(ChannelOnStub, breakAndParityActOnTheChannelsOwnPortOnly)
{
    open(channel, "COM1", 1);
    ClCommChannel other; // a COM1 too, but closed
    other.setQueueID(2);
    stub.clearCalls();
    bool cts, dsr, dcd, ri;
    const auto switchEverything = [&] {
        other.rs232_setBreak(true);
        other.rs232_switchParity(2);
        other.rs232_readHandshakeLines(cts, dsr, dcd, ri);
    };
    switchEverything();
    open(other, "TAP0", 2);
    stub.clearCalls();
    switchEverything();
    // With the other channel open as a tap, break, parity and line reading make no library call,
    // so they cannot touch port 0, which belongs to the first channel.
    EXPECT_EQ(stub.calls(), Calls {});

    channel.rs232_setBreak(true);
    channel.rs232_switchParity(3);
    // Parity 3 is passed on as it is; 7 is no parity code and goes out as 0.
    channel.rs232_switchParity(7);
    EXPECT_EQ(
        stub.calls(), (Calls { "SioBrkSig 0 65", "SioParmsExt 0 3 0 8 63 0", "SioParmsExt 0 0 0 8 63 0" }));
}

TEST_F(ChannelOnStub, theDirectReadNeverTakesMoreThanItsBuffer)
{
    // With queue number 0 no test thread has to wait for a worker: the loop below drives the
    // reading itself through processIncomingData.
    open(channel, "COM3", 0);
    stub.setWaiting(10000);
    std::string received;
    ASSERT_TRUE(waitUntil([&] {
        channel.processIncomingData();
        received += bytesOf(channel.readData());
        return received.size() >= 10000;
    }));
    EXPECT_EQ(received.size(), 10000u);
    // Taking 10000 bytes in pieces of at most 4096 needs at least three reads, for instance 4096,
    // 4096 and 1808.
    EXPECT_LE(stub.largestRead(), 4096);
    for (std::size_t i = 0; i < received.size(); ++i)
        ASSERT_EQ(static_cast<uint8_t>(received[i]), static_cast<uint8_t>(i)) << "at " << i;
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Open);

    // A full driver buffer may have lost data: the input is dropped and the overflow reported.
    int raised = 0;
    QObject::connect(&channel, &ClCommChannel::evNewInputData, [&] { ++raised; });
    stub.setWaiting(4096);
    channel.processIncomingData();
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Overflow);
    EXPECT_EQ(channel.readData(), std::vector<SequenceElement> { sequenceEndMarker });
    // The event is raised although no data is left, so a listener learns of the overflow without
    // polling the status.
    EXPECT_EQ(raised, 1);
}

// Each illegal text differs from the legal one in mode, name, identifiers or flags. If the
// parser's findings were applied before the verdict, the next start would carry them.
TEST_F(ChannelOnStub, aRefusedParseKeepsThePipeAndHidValuesOfTheNextOpen)
{
    struct Case
    {
        const char *settings;
        const char *illegal;
        const char *start;
    } cases[] = {
        { "PIPE:First", "PIPEREAD:../First", "libInitPipeClient \\\\.\\pipe\\First 3 0 14" },
        { "USBHID:4D8:3F:PI,5,7", "USBHID:0:3F:P,9,2", "libInitHidDevice 3 14 255 7 1 1240 63 []" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.settings);
        ClCommChannel device;
        open(device, c.settings, 3);
        device.setChannelSettings(QString::fromLatin1(c.illegal));
        EXPECT_EQ(device.channelStatus(), ChannelStatus::IllegalSettings);
        // The refusal does not close a running device; it is closed by hand so that the next start
        // can be looked at.
        EXPECT_TRUE(device.IsOpen());
        device.closeChannel();
        stub.clearCalls();
        device.openChannel();
        EXPECT_EQ(device.channelStatus(), ChannelStatus::Open);
        EXPECT_EQ(stub.calls(), Calls { c.start });
    }
}

// WTP numbers come in pairs for one accessory, so the number is halved: WTP2 and WTP3 give 1, WTP5
// gives 2. The queues go out as a pair too, the even one first: queue 4 becomes 4 3. A signal
// level of 5 arrives as 2 and one of -1 as 0. For the taps, replacement character 300 does not fit
// a byte and becomes 63, while 0 is kept.
TEST_F(ChannelOnStub, deviceWorkersStartWithTheirSettings)
{
    struct Case
    {
        const char *settings;
        int16_t queueNumber;
        const char *start;
    } cases[] = {
        { "PIPEWRITE:MyPipe", 3, "libInitPipeClient \\\\.\\pipe\\MyPipe 3 2 14" },
        { "USBHID:/dev/hidraw2:,0,16", 1, "libInitHidDevice 1 14 0 16 0 0 0 [/dev/hidraw2]" },
        { "USBHID:FFFF:1:P,4", 2, "libInitHidDevice 2 14 4 0 1 -1 1 []" },
        { "TAP0:NONE", 1, "libInitFTDIMonitor 0 1 14 0 0 0 8 63" },
        { "TAP1:19200,ODD,7,2,RTSCTS,300", 2, "libInitFTDIMonitor 1 2 14 19200 1 2 7 63" },
        { "TAP2:4800,SPACE,4,1.5,NONE,0", 2, "libInitFTDIMonitor 2 2 14 4800 4 1 5 0" },
        { "WTP0", 1, "libInitKestroMonitor 0 2 1 14 9600 0 0 8 63 0 1" },
        { "WTP3:9600,NONE,8,1,NONE,63,5", 2, "libInitKestroMonitor 1 2 1 14 9600 0 0 8 63 2 1" },
        { "WTP2:9600,NONE,8,1,NONE,63,-1", 1, "libInitKestroMonitor 1 2 1 14 9600 0 0 8 63 0 1" },
        { "WTP5:9600,EVEN,8,2,NONE,63,1", 4, "libInitKestroMonitor 2 4 3 14 9600 2 2 8 63 1 1" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.settings);
        stub.clearCalls();
        ClCommChannel device;
        open(device, c.settings, c.queueNumber);
        EXPECT_EQ(stub.calls(), Calls { c.start });
        // Monitoring devices have nothing to send with, so they are never ready, even when open.
        EXPECT_EQ(device.readyForTransmission(),
            device.channelType() != ChannelType::Tap && device.channelType() != ChannelType::Wtp);
    }
}

// Sending on a tap is refused without counting as a fault: the status stays Open, no error text
// appears, and nothing reaches the transmit queue.
TEST_F(ChannelOnStub, tapsOnlyListen)
{
    open(channel, "TAP0", 1);
    EXPECT_FALSE(transmitText(channel, "x"));
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Open);
    EXPECT_EQ(channel.channelLastError(), QString());
    EXPECT_EQ(stub.callsOf("libTXQueueWrite"), Calls {});
}

TEST_F(ChannelOnStub, pipesAndHidDevicesSendThroughTheirQueueWakingNoSerialWorker)
{
    for (const char *settings : { "PIPE:Out", "USBHID:4D8:3F" }) {
        SCOPED_TRACE(settings);
        ClCommChannel device;
        open(device, settings, 4);
        stub.clearCalls();
        EXPECT_TRUE(transmitText(device, "abc"));
        // The -1 stands where a serial channel gives its port; 3 is the length of abc and 4 the
        // queue number.
        EXPECT_EQ(stub.calls(), Calls { "libTXQueueWrite -1 3 4" });
    }
}

TEST_F(ChannelOnStub, aFullTransmitQueueIsAnOverflow)
{
    open(channel, "COM3", 1);
    // A result of 0 means that the queue took nothing and is reported as an overflow; a negative
    // result gets the general text.
    stub.refuse("libTXQueueWrite", 0);
    EXPECT_FALSE(transmitText(channel, "x"));
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Error);
    EXPECT_EQ(channel.channelLastError(), QStringLiteral("Transmit buffer overflow."));
    stub.refuse("libTXQueueWrite", -1);
    // The second attempt gives a different text, so a channel in Error status still passes a send
    // on to the library.
    EXPECT_FALSE(transmitText(channel, "x"));
    EXPECT_EQ(channel.channelLastError(), QStringLiteral("Error while transmitting"));
}

// Positive results are worded by their number and by the device, TAP or WTP. Of the negative ones,
// -2 stands for missing drivers, and -7 is shown as internal error 7, without its sign.
TEST_F(ChannelOnStub, failedTapStartsAreWorded)
{
    struct Case
    {
        const char *settings;
        int32_t result;
        QString text;
    } cases[] = {
        { "TAP0", -2,
            QStringLiteral("TAP device drivers (FTDI) not installed. Please see 'Download' on ")
                + QLatin1String(ProgramInfo::productWebAddress) },
        { "TAP0", 1, "TAP device error #1 - Device not ready / already busy" },
        { "WTP1", 2, "WTP device error #2 - Device not found" },
        { "TAP0", 4, "TAP (FTDI device) error #4 - General IO Error" },
        { "WTP0", 18, "WTP (FTDI device) error #18 - other error" },
        { "TAP0", -7, "TAP internal error #7 - Please contact the Tessaline support" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Both starts get the same result, so a row picks the one it means by its settings text
        // alone.
        stub.refuse("libInitFTDIMonitor", c.result);
        stub.refuse("libInitKestroMonitor", c.result);
        ClCommChannel tap;
        tap.setQueueID(1);
        tap.setChannelSettings(QString::fromLatin1(c.settings));
        tap.openChannel();
        EXPECT_EQ(tap.channelStatus(), ChannelStatus::Error);
        EXPECT_FALSE(tap.IsOpen());
        EXPECT_EQ(tap.channelLastError(), c.text);
        // The number appears only inside the text; the channel's error number stays 0.
        EXPECT_EQ(tap.channelLastErrNum(), 0);
    }
}

// Without a queue number these four devices fail before a library call and leave no text.
TEST_F(ChannelOnStub, devicesWithoutAQueueOrWithAnOversizedLevelDoNotStart)
{
    for (const char *settings : { "TAP0", "WTP1", "PIPE:x", "USBHID:4D8:3F" }) {
        SCOPED_TRACE(settings);
        ClCommChannel device;
        device.setChannelSettings(QString::fromLatin1(settings));
        device.openChannel();
        EXPECT_EQ(device.channelStatus(), ChannelStatus::Error);
        EXPECT_EQ(device.channelLastError(), QString());
    }
    EXPECT_EQ(stub.calls(), Calls {});

    channel.setQueueID(1);
    // Only the level is out of line here: 70000 does not fit in 16 bits, so the opening ends in an
    // overflow before the library is called, whereas a small excess such as 5 is brought down to
    // 2.
    channel.setChannelSettings(QStringLiteral("WTP0:9600,NONE,8,1,NONE,63,70000"));
    channel.openChannel();
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Error);
    EXPECT_EQ(channel.channelLastError(), QStringLiteral("Overflow (#6)"));
    EXPECT_EQ(stub.calls(), Calls {});
}

TEST(DeviceChannelTexts, everyRefusedPipeOrHidStartHasItsOwnText)
{
    const int32_t causes[] = { CORVALIB_START_STILL_RUNNING, CORVALIB_START_BAD_NAME,
        CORVALIB_START_BAD_ARGUMENT, CORVALIB_START_NO_THREAD, CORVALIB_START_FOLDER_NOT_PRIVATE };
    QStringList pipeTexts;
    for (int32_t cause : causes)
        pipeTexts << DeviceChannels::startFailureText(DeviceChannels::StartedWorker::pipe, cause);
    // removeDuplicates returns how many entries it took out, so 0 means that no two causes share a
    // text.
    EXPECT_EQ(pipeTexts.removeDuplicates(), 0) << pipeTexts.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(pipeTexts.contains(QString()));
    // Relies on the folder cause being the last entry of the array above; a new cause has to go in
    // before it.
    EXPECT_TRUE(pipeTexts.last().contains(QStringLiteral("tessaline/pipe"))) << "it names the folder";
    // A pipe that could not be opened gets no text from here, unlike the causes above.
    EXPECT_EQ(
        DeviceChannels::startFailureText(DeviceChannels::StartedWorker::pipe, CORVALIB_START_NOT_OPENED),
        QString());

    const QStringList hidTexts { DeviceChannels::startFailureText(
                                     DeviceChannels::StartedWorker::hid, CORVALIB_START_STILL_RUNNING),
        DeviceChannels::startFailureText(DeviceChannels::StartedWorker::hid, CORVALIB_START_BAD_ARGUMENT),
        DeviceChannels::startFailureText(DeviceChannels::StartedWorker::hid, CORVALIB_START_NO_THREAD) };
    // Works on a copy, because removeDuplicates changes the list it is called on.
    EXPECT_EQ(QStringList(hidTexts).removeDuplicates(), 0);
    EXPECT_FALSE(hidTexts.contains(QString()));
}

// The library's -1 must come out as the text for a worker that is still running, while -2 for a
// HID device leaves the error text empty. The status is Error in both cases, so only the text
// tells the two apart.
TEST_F(ChannelOnStub, aRefusedPipeOrHidStartSaysWhetherAWorkerStillRuns)
{
    stub.refuse("libInitPipeClient", -1);
    stub.refuse("libInitHidDevice", -2);
    ClCommChannel pipe;
    pipe.setQueueID(1);
    pipe.setChannelSettings(QStringLiteral("PIPE:x"));
    pipe.openChannel();
    EXPECT_EQ(pipe.channelStatus(), ChannelStatus::Error);
    EXPECT_EQ(pipe.channelLastError(),
        DeviceChannels::startFailureText(DeviceChannels::StartedWorker::pipe, CORVALIB_START_STILL_RUNNING));

    ClCommChannel hid;
    hid.setQueueID(2);
    hid.setChannelSettings(QStringLiteral("USBHID:4D8:3F"));
    hid.openChannel();
    EXPECT_EQ(hid.channelStatus(), ChannelStatus::Error);
    EXPECT_EQ(hid.channelLastError(), QString());
}

} // namespace
