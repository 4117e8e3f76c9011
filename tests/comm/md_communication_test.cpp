/*
 * Checks the texts and numbers derived for a communication channel, the monitor for slow cycles,
 * and the creation and release of the channel objects. The settings texts come from static
 * functions that read one global settings record: a test changes fields, then asks for the text of
 * index 0 or 1. Since that record outlives each test, the tests that change it share a fixture
 * that restores the defaults. The slow-cycle test moves an installed fake clock by hand, so
 * nothing waits.
 */
#include "comm/MdCommunication.h"
#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeInternalErrorReporter.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/InternalError.h"
#include "tests/comm/fake_time_base.h"
#include "tests/common/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

class CommSettingsTexts : public testing::Test
{
protected:
    // Also runs after a failed assertion, so changed fields do not reach a later test that expects
    // the defaults.
    ~CommSettingsTexts() override { ProgramSettings::commSettings = CommSettingsRecord(); }
    CommSettingsRecord &settings = ProgramSettings::commSettings;
};

} // namespace

// Channel numbers count from 1 here, while channelSettingsString takes the index 0 or 1. A number
// without a channel gives null instead of an error, and so does number 1 after the release, so
// callers must check the pointer.
TEST(MdCommunication, releasingTheChannelObjectsTwiceIsHarmless)
{
    MdCommunication communication;
    communication.createChannelObjects();
    ASSERT_NE(communication.channelByNumber(1), nullptr);
    EXPECT_EQ(communication.channelByNumber(2), communication.channel2());
    EXPECT_EQ(communication.channelByNumber(3), nullptr);
    EXPECT_EQ(communication.channelByNumber(0), nullptr);

    communication.releaseChannelObjects();
    communication.releaseChannelObjects();
    EXPECT_EQ(communication.channelByNumber(1), nullptr);
}

TEST(MdCommunication, initialStateIsStoppedWithConsoleAndSnapshotOff)
{
    MdCommunication communication;
    communication.commStopped = 0;
    communication.keyboardConsoleOn = true;
    communication.snapshotArmed = true;
    communication.userControlMode = 0;
    communication.initCommState();

    EXPECT_TRUE(communication.communicationStopped());
    EXPECT_FALSE(communication.keyboardConsoleOn);
    EXPECT_FALSE(communication.snapshotArmed);
    EXPECT_EQ(communication.userControlMode, 1);
}

TEST(MdCommunication, firmwareVersionsCompareAsNumbers)
{
    struct Case
    {
        const char *version;
        bool update;
    };
    // Comparing as text would fail for two of these: "9" sorts after "26" and "100" before it. A
    // blank version offers no update, while a text that is not a number, such as beta, does.
    const Case cases[] = { { "", false }, { "  ", false }, { "25", true }, { "25 ", true }, { "9", true },
        { "26", false }, { "100", false }, { "beta", true } };
    for (const Case &c : cases)
        EXPECT_EQ(MdCommunication::kestroFirmwareUpdateAvailable(QString::fromUtf8(c.version)), c.update)
            << c.version;
}

TEST(MdCommunication, nameTablesGiveEmptyTextsOutsideThem)
{
    EXPECT_EQ(MdCommunication::baudRateName(0), QStringLiteral("110"));
    EXPECT_EQ(MdCommunication::baudRateName(14), QStringLiteral("230400"));
    EXPECT_EQ(MdCommunication::baudRateName(15), QString());
    EXPECT_EQ(MdCommunication::parityName(2), QStringLiteral("None"));
    EXPECT_EQ(MdCommunication::parityName(-1), QString());
    EXPECT_EQ(MdCommunication::dataBitsName(4), QStringLiteral("8"));
    EXPECT_EQ(MdCommunication::stopBitsName(1), QStringLiteral("1.5"));
    EXPECT_EQ(MdCommunication::flowControlName(6), QStringLiteral("RTS high while sending"));
    EXPECT_EQ(MdCommunication::flowControlName(7), QString());
    EXPECT_EQ(MdCommunication::signalLevelName(2), QStringLiteral("2-Inverted"));
    EXPECT_EQ(MdCommunication::baudRateIndex(QStringLiteral(" 115200 ")), 13);
    // A rate that is not in the table gives index 6 and not a negative number, so the result can
    // still be used as an index.
    EXPECT_EQ(MdCommunication::baudRateIndex(QStringLiteral("9601")), 6);
    EXPECT_EQ(MdCommunication::longToText(-42), QStringLiteral("-42"));
}

TEST_F(CommSettingsTexts, devicePortsCarryTheLineParameters)
{
    EXPECT_EQ(MdCommunication::channelSettingsString(0), QStringLiteral("COM1:9600,NONE,8,1,OFF,63"));
    EXPECT_EQ(MdCommunication::channelSettingsString(1), QStringLiteral("COM2:9600,NONE,8,1,OFF,63"));

    // These three fields and the flow control are indexes that become words: parity 0 gives EVEN,
    // data bits 3 gives 7, stop bits 2 gives 2. CommSpeed holds the rate itself, except that 0 is
    // written as NONE.
    settings.CommFlowControl = 2;
    settings.CommParity = 0;
    settings.CommDataBits = 3;
    settings.CommStopBits = 2;
    EXPECT_EQ(MdCommunication::serialParameterString(), QStringLiteral("9600,EVEN,7,2,RTSCTS,63"));
    settings.CommType = 1; // Monitoring only listens
    EXPECT_EQ(MdCommunication::serialParameterString(), QStringLiteral("9600,EVEN,7,2,OFF,63"));
    settings.CommType = 0;
    settings.CommFlowControl = 6;
    EXPECT_EQ(MdCommunication::serialParameterString(), QStringLiteral("9600,EVEN,7,2,RTSSEND,63"));

    settings.CommSpeed = 0;
    EXPECT_EQ(MdCommunication::channelSettingsString(0), QStringLiteral("COM1:NONE"));
    settings.CommChannelA = QStringLiteral("WTP0");
    // With WTP0 on channel A the parameters stay after NONE and the signaling level is added at
    // the end. Channel B gets the same long form although it is still COM2, so its text depends on
    // more than its own port name.
    settings.WendelTapSignalingLevel = 1;
    EXPECT_EQ(MdCommunication::channelSettingsString(0), QStringLiteral("WTP0:NONE,EVEN,7,2,RTSSEND,63,1"));
    EXPECT_EQ(MdCommunication::channelSettingsString(1), QStringLiteral("COM2:NONE,EVEN,7,2,RTSSEND,63,1"));

    settings.CommChannelB = QStringLiteral("SERVER:5000");
    EXPECT_EQ(MdCommunication::channelSettingsString(1), QStringLiteral("SERVER:5000"));
}

