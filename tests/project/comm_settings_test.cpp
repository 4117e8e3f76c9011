/*
 * Checks how the communication settings travel between the user's store, one program-wide record
 * and the two channel objects. Loading fills the record from the store, with defaults for what is
 * missing; validating corrects a record that came from elsewhere; saving writes it back. Loading
 * and validating also hand the channel texts to the installed channels, so the fixture creates and
 * installs those first. The record outlives each test, so a test loads it or sets the fields it
 * checks.
 */
#include "comm/ChannelSettingsString.h"
#include "comm/MdCommunication.h"
#include "platform/ScopedInstall.h"
#include "project/CommSettings.h"
#include "project/settings/ProgramSettings.h"
#include "project/settings/SettingsStore.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/scoped_user_settings.h"

#include <gtest/gtest.h>

namespace PS = ProgramSettings;

namespace {

class CommSettings : public testing::Test
{
protected:
    CommSettings() { communication.createChannelObjects(); }

    // Declared first, so it is built before the other members and destroyed after them.
    tess::test::ScopedUserSettings settings;

    static void store(const char *key, const char *value)
    {
        ASSERT_TRUE(SettingsStore::user().setValue(
            QStringLiteral("Communication"), QLatin1String(key), QString::fromUtf8(value)));
    }
    static std::optional<QString> stored(const char *key)
    {
        return SettingsStore::user().value(QStringLiteral("Communication"), QLatin1String(key));
    }

    // A reference to the global record, not a copy: what a test writes here is what the load,
    // validate and save functions work on.
    CommSettingsRecord &record = PS::commSettings;
    MdCommunication communication;
    // Refers to the object above and must stay below it, so that it is destroyed first.
    ScopedInstall<MdCommunication> installed { communication };
};

} // namespace

TEST_F(CommSettings, anEmptyStoreGivesTheDefaultsAndTheChannelObjectsTheirTexts)
{
    // A leftover value, to show that loading replaces a field even when the store has nothing for
    // it.
    record.CommChannelA = QStringLiteral("COM9");
    PS::loadCommSettings();

    EXPECT_EQ(record.CommType, 0);
    EXPECT_EQ(record.CommChannelA, QStringLiteral("COM1"));
    EXPECT_EQ(record.CommChannelB, QStringLiteral("COM2"));
    EXPECT_EQ(record.CommSpeed, 9600);
    EXPECT_EQ(record.CommParity, 2);
    EXPECT_EQ(record.CommParErrChar, 63);
    EXPECT_EQ(record.CommDataBits, 4);
    EXPECT_EQ(record.CommStopBits, 0);
    EXPECT_EQ(record.CommFlowControl, 0);
    // The record holds table indexes, the channel text their meanings: parity 2 is NONE, data bits
    // 4 is 8, stop bits 0 is 1, flow control 0 is OFF. The speed and the error character 63 go in
    // as they are.
    EXPECT_EQ(communication.channel1()->channelSettings(), QStringLiteral("COM1:9600,NONE,8,1,OFF,63"));
    EXPECT_EQ(communication.channel2()->channelSettings(), QStringLiteral("COM2:9600,NONE,8,1,OFF,63"));
}

TEST_F(CommSettings, legacyPortNumbersNameTheChannels)
{
    store("CommPortA", "5");
    PS::loadCommSettings();
    EXPECT_EQ(record.CommChannelA, QStringLiteral("COM5"));
    EXPECT_EQ(record.CommChannelB, QStringLiteral("COM2"));

    // The old port number 5 is still in the store; a channel name beside it takes precedence.
    store("CommChannelA", "TAP0");
    PS::loadCommSettings();
    EXPECT_EQ(record.CommChannelA, QStringLiteral("TAP0"));
}

// Two ways to correct a value: the indexes move to the nearest end of their range (parity 7 to 4,
// data bits 0 to 1, stop bits -1 to 0), while the error character 300 and the signalling level 5
// fall back to 63 and 0. Blanks around an alias or a number are dropped.
TEST_F(CommSettings, storedValuesAreHeldInRange)
{
    store("CommParity", "7");
    store("CommDataBits", "0");
    store("CommStopBits", "-1");
    store("CommParErrChar", "300");
    store("WendelTapSignalingLevel", "5");
    store("ChannelAliasA", "  left  ");
    store("CommFlowControl", " 3 ");
    PS::loadCommSettings();

    EXPECT_EQ(record.CommParity, 4);
    EXPECT_EQ(record.CommDataBits, 1);
    EXPECT_EQ(record.CommStopBits, 0);
    EXPECT_EQ(record.CommParErrChar, 63);
    EXPECT_EQ(record.WendelTapSignalingLevel, 0);
    EXPECT_EQ(record.ChannelAliasA, QStringLiteral("left"));
    EXPECT_EQ(record.CommFlowControl, 3);
}

