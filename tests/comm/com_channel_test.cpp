// COM channels through libcorvalib.so, the port map pointing COM5 at a pseudo-terminal.

#include "binding/modDLLSupport.h"
#include "comm/ClCommChannel.h"
#include "tests/comm/channel_test_support.h"
#include "tests/common/pty_peer.h"
#include "tests/common/scoped_core_library.h"
#include "tests/common/test_environment.h"

#include <gtest/gtest.h>

using namespace tess::test;

namespace {

// The serial calls count ports from zero, so COM5 is 4.
constexpr int32_t com5Index = 4;

// Joins a channel to one end of a pseudo-terminal while the test plays the device at the other
// end. Members are destroyed in reverse order: the channel goes first, then the line, and the
// library last.
class ComChannelObject : public ::testing::Test
{
protected:
    // First, so that it outlives the channels of the test, which close through it.
    ScopedCoreLibrary coreLibrary;

    // The body runs after all members are constructed, so the line already has its path although
    // it is declared further down. The map is thus in place before SetUp starts the library.
    ComChannelObject() { writePortMap({ "COM5=" + line.slavePath() }); }

    void SetUp() override
    {
        ASSERT_TRUE(coreLibrary.start()) << modDLLSupport::coreLibraryErrorText.toStdString();
    }

    // The queue number is set before opening because an open channel ignores a new one. A failed
    // ASSERT here leaves only this helper; the calling test marks the failure but runs on.
    void open(ClCommChannel &target, const QString &settings, int16_t queueNumber)
    {
        target.setQueueID(queueNumber);
        target.setChannelSettings(settings);
        target.openChannel();
        ASSERT_EQ(target.channelStatus(), ChannelStatus::Open) << target.channelLastError().toStdString();
    }

    PtyPeer line;
    ClCommChannel channel;
};

TEST_F(ComChannelObject, opensTransmitsReceivesClosesAndReopens)
{
    open(channel, QStringLiteral("com5:115200,none,8,1"), 2);
    EXPECT_TRUE(channel.IsOpen());
    // The channel gives its settings back in upper case, whatever case they were set in.
    EXPECT_EQ(channel.channelSettings(), QStringLiteral("COM5:115200,NONE,8,1"));
    EXPECT_EQ(channel.channelLastError(), QString());
    EXPECT_EQ(channel.channelLastErrNum(), 0);

    EXPECT_TRUE(transmitText(channel, "hello"));
    EXPECT_EQ(line.readText(5), "hello");
    EXPECT_TRUE(waitUntil([&] { return channel.transmitBufferEmpty(); }));

    line.write("world");
    std::vector<RxRecord> records;
    EXPECT_EQ(receiveOnQueue(2, 5, &records), "world");
    // Records carry the queue number given to the channel, 2 here, not the COM number 5.
    for (const RxRecord &record : records)
        EXPECT_EQ(record.channel, 2);

    channel.closeChannel();
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Closed);
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_TRUE(line.waitForSlaveClosed());
    // The refused text must not be kept for later: if it were sent after the reopening, the read
    // of five bytes below would begin with "lost" instead of "again".
    EXPECT_FALSE(transmitText(channel, "lost"));

    // Queue number and settings outlive the close, so nothing is set again before this open.
    channel.openChannel();
    ASSERT_EQ(channel.channelStatus(), ChannelStatus::Open) << channel.channelLastError().toStdString();
    EXPECT_TRUE(transmitText(channel, "again"));
    EXPECT_EQ(line.readText(5), "again");
}

// COM200 is a legal name, so setting it passes and the failure only comes with the open. The error
// text names the line that would have to be added and the port map it belongs in.
TEST_F(ComChannelObject, aComNumberMappedToNothingIsNotAvailable)
{
    channel.setQueueID(1);
    channel.setChannelSettings(QStringLiteral("COM200"));
    channel.openChannel();
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Error);
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(channel.channelLastError(),
        QStringLiteral(
            "Device not available. COM200 stands for no device: a line COM200=/dev/... in %1 names "
            "one.")
            .arg(QString::fromStdString(configHome()) + QStringLiteral("/Tessaline/ports.conf")));
    EXPECT_EQ(channel.channelLastErrNum(), -103);

    // Closing a closed channel only clears the last error.
    channel.closeChannel();
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Error);
    EXPECT_EQ(channel.channelLastError(), QString());
}

