// Named-pipe channels through libcorvalib.so against a Unix-socket server of the test.

#include "binding/modDLLSupport.h"
#include "comm/ClCommChannel.h"
#include "comm/DeviceChannels.h"
#include "tests/comm/channel_test_support.h"
#include "tests/common/pipe_server.h"
#include "tests/common/scoped_core_library.h"
#include "tests/common/test_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sys/stat.h>

using namespace tess::test;

namespace {

constexpr int16_t pipeQueue = 3;

bool hasChannelLost(const std::vector<RxRecord> &records)
{
    return channelLostCount(records, pipeQueue) > 0;
}

class PipeChannelObject : public ::testing::Test
{
protected:
    // First, so that it outlives the channels of the test, which close through it.
    ScopedCoreLibrary coreLibrary;

    void SetUp() override
    {
        ASSERT_TRUE(coreLibrary.start()) << modDLLSupport::coreLibraryErrorText.toStdString();
    }

    // The open succeeds before the server accepts, because the connection waits in the listening
    // socket's backlog; one thread can therefore do both in this order. The status is checked
    // first so that a failed open shows the channel's own error text.
    void openAndConnect()
    {
        channel.setQueueID(pipeQueue);
        channel.setChannelSettings(QStringLiteral("PIPE:Bench"));
        channel.openChannel();
        ASSERT_EQ(channel.channelStatus(), ChannelStatus::Open) << channel.channelLastError().toStdString();
        ASSERT_TRUE(server->accept());
    }

    // Created with the fixture, so it is there before a test opens the channel. The channel is
    // declared after it and is therefore destroyed first.
    std::unique_ptr<PipeServer> server = std::make_unique<PipeServer>("Bench");
    ClCommChannel channel;
};

TEST_F(PipeChannelObject, carriesDataBothWays)
{
    openAndConnect();
    EXPECT_TRUE(channel.readyForTransmission());
    EXPECT_TRUE(channel.transmitBufferEmpty());
    EXPECT_TRUE(transmitText(channel, "ping"));
    EXPECT_EQ(server->receive(4), "ping");
    server->send("pong");
    EXPECT_EQ(receiveOnQueue(pipeQueue, 4), "pong");

    channel.closeChannel();
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Closed);
    EXPECT_TRUE(server->clientClosed());
}

TEST_F(PipeChannelObject, aServerThatWentAwayIsReportedAndReachedAgainByReopening)
{
    openAndConnect();
    server.reset();
    std::vector<RxRecord> records;
    // The loss arrives as a record on the channel's queue, so the test waits for it there. Only
    // then is the channel closed and tried again.
    EXPECT_TRUE(collectRecords(records, hasChannelLost));
    channel.closeChannel();

    // With no server the open fails, and the channel says so.
    channel.openChannel();
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Error);
    EXPECT_FALSE(channel.IsOpen());

    server = std::make_unique<PipeServer>("Bench");
    openAndConnect();
    EXPECT_TRUE(transmitText(channel, "back"));
    EXPECT_EQ(server->receive(4), "back");
}

TEST_F(PipeChannelObject, aNameCannotLeaveThePipeFolder)
{
    // Sits one level above the pipe folder, where both ../Escape and x/../../Escape would lead if
    // the name were simply appended to that folder. A client waiting here would mean that a name
    // got out.
    PipeServer outside = PipeServer::atPath(runtimeDir() + "/tessaline/Escape");
    channel.setQueueID(pipeQueue);
    // Valid settings come first so that the loop can show that a refused text leaves the previous
    // one in place.
    channel.setChannelSettings(QStringLiteral("PIPE:Inside"));
    for (const char *settings : { "PIPE:../Escape", "PIPE:..\\Escape", "PIPEREAD:/tmp/Escape", "PIPE:..",
             "PIPEWRITE:x/../../Escape" }) {
        SCOPED_TRACE(settings);
        channel.setChannelSettings(QString::fromLatin1(settings));
        EXPECT_EQ(channel.channelStatus(), ChannelStatus::IllegalSettings);
        EXPECT_EQ(channel.channelLastError(),
            QStringLiteral("Illegal settings for a Named Pipe client. Use syntax like PIPE:MyPipeName or "
                           "PIPEREAD:ReadOnlyPipe"));
        EXPECT_EQ(channel.channelSettings(), QStringLiteral("PIPE:Inside"));
        channel.openChannel();
        EXPECT_EQ(channel.channelStatus(), ChannelStatus::Error);
    }
    EXPECT_FALSE(outside.hasWaitingClient());
}