// A replaced channel gets a port the other one does not use: beside COM7 the second becomes COM2,
// but beside COM2 it becomes COM1. Lower case com3 is not accepted as a port name. With type 0,
// flow control 2 drops to 0 where channel A came in as SERVER:5000 or TAP0 and stays for COM2 and
// COM7; type 1 keeps it even with SERVER:5000.
TEST_F(CommSettings, validationReplacesChannelsThatAreNoDevicePorts)
{
    struct Case
    {
        int32_t commType;
        const char *channelA;
        const char *channelB;
        const char *expectedA;
        const char *expectedB;
        int32_t expectedFlow;
    };
    const Case cases[] = {
        { 0, "SERVER:5000", "COM3", "COM1", "COM3", 0 },
        { 1, "SERVER:5000", "COM3", "COM1", "COM3", 2 },
        { 0, "COM2", "xyz", "COM2", "COM1", 2 },
        { 0, "COM7", "xyz", "COM7", "COM2", 2 },
        { 0, "COM7", "com3", "COM7", "COM2", 2 },
        { 0, "TAP0", "TAP1", "TAP0", "TAP1", 0 },
    };
    for (const Case &c : cases) {
        // The record is shared by the rows, so each starts from a fresh one.
        record = CommSettingsRecord();
        record.CommType = c.commType;
        record.CommChannelA = QString::fromUtf8(c.channelA);
        record.CommChannelB = QString::fromUtf8(c.channelB);
        record.CommFlowControl = 2;
        PS::validateCommSettings();
        EXPECT_EQ(record.CommChannelA, QLatin1String(c.expectedA)) << c.channelA;
        EXPECT_EQ(record.CommChannelB, QLatin1String(c.expectedB)) << c.channelB;
        EXPECT_EQ(record.CommFlowControl, c.expectedFlow) << c.channelA;
    }
}

// A channel text longer than any legal one, from the store or a project: the record keeps only
// as much as still makes it illegal, so the channel refuses it, and the store gets no more back.
TEST_F(CommSettings, aChannelTextLongerThanAnyLegalOneIsKeptOnlyAsFarAsItStaysRefused)
{
    // One character over the limit is enough for the channel to refuse the text; cutting to the
    // limit itself could turn an illegal text into a legal one.
    const qsizetype kept = ChannelSettingsString::maximumLength + 1;
    const QString huge = QStringLiteral("COM3:NONE") + QString(1 << 20, QLatin1Char('A'));
    ASSERT_TRUE(SettingsStore::user().setValue(
        QStringLiteral("Communication"), QStringLiteral("CommChannelA"), huge));
    PS::loadCommSettings();
    EXPECT_EQ(record.CommChannelA, huge.left(kept));
    EXPECT_EQ(communication.channel1()->channelStatus(), ChannelStatus::IllegalSettings);
    // The refused text does not become the channel's settings.
    EXPECT_EQ(communication.channel1()->channelSettings(), QStringLiteral("COM1:9600,NONE,8,1"));

    // The same rule by the other way in: channel B is set straight in the record and meets only
    // the validation, not the loader.
    record.CommType = 1;
    record.CommChannelB = QStringLiteral("TAP1:") + huge;
    PS::validateCommSettings();
    EXPECT_EQ(record.CommChannelB.size(), kept);
    EXPECT_EQ(communication.channel2()->channelStatus(), ChannelStatus::IllegalSettings);
    PS::saveCommSettings();
    EXPECT_EQ(stored("CommChannelA"), huge.left(kept));
    EXPECT_EQ(stored("CommChannelB"), record.CommChannelB);

    // Up to the longest channel text, the record keeps the text whole.
    const QString longest = QStringLiteral("COM3:NONE") + QString(kept - 10, QLatin1Char('A'));
    // The nine characters of COM3:NONE and kept - 10 more make exactly maximumLength, the last
    // length that is not cut.
    record.CommChannelA = longest;
    PS::validateCommSettings();
    EXPECT_EQ(record.CommChannelA, longest);
}

