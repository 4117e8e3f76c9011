/*
 * Checks the idle pass of MdMain and the main loop that repeats it. The pump, turns and window are
 * fakes that write what they are asked into one shared log, so a test can compare the exact order
 * of steps. A pass handles events, updates the display, takes the communication turns if running,
 * may wait, and ends with the pending command. Hooks in the pump let a test set quitRequested or
 * start another pass at a chosen point within a pass.
 */
#include "comm/MdMain.h"
#include "platform/ScopedInstall.h"
#include "project/settings/ProgramSettings.h"
#include "tests/comm/idle_test_support.h"
#include "tests/comm/recording_display.h"
#include "tests/common/qstring_printer.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Fixture whose fakes share one log, declared first because the others refer to it.
class IdlePass : public testing::Test
{
protected:
    // The switch is a static setting that some tests turn on, so it is put back for the tests that
    // follow.
    ~IdlePass() override { ProgramSettings::showFrameErrors = false; }

    PassLog log;
    RecordingPump pump { log };
    ScriptedTurns turns { log };
    RecordingWindow window { log };
    tess::test::RecordingDisplay display;
    ScopedInstall<MainWindowServices> installedWindow { window };
    ScopedInstall<CommDisplay> installedDisplay { display };
    MdMain main { pump, turns };
};

} // namespace

TEST_F(IdlePass, waitsByStateSwitchAndLoad)
{
    // With the switch off, a pass sleeps 1 when stopped or idle and goes straight on while data
    // arrives. With it on, a pass does wait: 15 when stopped or idle, but 5 while data arrives.
    struct Case
    {
        bool stopped;
        bool waitSwitch;
        bool receiveIdle;
        const char *wait; // nullptr: goes on at once
    };
    const Case cases[] = {
        { true, false, true, "sleep 1" },
        { true, true, true, "wait 15" },
        { false, false, true, "sleep 1" },
        { false, false, false, nullptr },
        { false, true, true, "wait 15" },
        { false, true, false, "wait 5" },
    };
    for (const Case &c : cases) {
        // The log is shared by all cases, so the calls of the previous one have to go.
        log.calls.clear();
        turns.stopped = c.stopped;
        turns.receiveIdle = c.receiveIdle;
        ProgramSettings::showFrameErrors = c.waitSwitch;

        main.idleProcessing();

        const QStringList waits = log.calls.filter(QRegularExpression(QStringLiteral("^(wait|sleep)")));
        const QStringList expected = c.wait ? QStringList { QLatin1String(c.wait) } : QStringList {};
        EXPECT_EQ(waits, expected) << c.stopped << c.waitSwitch << c.receiveIdle;
    }
}

TEST_F(IdlePass, runningPassTakesItsTurnsInOrder)
{
    // Running with data arriving is the one combination without a wait, which leaves just the
    // turns in the log.
    turns.stopped = false;
    turns.receiveIdle = false;
    main.idleProcessing();

    EXPECT_EQ(log.calls,
        (QStringList { "events", "indicators", "copy", "receive", "send queue", "repeated sends", "supervise",
            "command" }));
}

TEST_F(IdlePass, stoppedPassRunsNoTurn)
{
    main.idleProcessing();

    EXPECT_EQ(log.calls, (QStringList { "events", "indicators", "copy", "sleep 1", "command" }));
}

TEST_F(IdlePass, quitSetWhileEventsRunEndsThePassAtOnce)
{
    turns.stopped = false;
    // Quit is set inside the first step, so nothing after the events may run, not even the display
    // update.
    pump.onProcess = [&] { main.quitRequested = true; };
    main.idleProcessing();

    EXPECT_EQ(log.calls, QStringList { "events" });
}

TEST_F(IdlePass, quitSetDuringTheWaitDropsThePendingCommand)
{
    // Selects the wait through the pump, whose hook then sets quit in the middle of the pass.
    ProgramSettings::showFrameErrors = true;
    pump.onWait = [&] { main.quitRequested = true; };
    main.idleProcessing();

    EXPECT_EQ(log.calls, (QStringList { "events", "indicators", "copy", "wait 15" }));
}

TEST_F(IdlePass, loggingWithDisabledWindowsCopiesNothing)
{
    display.windowsDisabled = true;
    main.idleProcessing();

    EXPECT_FALSE(log.calls.contains(QStringLiteral("copy")));
    EXPECT_TRUE(log.calls.contains(QStringLiteral("command")));
}

TEST_F(IdlePass, aPassStartedInsideAPassReturnsAtOnce)
{
    // The counter lets only the first event step start an inner pass. Had the inner pass gone
    // ahead, the log would hold events and command twice.
    int nested = 0;
    pump.onProcess = [&] {
        if (nested++ == 0)
            main.idleProcessing();
    };
    main.idleProcessing();

    EXPECT_EQ(log.calls.count(QStringLiteral("events")), 1);
    EXPECT_EQ(log.calls.count(QStringLiteral("command")), 1);
    // The guard is released: the next pass runs.
    main.idleProcessing();
    EXPECT_EQ(log.calls.count(QStringLiteral("events")), 2);
}

TEST_F(IdlePass, mainLoopRefreshesMarksStartedAndRunsUntilQuit)
{
    int passes = 0;
    // Quit comes during the events of the third pass, which ends there. That gives three passes
    // but only two commands.
    pump.onProcess = [&] {
        if (++passes == 3)
            main.quitRequested = true;
    };
    main.runMainLoop();

    EXPECT_TRUE(window.mainLoopStarted());
    EXPECT_EQ(log.calls.first(), QStringLiteral("refresh"));
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(log.calls.count(QStringLiteral("command")), 2);
}

TEST_F(IdlePass, mainLoopReturnsAtOnceWhenQuitting)
{
    // Quit is checked before anything else, so there is neither a refresh nor a mark that the loop
    // has started.
    main.quitRequested = true;
    main.runMainLoop();

    EXPECT_TRUE(log.calls.isEmpty());
    EXPECT_FALSE(window.mainLoopStarted());
}