TEST_F(CommSettingsTexts, anotherChannelIndexIsAnInternalError)
{
    FakeInternalErrorReporter reporter;
    ScopedInstall<InternalErrorReporter> installed(reporter);
    EXPECT_THROW(MdCommunication::channelSettingsString(2), InternalErrorException);
    ASSERT_EQ(reporter.reports.size(), 1u);
    EXPECT_TRUE(reporter.reports[0].contains(QStringLiteral("setupCommChannelObjects: Illegal channel no.")));
    EXPECT_TRUE(reporter.reports[0].contains(QStringLiteral("in module frmMain")));
}

TEST_F(CommSettingsTexts, channelObjectsTakeTheProjectsSettings)
{
    MdCommunication communication;
    communication.createChannelObjects();
    // The objects exist before the settings change, so setupCommChannelObjects must read the
    // record when it is called.
    settings.CommChannelA = QStringLiteral("COM7");
    settings.CommSpeed = 19200;
    communication.setupCommChannelObjects();

    EXPECT_EQ(communication.channel1()->channelSettings(), QStringLiteral("COM7:19200,NONE,8,1,OFF,63"));
    EXPECT_EQ(communication.channel2()->channelSettings(), QStringLiteral("COM2:19200,NONE,8,1,OFF,63"));
}

TEST(MdCommunication, theBitTimeComesFromAPositiveBaudRateOfAComPort)
{
    struct Case
    {
        const char *settings;
        int64_t bitTime; // 1/10000 ms
    };
    // The value is 10,000,000 divided by the baud rate, rounded to the nearest whole number: 9600
    // gives 1041.67, so 1042, and 110 gives 90909.09, so 90909.
    const Case cases[] = {
        { "COM1:9600,NONE,8,1,OFF,63", 1042 },
        { "com3:115200", 87 },
        { "COM1:19200,EVEN,7,2", 521 },
        { "COM1:110", 90909 },
        // No baud rate: no bit time, and no division by it.
        { "COM1:NONE", 0 },
        { "COM1:NONE,EVEN,8,1,OFF,63", 0 },
        { "COM1", 0 },
        { "COM1:0,NONE,8,1", 0 },
        { "COM1:-300", 0 },
        { "COM1:fast", 0 },
        // Only COM ports are timed by the program.
        { "TAP0:9600", 0 },
        { "SERVER:9600", 0 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(MdCommunication::bitTimeOf(QString::fromUtf8(c.settings)), c.bitTime) << c.settings;
}

TEST(MdCommunication, fiveSlowCyclesMoreThanFastOnesRaiseTheOverloadFlag)
{
    tess::test::FakeTimeBase clock;
    ScopedInstall<TimeBase> installed(clock);
    MdCommunication communication;
    auto cycle = [&](bool slow) {
        communication.markCycleStart();
        clock.seconds += slow ? 1.5 : 0.2;
        communication.updateLoadMonitor();
    };
    struct Case
    {
        int32_t startCount;
        const char *cycles; // s slow, f fast
        bool raised;
        int32_t count;
    };
    // A slow cycle adds 1, a fast one takes 1 off, and reaching 5 raises the flag and returns the
    // count to 0. For ssssfss the count runs to 4, then 3, 4, 5. From -4, ssf gives -3, -2 and
    // then 0: a single fast cycle ends the grace.
    const Case cases[] = {
        { 0, "ssss", false, 4 },
        { 0, "sssss", true, 0 },
        { 0, "sssfss", false, 4 },
        { 0, "ssssfss", true, 0 },
        // Grace after a resize or a logging start.
        { -4, "ssssssss", false, 4 },
        { -4, "sssssssss", true, 0 },
        { -4, "ssf", false, 0 },
    };
    for (const Case &c : cases) {
        // Clears the flag a previous case may have raised. The start count is set afterwards so
        // that the reset cannot replace it.
        communication.resetLoadMonitor();
        communication.slowCycleCount = c.startCount;
        for (const char *step = c.cycles; *step != '\0'; ++step)
            cycle(*step == 's');
        EXPECT_EQ(communication.displayTooSlow, c.raised) << c.startCount << c.cycles;
        EXPECT_EQ(communication.slowCycleCount, c.count) << c.startCount << c.cycles;
    }
    // Just past midnight the difference is negative: a short cycle.
    communication.resetLoadMonitor();
    // The clock restarts at midnight, so 0.6 s of real time reads as 0.5 - 86399.9 = -86399.4.
    clock.seconds = 86399.9;
    communication.markCycleStart();
    clock.seconds = 0.5;
    EXPECT_FALSE(communication.cycleTooLong());
}