// An alias from the store, a project or the dialog keeps what the dialog's alias box would take,
// cut before its blanks are trimmed, as the box does; the store gets no more back.
TEST_F(CommSettings, anAliasKeepsWhatTheDialogsBoxTakes)
{
    constexpr qsizetype max = CommSettingsRecord::maxAliasLength;
    const QString x(max, QLatin1Char('x'));
    // In the third row the cut leaves two blanks and max - 2 letters, and trimming then drops the
    // blanks; trimming first would have kept all max letters. In the last row the cut leaves one
    // blank at the end, which goes too, so max - 1 letters remain.
    const struct
    {
        QString alias;
        QString kept;
    } cases[] = {
        { x, x },
        { x + QStringLiteral("yz"), x },
        { QStringLiteral("  ") + x, x.left(max - 2) },
        { x.left(max - 1) + QStringLiteral("  y"), x.left(max - 1) },
    };
    for (const auto &c : cases) {
        record.ChannelAliasA = c.alias;
        record.ChannelAliasB = c.alias;
        PS::validateCommSettings();
        EXPECT_EQ(record.ChannelAliasA, c.kept) << c.alias.size();
        EXPECT_EQ(record.ChannelAliasB, c.kept) << c.alias.size();
    }

    // About four million characters, to show that loading cuts the alias as validation does and
    // that saving writes back only the short form.
    const QString huge(4 << 20, QLatin1Char('a'));
    store("ChannelAliasA", huge.toLatin1().constData());
    PS::loadCommSettings();
    EXPECT_EQ(record.ChannelAliasA, huge.left(max));
    PS::saveCommSettings();
    EXPECT_EQ(stored("ChannelAliasA"), huge.left(max));
}

// Project files bring records that no loader held in range; every table indexed by them
// relies on the check.
TEST_F(CommSettings, validationHoldsEveryIndexInItsTable)
{
    // Each value lies outside its range and ends at the nearer limit: type 5 becomes 1, parity -3
    // becomes 0, data bits 9 become 4, stop bits 4 become 2 and flow control 12 becomes 6.
    record.CommType = 5;
    record.CommParity = -3;
    record.CommDataBits = 9;
    record.CommStopBits = 4;
    record.CommFlowControl = 12;
    PS::validateCommSettings();

    EXPECT_EQ(record.CommType, 1);
    EXPECT_EQ(record.CommParity, 0);
    EXPECT_EQ(record.CommDataBits, 4);
    EXPECT_EQ(record.CommStopBits, 2);
    EXPECT_EQ(record.CommFlowControl, 6);
}

// The stored 1 is read according to the channel: with WTP0 it means no rate and comes back as 0,
// with COM1 it is taken as the number 1.
TEST_F(CommSettings, accessoryWithoutRateIsStoredAsOneAndReadBackAsNone)
{
    record.CommChannelA = QStringLiteral("WTP0");
    record.CommSpeed = 0;
    PS::saveCommSettings();
    EXPECT_EQ(stored("CommSpeedStr"), QStringLiteral("1"));
    PS::loadCommSettings();
    EXPECT_EQ(record.CommSpeed, 0);

    // Only the channel changes in the store; the speed text is still the 1 saved above.
    store("CommChannelA", "COM1");
    PS::loadCommSettings();
    EXPECT_EQ(record.CommSpeed, 1);
}

TEST_F(CommSettings, everyFieldSurvivesSaveAndLoad)
{
    record.CommType = 1;
    record.CommChannelA = QStringLiteral("COM12");
    record.CommChannelB = QStringLiteral("TAP1");
    record.CommSpeed = 57600;
    record.CommParity = 3;
    record.CommParErrChar = 0;
    record.CommDataBits = 2;
    record.CommStopBits = 2;
    record.CommFlowControl = 6;
    record.WendelTapSignalingLevel = 2;
    record.ChannelAliasA = QStringLiteral("DTE");
    record.ChannelAliasB = QStringLiteral("DCE");
    // A real copy, needed because record is a reference and is reset below.
    const CommSettingsRecord saved = record;
    PS::saveCommSettings();
    // Back to defaults, so that values set above can return only through the load.
    record = CommSettingsRecord();
    PS::loadCommSettings();

    EXPECT_EQ(record.CommType, saved.CommType);
    EXPECT_EQ(record.CommChannelA, saved.CommChannelA);
    EXPECT_EQ(record.CommChannelB, saved.CommChannelB);
    EXPECT_EQ(record.CommSpeed, saved.CommSpeed);
    EXPECT_EQ(record.CommParity, saved.CommParity);
    EXPECT_EQ(record.CommParErrChar, saved.CommParErrChar);
    EXPECT_EQ(record.CommDataBits, saved.CommDataBits);
    EXPECT_EQ(record.CommStopBits, saved.CommStopBits);
    EXPECT_EQ(record.CommFlowControl, saved.CommFlowControl);
    EXPECT_EQ(record.WendelTapSignalingLevel, saved.WendelTapSignalingLevel);
    EXPECT_EQ(record.ChannelAliasA, saved.ChannelAliasA);
    EXPECT_EQ(record.ChannelAliasB, saved.ChannelAliasB);
    // Saving also writes the old port number keys, using the number at the end of the channel
    // name: COM12 gives 12 and TAP1 gives 1.
    EXPECT_EQ(stored("CommPortA"), QStringLiteral("12"));
    EXPECT_EQ(stored("CommPortB"), QStringLiteral("1"));
    // The text under this key is not the plain index: 6 is written as +0, and the load above still
    // gave 6 back.
    EXPECT_EQ(stored("CommFlowControl"), QStringLiteral("+0"));
}
