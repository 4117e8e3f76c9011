/*
 * Checks how ProgramSettings::loadTweaks turns the text stored in the Tweaks section into the
 * static fields of ProgramSettings. A case puts text into the user settings, through SettingsStore
 * or by writing the settings file by hand, calls loadTweaks and compares the fields. Static fields
 * outlive a case, so the fixture holds a scoped settings object around the test body. Some cases
 * look at the file as well: loading must neither create nor change it, and a pipe in its place
 * leads to the defaults and one message.
 */
#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeMessageBox.h"
#include "project/settings/ProgramSettings.h"
#include "project/settings/SettingsStore.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/scoped_user_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A failed ASSERT returns from this helper alone. The calling case runs on and loads whatever was
// stored before.
void storeTweak(const char *key, const char *value)
{
    ASSERT_TRUE(SettingsStore::user().setValue(
        QStringLiteral("Tweaks"), QString::fromUtf8(key), QString::fromUtf8(value)));
}

// The marker text keeps a file that cannot be opened apart from an empty one when the bytes are
// compared.
QByteArray userFileBytes()
{
    QFile file(SettingsStore::userFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every case starts and ends with the settings of a program start.
class Tweaks : public testing::Test
{
    // GoogleTest builds a new fixture for each case, so this member is constructed before the test
    // body and destroyed after it, also when an ASSERT ends the body early.
    tess::test::ScopedUserSettings settings;
};

} // namespace

TEST_F(Tweaks, anEmptySectionGivesTheDefaultsAndCreatesNoFile)
{
    // Zero is none of the defaults expected below (1024, 20 and 1), so these checks pass only if
    // loadTweaks really assigns the fields. Without this, values left from program start could
    // hide a load that does nothing.
    ProgramSettings::maximumSequenceLen = 0;
    ProgramSettings::comWaitTimeout = 0;
    ProgramSettings::tapKestroTimeMode = 0;
    ProgramSettings::ftdiTapDescriptions = {};
    ProgramSettings::loadTweaks();

    EXPECT_TRUE(ProgramSettings::scriptSafeSubset);
    EXPECT_EQ(ProgramSettings::maximumSequenceLen, 1024);
    EXPECT_EQ(ProgramSettings::maximumSequenceListSize, 1024);
    EXPECT_EQ(ProgramSettings::timingTxFifoSize, 16);
    EXPECT_EQ(ProgramSettings::timingBreakBitLength, 15);
    EXPECT_EQ(ProgramSettings::editCharacterColorMode, 0);
    EXPECT_EQ(ProgramSettings::tapKestroTimeMode, 1);
    EXPECT_EQ(ProgramSettings::rtfAnsiCodepage, 1252);
    EXPECT_FALSE(ProgramSettings::frameBasedMatching);
    EXPECT_FALSE(ProgramSettings::noParallelMatching);
    EXPECT_FALSE(ProgramSettings::showFrameErrors);
    EXPECT_FALSE(ProgramSettings::useWaitForObjects);
    EXPECT_EQ(ProgramSettings::comWaitTimeout, 20);
    EXPECT_EQ(ProgramSettings::ftdiTapDescriptions[0], QStringLiteral("Dual RS232 A"));
    EXPECT_EQ(ProgramSettings::ftdiTapDescriptions[1], QStringLiteral("Dual RS232 B"));
    EXPECT_EQ(ProgramSettings::ftdiTapDescriptions[2], QStringLiteral("FT245R USB FIFO"));
    EXPECT_FALSE(QFile::exists(SettingsStore::userFilePath()));
}

TEST_F(Tweaks, storedValuesAreConvertedAndHeldInTheirRanges)
{
    const std::function<int()> maxLen = [] { return ProgramSettings::maximumSequenceLen; };
    const std::function<int()> listSize = [] { return ProgramSettings::maximumSequenceListSize; };
    const std::function<int()> fifo = [] { return ProgramSettings::timingTxFifoSize; };
    const std::function<int()> breakBits = [] { return ProgramSettings::timingBreakBitLength; };
    const std::function<int()> colorMode = [] { return ProgramSettings::editCharacterColorMode; };
    const std::function<int()> timeMode = [] { return ProgramSettings::tapKestroTimeMode; };
    const std::function<int()> codepage = [] { return ProgramSettings::rtfAnsiCodepage; };
    const std::function<int()> comWait = [] { return ProgramSettings::comWaitTimeout; };
    // Numbers past a limit are mostly held at it: 5000 becomes 4096 and a FIFO size of -3 becomes
    // 0. Text that is no number gives the default, and so does a number too large for the type:
    // 3000000000 gives 1024, not 4096, and 70000 gives 16 although 300 gives 256. Halves go to the
    // even neighbour, so 2000.5 is 2000 but 2001.5 is 2002. Modes and code pages outside the
    // accepted values fall back to the default instead of the nearest limit.
    const struct
    {
        const char *key;
        const char *stored;
        // A reference to one of the functions above, which therefore must outlive the table.
        // Calling it after loadTweaks reads the value as it is then, not as it was when the table
        // was built.
        const std::function<int()> &field;
        int expected;
    } cases[] = {
        { "MaximumSequenceLen", "5000", maxLen, 4096 },
        { "MaximumSequenceLen", "-5", maxLen, 1024 },
        { "MaximumSequenceLen", "abc", maxLen, 1024 },
        { "MaximumSequenceLen", " 2000 ", maxLen, 2000 },
        { "MaximumSequenceLen", "2000.5", maxLen, 2000 },
        { "MaximumSequenceLen", "2001.5", maxLen, 2002 },
        { "MaximumSequenceLen", "2e3", maxLen, 2000 },
        { "MaximumSequenceLen", "3000000000", maxLen, 1024 },
        { "MaximumSequenceListSize", "3000", listSize, 2048 },
        { "MaximumSequenceListSize", "1500", listSize, 1500 },
        { "TimingTxFifoSize", "300", fifo, 256 },
        { "TimingTxFifoSize", "70000", fifo, 16 },
        { "TimingTxFifoSize", "-3", fifo, 0 },
        { "TimingBreakBitLength", "0", breakBits, 1 },
        { "TimingBreakBitLength", "257", breakBits, 256 },
        { "EditCharacterColorMode", "2", colorMode, 0 },
        { "EditCharacterColorMode", "1", colorMode, 1 },
        { "TapKestroTimeMode", "3", timeMode, 1 },
        { "TapKestroTimeMode", "-1", timeMode, 1 },
        { "TapKestroTimeMode", "0", timeMode, 0 },
        { "RtfAnsiCodepage", "65001", codepage, 1252 },
        { "RtfAnsiCodepage", "100", codepage, 1252 },
        { "RtfAnsiCodepage", "437", codepage, 437 },
        { "ComWaitTimeout", "0", comWait, 1 },
        { "ComWaitTimeout", "5000", comWait, 1000 },
        { "ComWaitTimeout", "nan", comWait, 20 },
        { "ComWaitTimeout", "", comWait, 20 },
    };
    // The rows share one store: a row overwrites the earlier text of its key, while other keys
    // stay stored. That does no harm, as a row compares just its own field.
    for (const auto &c : cases) {
        storeTweak(c.key, c.stored);
        ProgramSettings::loadTweaks();
        EXPECT_EQ(c.field(), c.expected) << c.key << "=\"" << c.stored << '"';
    }
}

TEST_F(Tweaks, waitForObjectsFollowsFrameErrorsUnlessStoredApart)
{
    // UseWaitForObjects is not stored yet, so it takes its value from ShowFrameErrors.
    storeTweak("ShowFrameErrors", "true");
    ProgramSettings::loadTweaks();
    EXPECT_TRUE(ProgramSettings::showFrameErrors);
    EXPECT_TRUE(ProgramSettings::useWaitForObjects);

    // ShowFrameErrors is still stored as true; a stored value for UseWaitForObjects now wins over
    // it, even when it is false.
    storeTweak("UseWaitForObjects", "0");
    ProgramSettings::loadTweaks();
    EXPECT_TRUE(ProgramSettings::showFrameErrors);
    EXPECT_FALSE(ProgramSettings::useWaitForObjects);
}

TEST_F(Tweaks, aHandWrittenSectionIsReadInAnyCaseAndNeverWritten)
{
    // Section and keys differ in case from the names used elsewhere, True and 1 both count as
    // true, and the blank after the last equals sign belongs to the value.
    const QByteArray text = "[tweaks]\n"
                            "maximumsequencelen=3000\n"
                            "FRAMEBASEDMATCHING=True\n"
                            "NoParallelMatching=1\n"
                            "FTDITapDescriptionB= My Tap B\n";
    // QFile creates a missing file on opening but not a missing directory.
    QDir().mkpath(QFileInfo(SettingsStore::userFilePath()).absolutePath());
    QFile file(SettingsStore::userFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    // Closing flushes the buffered text, so that loadTweaks finds the whole section on disk.
    file.close();

    ProgramSettings::loadTweaks();

    EXPECT_EQ(ProgramSettings::maximumSequenceLen, 3000);
    EXPECT_TRUE(ProgramSettings::frameBasedMatching);
    EXPECT_TRUE(ProgramSettings::noParallelMatching);
    EXPECT_EQ(ProgramSettings::ftdiTapDescriptions[1], QStringLiteral(" My Tap B"));
    EXPECT_EQ(userFileBytes(), text);
}

// The start reads the tweaks first: a pipe as the settings file gives the defaults at once (it
// is never opened for a blocking read) and the user hears of it once, also when saving fails.
TEST_F(Tweaks, aSettingsFileThatIsAPipeGivesTheDefaultsWithoutWaitingAndIsSaidOnce)
{
    FakeMessageBox boxes;
    const ScopedInstall<MessageBoxService> installed(boxes);
    const QString path = SettingsStore::userFilePath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    // mkfifo fails if the path already exists, so success also shows that no settings file was
    // there. Nothing ever writes to this pipe; a blocking open for reading would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);

    ProgramSettings::comWaitTimeout = 0;
    ProgramSettings::loadTweaks();
    EXPECT_EQ(ProgramSettings::comWaitTimeout, 20);
    EXPECT_FALSE(ProgramSettings::saveSettingValue(
        QStringLiteral("Settings"), QStringLiteral("X"), QStringLiteral("1")));
    // Loading and the refused save both met the pipe, yet the list holds one text. A second
    // message from the save would make it longer.
    EXPECT_EQ(boxes.takeTexts(),
        QStringList { QStringLiteral("The settings file %1 is not a regular file and is not read. No setting "
                                     "is saved while it is there.")
                          .arg(path) });
}
