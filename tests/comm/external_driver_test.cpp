// The outside high-priority driver: the platform has none, so a start with the expert option on
// takes the program's "could not start" path; a fake driver shows what the engine does with one
// that attaches.

#include "comm/MdMain.h"
#include "platform/ProgramInfo.h"
#include "project/settings/SettingsStore.h"
#include "tests/comm/engine_test_support.h"
#include "tests/common/scoped_state.h"

using namespace tess::test;

namespace {

// Shared by the box of a failed start and by the question about the tap accessory.
const QString driverBoxTitle = QStringLiteral("Expert Options: High Priority Mode");

// Every case begins with the expert option on and two COM names that no port map backs, since the
// driver and not the system is to open them. A case that wants a driver installs a
// ScopedFakeDriver itself; without one the engine meets the platform's own answer.
class OutsideDriver : public EngineTest
{
protected:
    OutsideDriver()
    {
        ProgramSettings::expertExternalProcessMode = true;
        settings.CommChannelA = QStringLiteral("COM5");
        settings.CommChannelB = QStringLiteral("COM6");
        configure();
    }
};

TEST_F(OutsideDriver, noneCanBeStartedHereSoTheStartStopsWithItsBox)
{
    // No fake is installed in this case, so creating the driver fails for real.
    communication.startCommunication();

    EXPECT_TRUE(communication.communicationStopped());
    EXPECT_FALSE(communication.externalDriverAttached);
    EXPECT_EQ(communication.channel1()->channelStatus(), ChannelStatus::Closed);
    const QString text = QStringLiteral("Could not start external high priority process. Please contact our "
                                        "support (")
        + QString::fromUtf8(ProgramInfo::supportMailAddress)
        + QStringLiteral("), or change Communication Driver Mode back to 'internal'");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, text);
    EXPECT_EQ(boxes.shown[0].icon, MsgBoxIcon::critical);
    EXPECT_EQ(boxes.shown[0].title, driverBoxTitle);
    EXPECT_EQ(boxes.shown[0].helpTopic, 80);
    // The engine keeps the box's text as well, for callers that look at it after the start.
    EXPECT_EQ(communication.startErrorText, text);
    // The option stays on; the user changes it.
    EXPECT_TRUE(ProgramSettings::expertExternalProcessMode);
    EXPECT_EQ(window.refreshes, 1);
}

TEST_F(OutsideDriver, anAttachFailsWhenTheDriverOrAChannelRefusesOrIsMissing)
{
    ScopedFakeDriver fake { script };
    struct Case
    {
        const char *name;
        int32_t driverAnswer;
        int channels;
        int32_t channel2Answer;
        bool throws;
    };
    // An answer of 0 grants access and any other refuses, whether positive (1) or negative (-5).
    // The rows fail at different depths: at the driver, at the second channel's delivery, at the
    // second channel's code, and before there is a driver at all.
    const Case cases[] = {
        { "driver refuses the code", 1, 2, 0, false },
        { "one channel only", 0, 1, 0, false },
        { "channel 2 refuses the code", 0, 2, -5, false },
        { "driver does not start", 0, 2, 0, true },
    };
    for (const Case &c : cases) {
        // Assigned over and not replaced by a new object, because the installed factory holds a
        // reference to this one. It also drops the answers of the row before.
        script = DriverScript();
        script.driverAuthorizeResult = c.driverAnswer;
        script.channelsToGive = c.channels;
        script.channelAuthorizeResults = { 0, c.channel2Answer };
        script.throwOnCreate = c.throws;

        EXPECT_FALSE(communication.attachExternalDriver()) << c.name;
        EXPECT_FALSE(communication.externalDriverAttached) << c.name;
        // In the third row the driver and channel 1 had already agreed; a late refusal must let go
        // of them too, or the engine would keep half a driver.
        EXPECT_EQ(communication.externalDriver, nullptr) << c.name;
        EXPECT_EQ(communication.externalChannel1, nullptr) << c.name;
        EXPECT_EQ(communication.externalChannel2, nullptr) << c.name;
        // With nothing attached, channel numbers lead to the program's own channels again.
        EXPECT_EQ(communication.channelByNumber(1), communication.channel1()) << c.name;
    }
}

