// Snapshot mode and the end of a run through the program on a pseudo-terminal COM port: a
// snapshot ends with the receive loop or the send turn that fills a window, and what was sent
// last reaches the windows when communication stops. And the clock of what the program reports
// while it runs.

#include "display/CommWindows.h"
#include "display/LogFiles.h"
#include "sequence/modSequenceManagement.h"
#include "tests/comm/fake_time_base.h"
#include "tests/common/pty_peer.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/scoped_core_library.h"
#include "tests/common/sequence_lists.h"
#include "tests/ui/main_window_fixture.h"

#include <QDeadlineTimer>
#include <QLabel>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

class RunOnPty : public uitest::LoadedMainWindow
{
protected:
    RunOnPty()
    {
        modSequenceManagement::allocateSequenceLists();
        EXPECT_TRUE(coreLibrary.start());
        tess::test::writePortMap({ "COM5=" + line.slavePath() });
        ProgramSettings::commSettings.CommChannelA = QStringLiteral("COM5");
        communication.setupCommChannelObjects();
        communication.initSendQueue();
        // Binary shows nine characters a byte: a few thousand bytes fill a snapshot.
        ProgramSettings::commWindowModeEnabled = { true, true, true, true };
        window->commWindows().updateAfterOptionsChanged();
        window->show();
    }
    // The channels close before the library binding goes.
    ~RunOnPty() override
    {
        communication.stopCommunication();
        modSequenceManagement::allocateSequenceLists();
    }

    // Arms a snapshot on the receive sequence "A" and triggers it with an "A" from the line.
    void triggerSnapshot()
    {
        tess::test::addReceive(QStringLiteral("Trigger"), -1, { 'A' });
        window->setPendingCommand(QStringLiteral("SnapStart"));
        window->executeToolbarCommand();
        ASSERT_TRUE(communication.snapshotArmed)
            << (boxes.shown.empty() ? std::string() : boxes.shown[0].text.toStdString());
        line.write("A");
        ASSERT_TRUE(idleUntil([this] { return communication.snapshotTriggered; }));
        EXPECT_FALSE(communication.communicationStopped());
    }

    // Runs step until done answers true; false when that takes longer than a generous limit.
    static bool runUntil(const std::function<void()> &step, const std::function<bool()> &done)
    {
        const QDeadlineTimer limit(20000);
        while (!done() && !limit.hasExpired())
            step();
        return done();
    }
    bool idleUntil(const std::function<bool()> &done)
    {
        return runUntil([this] { main.idleProcessing(); }, done);
    }

    QString statusText() const
    {
        return window->findChild<QLabel *>(QStringLiteral("sbStatusBar_1"))->text();
    }

    tess::test::ScopedCoreLibrary coreLibrary;
    tess::test::PtyPeer line;
};

TEST_F(RunOnPty, aSnapshotEndsWithTheReceiveLoopThatFillsAWindow)
{
    triggerSnapshot();
    EXPECT_EQ(statusText(), QStringLiteral("Taking snapshot ..."));

    // 8000 bytes make 72000 characters in the Binary window.
    line.write(std::string(8000, 'x'));
    ASSERT_TRUE(idleUntil([this] { return communication.communicationStopped(); }));
    EXPECT_FALSE(communication.snapshotArmed);
    EXPECT_TRUE(communication.snapshotTriggered);
    EXPECT_EQ(statusText(), QStringLiteral("Snapshot complete"));
}

TEST_F(RunOnPty, aSnapshotEndsWithTheSendTurnThatFillsAWindow)
{
    triggerSnapshot();
    // The header of each sent sequence outputs the one before it: 36000 Binary characters each.
    const ClSequence block = tess::test::sequenceOf(tess::test::Elements(4000, 'B'));
    for (int i = 0; i < 3; ++i)
        communication.enqueueSendSequence(-1, block);

    // The far end takes what is sent, so that the transmitter empties for the next sequence.
    std::atomic<bool> reading = true;
    std::thread farEnd([&] {
        while (reading)
            line.read(4000, std::chrono::milliseconds(20));
    });
    bool stoppedRunning = false;
    const bool stopped = runUntil(
        [&] {
            const bool running = !communication.communicationStopped();
            communication.processSendQueue();
            stoppedRunning = running && communication.communicationStopped();
        },
        [this] { return communication.communicationStopped(); });
    reading = false;
    farEnd.join();
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(stoppedRunning) << "the send turn itself stops";
    EXPECT_FALSE(communication.snapshotArmed);
    EXPECT_TRUE(communication.snapshotTriggered);
    EXPECT_EQ(statusText(), QStringLiteral("Snapshot complete"));
}

TEST_F(RunOnPty, whatWasSentJustBeforeTheStopReachesTheWindows)
{
    window->setPendingCommand(QStringLiteral("Start"));
    window->executeToolbarCommand();
    ASSERT_FALSE(communication.communicationStopped());
    communication.enqueueSendSequence(-1, tess::test::sequenceOf({ 'H', 'i' }));
    ASSERT_TRUE(runUntil([this] { communication.processSendQueue(); },
        [this] { return communication.sendQueue.queueEmpty(); }));
    EXPECT_EQ(line.readText(2), "Hi");

    window->execUserStop();
    main.idleProcessing();
    EXPECT_TRUE(window->commWindows().rtfWin(0)->windowText().endsWith(QStringLiteral("Hi")))
        << window->commWindows().rtfWin(0)->windowText().toStdString();
    EXPECT_TRUE(window->commWindows().rtfWin(1)->windowText().endsWith(QStringLiteral("48 69 ")))
        << window->commWindows().rtfWin(1)->windowText().toStdString();
}

// Reports and the logs' information lines stamp "now" with the clock the data are stamped with,
// which the engine reads through its time base while communication runs.
class ClockedMainWindow : public uitest::LoadedMainWindow
{
protected:
    tess::test::FakeTimeBase timeBase;
    ScopedInstall<TimeBase> installedTimeBase { timeBase };
};

TEST_F(ClockedMainWindow, stampsOfNowComeFromTheEnginesTimeBaseWhileRunning)
{
    timeBase.reading = { 2001, 2, 0, 3, 4, 5, 6, 789 };
    communication.commStopped = 0;
    communication.printReport(QStringLiteral("Test report"));
    window->copyCommWindowBuffers();
    const QString shown = window->commWindows().rtfWin(0)->windowText();
    EXPECT_TRUE(shown.contains(QStringLiteral("04:05:06"))) << shown.toStdString();
    const QByteArray started = LogFiles::current().getLogInfoText(0, false);
    EXPECT_TRUE(started.contains("04:05:06")) << started.toStdString();
    communication.commStopped = 1;
}

} // namespace