// The refusal must leave the first channel untouched: it still transmits, and its input still
// arrives on queue 1 rather than on queue 2 of the refused channel.
TEST_F(ComChannelObject, aPortInUseByAnotherChannelIsRefusedAndKeepsWorking)
{
    open(channel, QStringLiteral("COM5"), 1);
    ClCommChannel second;
    second.setQueueID(2);
    second.setChannelSettings(QStringLiteral("COM5"));
    second.openChannel();
    EXPECT_EQ(second.channelStatus(), ChannelStatus::Error);
    EXPECT_FALSE(second.IsOpen());
    EXPECT_EQ(second.channelLastError(), QStringLiteral("COM port already open"));
    EXPECT_EQ(second.channelLastErrNum(), -2);

    EXPECT_TRUE(transmitText(channel, "still here"));
    EXPECT_EQ(line.readText(10), "still here");
    line.write("and back");
    EXPECT_EQ(receiveOnQueue(1, 8), "and back");
}

TEST_F(ComChannelObject, reconfiguresTheOpenPortAndReportsAPortThatAnErrorClosed)
{
    open(channel, QStringLiteral("COM5"), 1);
    // New settings reach an open port at once, without a close and reopen by the caller.
    channel.setChannelSettings(QStringLiteral("COM5:19200,EVEN,7,2"));
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Open);
    EXPECT_TRUE(transmitText(channel, "framed"));
    EXPECT_EQ(line.readText(6), "framed");

    // A replacement character that does not fit a byte closes the port: the channel says so.
    channel.setChannelSettings(QStringLiteral("COM5:19200,EVEN,7,2,NONE,300"));
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Error);
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(channel.channelLastError(), QStringLiteral("Overflow (#6)"));
    EXPECT_EQ(channel.channelLastErrNum(), 6);
    EXPECT_TRUE(line.waitForSlaveClosed());
    // The text that failed is kept as the channel's settings, which is why the open below runs
    // into the same overflow.
    EXPECT_EQ(channel.channelSettings(), QStringLiteral("COM5:19200,EVEN,7,2,NONE,300"));

    // The same text fails the open the same way, and the port stays closed.
    channel.openChannel();
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Error);
    EXPECT_EQ(channel.channelLastError(), QStringLiteral("Overflow (#6)"));
    EXPECT_FALSE(channel.IsOpen());
}

// Unlike the overflow case above, a text that names no valid port is turned down before it touches
// the port. The status then reads IllegalSettings while IsOpen still holds, so the status alone
// doesn't tell whether the port is open.
TEST_F(ComChannelObject, anIllegalTextLeavesTheOpenChannelWithItsSettings)
{
    open(channel, QStringLiteral("COM5"), 1);
    channel.setChannelSettings(QStringLiteral("COM0"));
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::IllegalSettings);
    EXPECT_EQ(channel.channelLastError(),
        QStringLiteral("Illegal settings for a local serial port (COM). Valid ports are COM1 to COM256."));
    EXPECT_EQ(channel.channelLastErrNum(), -1);
    EXPECT_TRUE(channel.IsOpen());
    // The bare "COM5" was filled up with default parameters, and the refused "COM0" has not
    // replaced them.
    EXPECT_EQ(channel.channelSettings(), QStringLiteral("COM5:9600,NONE,8,1"));
    EXPECT_TRUE(transmitText(channel, "ok"));
    EXPECT_EQ(line.readText(2), "ok");
}

TEST_F(ComChannelObject, transmitTakesAtMost4096ElementsAndNeverTheEndMarker)
{
    open(channel, QStringLiteral("COM5"), 1);
    const std::vector<SequenceElement> abc = elementsWithEndMarker("abc");
    // The range is cut to the array: of -5 to 100 only indexes 0 to 2 are sent, as index 3 holds
    // the marker. The "d" sent next shows that nothing slipped in between, since the peer reads
    // exactly "abcd".
    EXPECT_TRUE(channel.transmitData(abc, -5, 100));
    EXPECT_TRUE(transmitText(channel, "d"));
    EXPECT_EQ(line.readText(4), "abcd");

    const std::string full(4096, 'x');
    EXPECT_TRUE(transmitText(channel, full));
    EXPECT_EQ(line.readText(4096), full);

    // One element over the limit refuses the whole block instead of sending its first 4096.
    EXPECT_FALSE(transmitText(channel, std::string(4097, 'y')));
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Error);
    EXPECT_EQ(channel.channelLastError(), QStringLiteral("Data packet to transmit is too large"));
    EXPECT_EQ(channel.channelLastErrNum(), -1);
}

