#include "comm/MdCommunication.h"
#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeInternalErrorReporter.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/InternalError.h"
#include "tests/common/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

class CommSettingsTexts : public testing::Test
{
protected:
    ~CommSettingsTexts() override { ProgramSettings::commSettings = CommSettingsRecord(); }
    CommSettingsRecord &settings = ProgramSettings::commSettings;
};

} // namespace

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

TEST(MdCommunication, stoppingKeepsTheConsoleForTheNextStart)
{
    MdCommunication communication;
    communication.createChannelObjects();
    communication.commStopped = 0;
    communication.keyboardConsoleOn = true;
    communication.snapshotArmed = true;
    communication.externalDriverAttached = true;

    communication.stopCommunication();

    EXPECT_TRUE(communication.communicationStopped());
    EXPECT_TRUE(communication.keyboardConsoleSaved);
    EXPECT_FALSE(communication.keyboardConsoleOn);
    EXPECT_FALSE(communication.snapshotArmed);
    EXPECT_FALSE(communication.externalDriverAttached);

    // Stopped already: nothing changes.
    communication.keyboardConsoleSaved = false;
    communication.stopCommunication();
    EXPECT_FALSE(communication.keyboardConsoleSaved);
}

TEST(MdCommunication, firmwareVersionsCompareAsNumbers)
{
    struct Case
    {
        const char *version;
        bool update;
    };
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
    EXPECT_EQ(MdCommunication::baudRateIndex(QStringLiteral("9601")), 6);
    EXPECT_EQ(MdCommunication::longToText(-42), QStringLiteral("-42"));
}

TEST_F(CommSettingsTexts, devicePortsCarryTheLineParameters)
{
    EXPECT_EQ(MdCommunication::channelSettingsString(0), QStringLiteral("COM1:9600,NONE,8,1,OFF,63"));
    EXPECT_EQ(MdCommunication::channelSettingsString(1), QStringLiteral("COM2:9600,NONE,8,1,OFF,63"));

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
    settings.CommChannelA = QStringLiteral("COM7");
    settings.CommSpeed = 19200;
    communication.setupCommChannelObjects();

    EXPECT_EQ(communication.channel1()->channelSettings(), QStringLiteral("COM7:19200,NONE,8,1,OFF,63"));
    EXPECT_EQ(communication.channel2()->channelSettings(), QStringLiteral("COM2:19200,NONE,8,1,OFF,63"));
}