TEST_F(PipeChannelObject, aSecondStartOnARunningChannelIsRefusedWithoutDisturbingIt)
{
    openAndConnect();
    ClCommChannel second;
    second.setQueueID(pipeQueue);
    second.setChannelSettings(QStringLiteral("PIPE:Bench"));
    second.openChannel();
    EXPECT_EQ(second.channelStatus(), ChannelStatus::Error);
    EXPECT_FALSE(second.IsOpen());
    // The refusal carries the library's start code for a worker that is still running, turned into
    // text. The first channel is then used in both directions, since a failed start must not have
    // stopped its worker or taken its data.
    EXPECT_EQ(second.channelLastError(),
        DeviceChannels::startFailureText(DeviceChannels::StartedWorker::pipe, CORVALIB_START_STILL_RUNNING));

    EXPECT_TRUE(transmitText(channel, "first"));
    EXPECT_EQ(server->receive(5), "first");
    server->send("still");
    EXPECT_EQ(receiveOnQueue(pipeQueue, 5), "still");
}

// The pipe folder below the runtime folder is made private when missing and refused when others
// may enter it, as the one under /tmp is: another user's server must not serve the user's pipes.
TEST_F(PipeChannelObject, aPipeFolderOthersMayEnterIsRefusedAndAMissingOneMadePrivate)
{
    // The server goes first because its socket lies in the tree that is removed next. The open
    // that follows has to create both folders itself, and still fails for lack of a server.
    server.reset();
    const std::string base = runtimeDir() + "/tessaline";
    std::filesystem::remove_all(base);
    channel.setQueueID(pipeQueue);
    channel.setChannelSettings(QStringLiteral("PIPE:Bench"));
    channel.openChannel();
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Error) << "no server yet";
    for (const std::string &folder : { base, base + "/pipe" }) {
        struct stat made
        {
        };
        ASSERT_EQ(stat(folder.c_str(), &made), 0) << folder;
        EXPECT_EQ(made.st_mode & 0777, 0700u) << folder;
    }

    // The text names the inner pipe folder in both rounds below, even when it is the parent that
    // others may enter, so one expected text serves for both.
    const std::string notPrivate = DeviceChannels::startFailureText(
        DeviceChannels::StartedWorker::pipe, CORVALIB_START_FOLDER_NOT_PRIVATE)
                                       .toStdString();
    EXPECT_NE(notPrivate.find(base + "/pipe"), std::string::npos) << notPrivate;
    for (const std::string &folder : { base, base + "/pipe" }) {
        SCOPED_TRACE(folder);
        // Without this reset the new server would be built while the old one still exists under
        // the same name, because the assignment destroys the old one last.
        server.reset();
        server = std::make_unique<PipeServer>("Bench");
        ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
        channel.openChannel();
        EXPECT_EQ(channel.channelStatus(), ChannelStatus::Error);
        EXPECT_EQ(channel.channelLastError().toStdString(), notPrivate);
        // The refusal has to come before a connection is made, so no client may be waiting. With
        // mode 0700 restored, the same channel reaches the same server, which shows that the mode
        // alone was the obstacle.
        EXPECT_FALSE(server->hasWaitingClient());
        ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
        openAndConnect();
        channel.closeChannel();
    }
}

} // namespace