TEST_F(OutsideDriver, theAccessCodeIsTheBuildsUnlessTheSettingsGiveOne)
{
    ScopedFakeDriver fake { script };
    ASSERT_TRUE(communication.attachExternalDriver());
    communication.detachExternalDriver();
    const QString builtIn = QStringLiteral("tessalinehprm");
    // Three entries per attach: the driver and both channels are each given the same code.
    EXPECT_EQ(script.accessCodes, QStringList({ builtIn, builtIn, builtIn }));

    // Written to the user settings between two attaches of one engine, which shows that the code
    // is looked up at each attach and not once at the beginning.
    ASSERT_TRUE(SettingsStore::user().setValue(
        QStringLiteral("Expert"), QStringLiteral("ExternalDriverAccessCode"), QStringLiteral("othercode")));
    script.accessCodes.clear();
    ASSERT_TRUE(communication.attachExternalDriver());
    // The driver is still attached when the case ends. Its last log entry goes to the script,
    // which the fixture declares before the engine and so destroys after it.
    EXPECT_EQ(script.accessCodes, QStringList(3, QStringLiteral("othercode")));
}

TEST_F(OutsideDriver, aRunThroughTheDriverFollowsItsCallOrder)
{
    ScopedFakeDriver fake { script };
    // Monitoring uses both channels, so the whole order of calls shows.
    settings.CommType = 1;
    configure();

    communication.startCommunication();
    ASSERT_FALSE(communication.communicationStopped());
    EXPECT_TRUE(communication.externalDriverAttached);
    EXPECT_TRUE(boxes.shown.empty());
    const QString line1 = QStringLiteral("COM5:9600,NONE,8,1,OFF,63");
    const QString line2 = QStringLiteral("COM6:9600,NONE,8,1,OFF,63");
    // Channel 1 is authorized before channel 2 is asked for. Both get their settings once after
    // the attach and again just before they open. The queue number is set before the open, so that
    // no data can arrive without a queue. The priority rises only when both channels are open, and
    // the erase comes last to drop what arrived until then.
    EXPECT_EQ(script.calls,
        QStringList({
            QStringLiteral("driver create"),
            QStringLiteral("driver authorize"),
            QStringLiteral("driver getChannel"),
            QStringLiteral("channel 1 authorize"),
            QStringLiteral("driver getChannel"),
            QStringLiteral("channel 2 authorize"),
            QStringLiteral("channel 1 settings ") + line1,
            QStringLiteral("channel 2 settings ") + line2,
            QStringLiteral("channel 1 queue 1"),
            QStringLiteral("channel 1 watch 0"),
            QStringLiteral("channel 1 settings ") + line1,
            QStringLiteral("channel 1 open"),
            QStringLiteral("channel 1 rts 1 dtr 1"),
            QStringLiteral("channel 2 queue 2"),
            QStringLiteral("channel 2 watch 0"),
            QStringLiteral("channel 2 settings ") + line2,
            QStringLiteral("channel 2 open"),
            QStringLiteral("channel 2 rts 1 dtr 1"),
            QStringLiteral("driver priority 3"),
            QStringLiteral("driver rxQueueErase"),
        }));
    EXPECT_EQ(clock.waits, std::vector<double> { 25.0 });
    // The program's own channels stay closed.
    EXPECT_EQ(communication.channel1()->channelStatus(), ChannelStatus::Closed);

    // Emptied so that the next comparison sees the calls of the stop alone.
    script.calls.clear();
    communication.stopCommunication();
    EXPECT_TRUE(communication.communicationStopped());
    EXPECT_FALSE(communication.externalDriverAttached);
    // The way back: the priority is lowered first, both channels close before the queue is erased,
    // so nothing can fill it again, and the driver is released last because the channels belong to
    // it.
    EXPECT_EQ(script.calls,
        QStringList({ QStringLiteral("driver priority 0"), QStringLiteral("channel 1 close"),
            QStringLiteral("channel 2 close"), QStringLiteral("driver rxQueueErase"),
            QStringLiteral("driver released") }));
}

TEST_F(OutsideDriver, aChannelThatFailsDetachesTheDriverAndClosesTheOtherAgain)
{
    ScopedFakeDriver fake { script };
    settings.CommType = 1;
    configure();
    // The index counts from 0, so this is channel 2 on COM6; channel 1 opens before it.
    script.failOpen[1] = true;

    communication.startCommunication();
    EXPECT_TRUE(communication.communicationStopped());
    EXPECT_FALSE(communication.externalDriverAttached);
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The second sentence is the last error of the fake channel, which the engine puts behind the
    // port's name.
    EXPECT_EQ(boxes.shown[0].text,
        QStringLiteral("The communication port COM6 could not be opened. Device not available."));
    EXPECT_EQ(boxes.shown[0].icon, MsgBoxIcon::critical);
    EXPECT_EQ(boxes.shown[0].helpTopic, 0);
    const qsizetype failed = script.calls.indexOf(QStringLiteral("channel 2 open"));
    ASSERT_GE(failed, 0);
    // Only what follows the failed open is compared. Channel 2 gets no close, as it never opened,
    // and neither the priority nor the queue is touched.
    EXPECT_EQ(script.calls.mid(failed + 1),
        QStringList({ QStringLiteral("channel 1 close"), QStringLiteral("driver released") }));
}