// Queue number 0 means that no records are queued: processIncomingData has to fetch the input,
// which readData and ReadCharacter then hand out.
TEST_F(ComChannelObject, withoutAQueueTheProgramReadsThePortItself)
{
    open(channel, QStringLiteral("COM5"), 0);
    int raised = 0;
    QObject::connect(&channel, &ClCommChannel::evNewInputData, [&] { ++raised; });
    line.write("abc");
    // All three bytes must be waiting before the next step, otherwise the second pass could
    // deliver just part of "abc".
    ASSERT_TRUE(waitUntil([&] { return modDLLSupport::SioRxQue(com5Index) == 3; }));

    // A byte handed back to the serial layer comes alone; only what a read delivered is kept.
    using UnGetc = decltype(&::SioUnGetc);
    // The function is looked up in the loaded library at run time; decltype only borrows the
    // declared signature and needs no linked symbol.
    reinterpret_cast<UnGetc>(modDLLSupport::resolveExport("SioUnGetc"))(com5Index, 'Z');
    channel.processIncomingData();
    EXPECT_EQ(bytesOf(channel.readData()), "Z");
    // The second pass fetches "abc". ReadCharacter takes the 'a' off the front, readData empties
    // the rest, and -1 then says nothing is left. The signal was raised once for each pass, not
    // for each byte, hence 2.
    channel.processIncomingData();
    EXPECT_EQ(channel.ReadCharacter(), 'a');
    EXPECT_EQ(bytesOf(channel.readData()), "bc");
    EXPECT_EQ(channel.ReadCharacter(), -1);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Open);

    // No queue, no transmit.
    EXPECT_FALSE(transmitText(channel, "x"));
    EXPECT_EQ(channel.channelLastError(), QStringLiteral("Error while transmitting"));
}

// While the channel is open both setters leave the old value without raising an error, so a caller
// must close first and can only notice by reading the value back.
TEST_F(ComChannelObject, queueAndModemWatchingChangeOnlyWhileClosed)
{
    open(channel, QStringLiteral("COM5"), 1);
    channel.setQueueID(3);
    channel.setRs232_watchModemSignals(true);
    EXPECT_EQ(channel.queueID(), 1);
    EXPECT_FALSE(channel.rs232_watchModemSignals());
    channel.closeChannel();
    channel.setQueueID(3);
    EXPECT_EQ(channel.queueID(), 3);
}

TEST_F(ComChannelObject, portsThatThePortMapLeadsToADeviceAreAvailable)
{
    // This replaces the fixture's map while the library is running, and the lookups below follow
    // the new one. COM251 is mapped, but to a path without a device, and COM120 isn't mapped at
    // all; both count as unavailable.
    writePortMap({ "COM5=" + line.slavePath(), "COM250=" + line.slavePath(), "COM251=/dev/tessaline-none" });
    EXPECT_TRUE(ClCommChannel::rs232_isPortAvailable(5));
    EXPECT_FALSE(ClCommChannel::rs232_isPortAvailable(251));
    EXPECT_FALSE(ClCommChannel::rs232_isPortAvailable(120));
    // The search goes upwards from the given number, skipping ports without a device: 200 leads to
    // COM250, while from 251 nothing is left.
    EXPECT_EQ(ClCommChannel::rs232_findNextPort(200), QStringLiteral("COM250"));
    EXPECT_EQ(ClCommChannel::rs232_findNextPort(251), QString());
    // Numbers outside 1 to 256 give an empty name and are not moved into range; starting at 1
    // instead of 0 would have found COM5.
    EXPECT_EQ(ClCommChannel::rs232_findNextPort(0), QString());
    EXPECT_EQ(ClCommChannel::rs232_findNextPort(257), QString());
}

} // namespace