TEST_F(OutsideDriver, theStopWaitsForTheTransmitterWithinItsBoundUnlessQuitting)
{
    ScopedFakeDriver fake { script };
    // The transmitter never reports empty here, so only the bound can end the wait.
    script.transmitterEmpty = false;
    for (const bool quitting : { false, true }) {
        ScopedValue<bool> quit { MdMain::current().quitRequested, quitting };
        communication.startCommunication();
        ASSERT_FALSE(communication.communicationStopped());
        // Drops the settling wait of the start, which would fail the check for 2.0 and enlarge the
        // sum.
        clock.waits.clear();
        window.repeatResets = 0;

        communication.stopCommunication();
        EXPECT_TRUE(communication.communicationStopped());
        double waited = 0;
        for (const double wait : clock.waits) {
            EXPECT_EQ(wait, 2.0);
            waited += wait;
        }
        if (quitting) {
            // A program that is quitting neither waits for the transmitter nor resets the repeated
            // sending.
            EXPECT_EQ(waited, 0.0);
            EXPECT_EQ(window.repeatResets, 0);
        } else {
            // Steps of 2.0 reach the bound of 100 after 50 waits; the upper limit leaves room for
            // one more step, 51 waits or 102.
            EXPECT_GE(waited, 100.0);
            EXPECT_LE(waited, 102.0);
            EXPECT_EQ(window.repeatResets, 1);
        }
    }
}

TEST_F(OutsideDriver, theKeyboardConsoleComesBackInSendReceiveModeOnly)
{
    ScopedFakeDriver fake { script };
    communication.startCommunication();
    communication.keyboardConsoleOn = true;
    communication.stopCommunication();
    // The stop switches the console off but remembers that it was on, and the next start in this
    // mode brings it back.
    EXPECT_FALSE(communication.keyboardConsoleOn);

    communication.startCommunication();
    EXPECT_TRUE(communication.keyboardConsoleOn);
    // Starting again while running changes nothing but the main window's look.
    window.refreshes = 0;
    script.calls.clear();
    communication.startCommunication();
    EXPECT_TRUE(script.calls.empty());
    EXPECT_EQ(window.refreshes, 1);
    communication.stopCommunication();

    // The stop before this saved the console as on, so it is the mode that keeps it off now.
    settings.CommType = 1;
    communication.startCommunication();
    EXPECT_FALSE(communication.keyboardConsoleOn);
    communication.stopCommunication();
}

TEST_F(OutsideDriver, aMonitoredTapAccessoryAsksToRunWithoutIt)
{
    ScopedFakeDriver fake { script };
    settings.CommType = 1;
    settings.CommChannelA = QStringLiteral("WTP0");
    configure();
    const QString question
        = QStringLiteral("You cannot use external process / high priority mode for Tap "
                         "Kestro / Wendel-Tap devices. Switch Communication Driver Mode back "
                         "to 'internal' and continue? ");

    // The first answer refuses the switch, the second run further down accepts it.
    boxes.script = { MsgBoxResult::cancel };
    communication.startCommunication();
    EXPECT_TRUE(communication.communicationStopped());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, question);
    EXPECT_EQ(boxes.shown[0].buttons, MsgBoxButtons::okCancel);
    EXPECT_EQ(boxes.shown[0].defaultButton, 1);
    EXPECT_EQ(boxes.shown[0].icon, MsgBoxIcon::exclamation);
    EXPECT_EQ(boxes.shown[0].title, driverBoxTitle);
    EXPECT_EQ(boxes.shown[0].helpTopic, 80);
    EXPECT_TRUE(ProgramSettings::expertExternalProcessMode);
    // The question comes before the driver is created: after Cancel the log does not even hold
    // "driver create".
    EXPECT_TRUE(script.calls.isEmpty());

    // OK runs the own channels: the accessory is not there, so its port reports the failure.
    boxes.shown.clear();
    boxes.script = { MsgBoxResult::ok };
    communication.startCommunication();
    // OK changes the setting itself, so later starts run without the driver and do not ask again.
    EXPECT_FALSE(ProgramSettings::expertExternalProcessMode);
    EXPECT_TRUE(script.calls.isEmpty());
    // The question comes first and the port's failure second.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_TRUE(
        boxes.shown[1].text.startsWith(QStringLiteral("The communication port WTP0 could not be opened. ")))
        << boxes.shown[1].text.toStdString();
}

} // namespace
