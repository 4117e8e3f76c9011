/*
 * Exercises ProgramSettings::loadProjectFile, which either replaces the global project with a
 * file's content or appends the file's sequences to it. The fixture starts from a known old
 * project, and each test writes a file, loads it as an open or an import and checks lists,
 * settings, name, message texts and recorded calls. An open is all or nothing as to the project
 * file: a read error leaves the old project in place. An import keeps the records read before an
 * error. Questions and failing notes come after that point, so there an open can end with an empty
 * project.
 */
#include "tests/project/project_test_support.h"

#include "project/ProjectLifeCycle.h"

using namespace projecttest;

namespace {

const QByteArray twoSends = crlfLines({ "VERSION", "8", "", "COMMSETTINGS", "1", "COM3", "COM4", "19200", "0",
    "0", "3", "2", "3", "", "COMMDISPLAY", "2", "", "WENDELTAP", "1", "", "CHANNELALIAS", "up", "down", "",
    "SEND", "0", "First", "41", "0", "5", "", "SEND", "1", "Second", "42", "0", "5", "", "RECEIVE", "0",
    "Reply", "43", "1", "1", "COMMENT ", "0", "1", "0", "0", "" });

// The elements 0, 1, ... 255, 0, 1, ... of a sequence of length elements.
Elements countingElements(int length)
{
    // Consecutive values make a lost, doubled or shifted element show up, which a sequence of
    // equal bytes would hide except by its length.
    Elements elements;
    for (int i = 0; i < length; ++i)
        elements.push_back(static_cast<SequenceElement>(i % 256));
    return elements;
}

// countingElements(length) as the sequence line of a record of the version: decimal numbers
// between bars up to version 5, HEX text from version 6 on.
QByteArray sequenceLine(int16_t version, int length)
{
    QStringList texts;
    for (const SequenceElement element : countingElements(length))
        texts.append(version <= 5 ? QString::number(element)
                                  : QStringLiteral("%1").arg(element, 2, 16, QLatin1Char('0')).toUpper());
    return texts.join(version <= 5 ? QStringLiteral("|") : QStringLiteral(" ")).toLatin1();
}

// A file of the version (1 to 5, or 9) with one send and one receive record, each of a sequence
// of length elements.
QByteArray twoLongSequences(int16_t version, int length)
{
    // Both arrays are kept in variables because constData only points into them, and crlfLines
    // reads through those pointers.
    const QByteArray line = sequenceLine(version, length);
    const QByteArray number = QByteArray::number(version);
    if (version <= 5) {
        // The "0" after the receive sequence means no answer, since these versions count answers
        // from 1; version 9 below says it with "-1". The lines for comment and flags are written
        // for version 1 too, which does not hold them, and its test case expects no message about
        // that.
        return crlfLines({ "VERSION", number.constData(), "SEND", "0", "long", line.constData(), "RECEIVE",
            "0", "long", line.constData(), "0", "1", "COMMENT ", "0", "1" });
    }
    return crlfLines({ "VERSION", number.constData(), "SEND", "0", "long", line.constData(), "0", "5",
        "CHECKSUM ", "RECEIVE", "0", "long", line.constData(), "-1", "1", "COMMENT ", "0", "1", "0", "0",
        "CHECKSUM ", "0" });
}

// A project with its own settings, two send and one receive sequence, named Old.
void setUpOldProject()
{
    // Sets only settings, folder and name, so a test can call it again in the middle. The
    // sequences are added by the constructor of ProjectLoad.
    ProgramSettings::commSettings.ChannelAliasA = QStringLiteral("mine");
    ProgramSettings::commSettings.WendelTapSignalingLevel = 2;
    ProgramSettings::commSettings.CommSpeed = 4800;
    ProgramSettings::commDisplayMode = 1;
    ProgramSettings::projectPath = QStringLiteral("/old/");
    ProgramSettings::projectName = QStringLiteral("Old");
}

} // namespace

// Gives each test a fresh old project with the send sequences a and b and the receive sequence r,
// which answers with b. Loads go through load(), which keeps the name as the program left it, and
// expectOldProject() checks that nothing was taken over.
class ProjectLoad : public ProjectTest
{
protected:
    ProjectLoad()
    {
        setUpOldProject();
        addSend(QStringLiteral("a"));
        addSend(QStringLiteral("b"));
        addReceive(QStringLiteral("r"), 1);
    }

    bool load(const QString &fileName, bool add, QString name = QString())
    {
        // Passed as a member, since the program may append a suffix to the name, as in
        // "Masks_UnsupportedFctChr", and tests want to see it. Without a name of its own the load
        // uses the file name.
        loadedName = name.isEmpty() ? fileName : name;
        return ProgramSettings::loadProjectFile(folder(), loadedName, add);
    }

    // The old project is still there, as it was.
    void expectOldProject() const
    {
        EXPECT_EQ(sendNames(), (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
        EXPECT_EQ(receiveNames(), QStringList { QStringLiteral("r") });
        EXPECT_EQ(modSequenceManagement::receiveSeqList[0].answerIndex, 1);
        EXPECT_EQ(ProgramSettings::commSettings.ChannelAliasA, QStringLiteral("mine"));
        EXPECT_EQ(ProgramSettings::commSettings.CommSpeed, 4800);
        EXPECT_EQ(ProgramSettings::commDisplayMode, 1);
        EXPECT_EQ(ProgramSettings::projectName, QStringLiteral("Old"));
        // Looks at the whole log of the test, so it can be used only as long as no load before it
        // in the same test has replaced or extended the project.
        EXPECT_FALSE(
            calls.contains(QStringLiteral("DisableSave")) || calls.contains(QStringLiteral("EnableSave")));
    }

    QString loadedName;
};

TEST_F(ProjectLoad, openingReplacesTheProjectAndStoresItsSettings)
{
    writeFile(QStringLiteral("Demo.ptp"), twoSends);
    writeFile(QStringLiteral("Demo.ptn"), "notes");
    ASSERT_TRUE(load(QStringLiteral("Demo"), false));
    EXPECT_EQ(sendNames(), (QStringList { QStringLiteral("First"), QStringLiteral("Second") }));
    EXPECT_EQ(receiveNames(), QStringList { QStringLiteral("Reply") });
    EXPECT_EQ(modSequenceManagement::receiveSeqList[0].answerIndex, 1);
    // The values of the file, each different from the old project's, which shows that the settings
    // block was taken over and not merely read.
    const CommSettingsRecord &settings = ProgramSettings::commSettings;
    EXPECT_EQ(settings.CommType, 1);
    EXPECT_EQ(settings.CommChannelA, QStringLiteral("COM3"));
    EXPECT_EQ(settings.CommSpeed, 19200);
    EXPECT_EQ(settings.CommFlowControl, 3);
    EXPECT_EQ(settings.WendelTapSignalingLevel, 1);
    EXPECT_EQ(settings.ChannelAliasB, QStringLiteral("down"));
    EXPECT_EQ(ProgramSettings::commDisplayMode, 2);
    EXPECT_EQ(ProgramSettings::projectPath, folder());
    EXPECT_EQ(ProgramSettings::projectName, QStringLiteral("Demo"));
    EXPECT_EQ(services.loadedNotes, QStringList { QStringLiteral("Demo.ptn 0 0 0") });
    EXPECT_TRUE(messageBox.shown.empty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // The reset of newProject, then the notes, then the project read becomes the program's.
    const QStringList expected = { QStringLiteral("closeFindDialog"), QStringLiteral("closeFindDialog"),
        QStringLiteral("validateCommSettings"), QStringLiteral("resetFindDialogState"),
        QStringLiteral("clearDocumentation"), QStringLiteral("setWindowCaption"),
        QStringLiteral("DisableSave"), QStringLiteral("setSequenceVisibility 1"),
        QStringLiteral("setMainScreenDisplayStatus"), QStringLiteral("RefreshSendSeqList1"),
        QStringLiteral("RefreshReceiveSeqList1"), QStringLiteral("ResetSequenceDoc"),
        QStringLiteral("LoadDocumentation"), QStringLiteral("applyChannelSettings"),
        QStringLiteral("validateCommSettings"), QStringLiteral("setCurrentFile"),
        QStringLiteral("saveCommSettings"), QStringLiteral("setSequenceVisibility 1"),
        QStringLiteral("setMainScreenDisplayStatus"), QStringLiteral("RefreshSendSeqList1"),
        QStringLiteral("RefreshReceiveSeqList1"), QStringLiteral("ResetSequenceDoc") };
    EXPECT_EQ(calls, expected);
}

TEST_F(ProjectLoad, importingAppendsTheSequencesAndKeepsEverythingElse)
{
    writeFile(QStringLiteral("More.ptp"), twoSends);
    writeFile(QStringLiteral("More.ptn"), "notes");
    ASSERT_TRUE(load(QStringLiteral("More"), true));
    EXPECT_EQ(sendNames(),
        (QStringList {
            QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("First"), QStringLiteral("Second") }));
    EXPECT_EQ(receiveNames(), (QStringList { QStringLiteral("r"), QStringLiteral("Reply") }));
    EXPECT_EQ(modSequenceManagement::receiveSeqList[0].answerIndex, 1);
    // The file says 1. Two send sequences stood in the list before the import, so the index is
    // moved to 1 + 2 = 3. The answer of the old receive sequence stays 1, as new records are only
    // appended.
    EXPECT_EQ(modSequenceManagement::receiveSeqList[1].answerIndex, 3) << "the file's second send sequence";
    EXPECT_EQ(ProgramSettings::commSettings.ChannelAliasA, QStringLiteral("mine"));
    EXPECT_EQ(ProgramSettings::commSettings.WendelTapSignalingLevel, 2);
    EXPECT_EQ(ProgramSettings::commSettings.CommSpeed, 4800);
    EXPECT_EQ(ProgramSettings::commDisplayMode, 1);
    EXPECT_EQ(ProgramSettings::projectName, QStringLiteral("Old"));
    // 1 for an import, then the two send and one receive sequences that the project held before
    // it.
    EXPECT_EQ(services.loadedNotes, QStringList { QStringLiteral("More.ptn 1 2 1") });
    EXPECT_TRUE(calls.contains(QStringLiteral("EnableSave")));
    // An import leaves the project's file name, saved settings and notes as they are, so none of
    // the calls that would change them may occur.
    for (const char *notDone : { "setCurrentFile", "saveCommSettings", "DisableSave", "clearDocumentation" })
        EXPECT_FALSE(calls.contains(QLatin1String(notDone))) << notDone;
}

TEST_F(ProjectLoad, aCorruptFileOpensNothingAndImportsTheRecordsBeforeTheError)
{
    QByteArray corrupt = twoSends;
    // Inserts a line after the comment, where a number is expected. The receive record is broken
    // by it, while both send records stand complete before it.
    corrupt.replace("COMMENT ", "COMMENT \r\nnot a flag");
    writeFile(QStringLiteral("Bad.ptp"), corrupt);
    const QString message
        = QStringLiteral("Error opening project file Bad.ptp\n\nLine 46: \"not a flag\" is not a number.");

    EXPECT_FALSE(load(QStringLiteral("Bad"), false));
    EXPECT_EQ(messageTexts(), QStringList { message });
    EXPECT_EQ(messageBox.shown[0].icon, MsgBoxIcon::critical);
    // The whole file is read before the old project is touched, so an error at its end still costs
    // nothing.
    expectOldProject();

    messageBox.shown.clear();
    EXPECT_FALSE(load(QStringLiteral("Bad"), true));
    EXPECT_EQ(messageTexts(), QStringList { message });
    // The same file as an import: both complete send records have arrived, and the failed return
    // value does not take them back. Since the project has changed, Save is enabled and the lists
    // are redrawn.
    EXPECT_EQ(sendNames(),
        (QStringList {
            QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("First"), QStringLiteral("Second") }));
    EXPECT_EQ(receiveNames(), QStringList { QStringLiteral("r") }) << "the broken record is not kept";
    EXPECT_TRUE(calls.contains(QStringLiteral("EnableSave")));
    EXPECT_TRUE(calls.contains(QStringLiteral("RefreshSendSeqList1")));
    EXPECT_TRUE(services.loadedNotes.isEmpty()) << "no notes after an error";
    EXPECT_EQ(ProgramSettings::commSettings.CommSpeed, 4800);
    EXPECT_EQ(ProgramSettings::projectName, QStringLiteral("Old"));
}

// A version 9 record that ends before its checksum lines is imported without a specification;
// the receive record's answer is mapped onto the list as read.
TEST_F(ProjectLoad, anImportEndingInsideTheChecksumLinesKeepsTheRecord)
{
    writeFile(QStringLiteral("Cut.ptp"),
        crlfLines({ "VERSION", "9", "SEND", "0", "Ask", "41", "0", "5", "CHECKSUM MOD256", "RECEIVE", "0",
            "Reply", "42", "0", "1", "COMMENT seen", "0", "1", "0", "0", "CHECKSUM MOD256" }));
    EXPECT_FALSE(load(QStringLiteral("Cut"), true));
    EXPECT_EQ(messageTexts(),
        QStringList { QStringLiteral(
            "Error opening project file Cut.ptp\n\nLine 21: The file ends inside the RECEIVE block.") });
    ASSERT_EQ(receiveNames(), (QStringList { QStringLiteral("r"), QStringLiteral("Reply") }));
    const ReceiveSequenceRecord &reply = modSequenceManagement::receiveSeqList[1];
    EXPECT_EQ(reply.checksumSpec, QString());
    EXPECT_EQ(reply.comment, QStringLiteral("seen"));
    // The file says 0, and two send sequences were there before, so 0 + 2 = 2.
    EXPECT_EQ(reply.answerIndex, 2) << "the file's send record, imported at position 2";
    EXPECT_EQ(modSequenceManagement::sendSeqList[2].checksumSpec, QStringLiteral("MOD256"));
}

TEST_F(ProjectLoad, eachReadErrorHasItsMessage)
{
    // The versions known to the reader end at 9, so 10 is refused by its number before any block
    // is read.
    writeFile(QStringLiteral("Future.ptp"), crlfLines({ "VERSION", "10" }));
    writeFile(QStringLiteral("Text.ptp"), "Dear diary,\r\n");
    const struct
    {
        const char *name;
        QString message;
    } cases[] = {
        { "Future", QStringLiteral("Error opening project file Future.ptp - unknown project file version") },
        { "Text",
            QStringLiteral(
                "Error opening project file Text.ptp\n\nLine 1: The file does not begin with \"VERSION\"; "
                "it is no project file.") },
        { "Missing", QStringLiteral("Error opening project file Missing.ptp\n\nNo such file or directory") },
    };
    for (const auto &c : cases) {
        messageBox.shown.clear();
        EXPECT_FALSE(load(QLatin1String(c.name), false));
        EXPECT_EQ(messageTexts(), QStringList { c.message });
        // Holds for a wrong version, a foreign text and a missing file alike. The failing loads
        // leave no trace, so each case finds the same old project.
        expectOldProject();
    }
}

TEST_F(ProjectLoad, aFullListSaysSoBeforeTheGeneralMessage)
{
    // A list of size 4 takes only three sequences. The new size takes effect with
    // allocateSequenceLists, which also empties the lists, so a and b have to be added again.
    ProgramSettings::maximumSequenceListSize = 4;
    modSequenceManagement::allocateSequenceLists();
    addSend(QStringLiteral("a"));
    addSend(QStringLiteral("b"));
    writeFile(QStringLiteral("Two.ptp"), twoSends);
    // An import finds room for one more, an open for both.
    EXPECT_FALSE(load(QStringLiteral("Two"), true));
    ASSERT_EQ(messageTexts().size(), 2);
    EXPECT_EQ(messageTexts()[0], QStringLiteral("Maximum number of Send Sequences reached"));
    EXPECT_EQ(messageBox.shown[0].title, QStringLiteral("Send Sequence List"));
    EXPECT_EQ(messageTexts()[1],
        QStringLiteral(
            "Error opening project file Two.ptp\n\nLine 32: No more send sequences fit into the list."));
    EXPECT_EQ(
        sendNames(), (QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("First") }))
        << "the record that fitted";
    EXPECT_TRUE(calls.contains(QStringLiteral("EnableSave")));

    messageBox.shown.clear();
    // An open counts from an empty list, so both records fit where the import had room for one.
    EXPECT_TRUE(load(QStringLiteral("Two"), false));
    EXPECT_EQ(sendNames(), (QStringList { QStringLiteral("First"), QStringLiteral("Second") }));
}

// Sequences of every version are kept whole up to the most a channel sends at once, whatever the
// editors' own limit; longer ones are cut to it and told once with the fault they would cause.
TEST_F(ProjectLoad, sequencesAreKeptWholeUpToWhatAChannelSendsAtOnce)
{
    const QString cut = QStringLiteral(
        "Non-standard project file which uses sequence sizes > 4096 bytes. The sequences have been "
        "truncated to max. 4096 bytes. Please contact our support for more information.\n\nA longer "
        "sequence could not be sent: a channel transmits at most 4096 bytes at a time.");
    const struct
    {
        int16_t version;
        int length;
        int kept;
    } cases[] = {
        { 5, 3000, 3000 },
        { 5, 4096, 4096 },
        { 5, 4097, 4096 },
        { 1, 9000, 4096 },
        { 9, 3000, 3000 },
        { 9, 4097, 4096 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << ", " << c.length << " elements");
        messageBox.shown.clear();
        writeFile(QStringLiteral("Long.ptp"), twoLongSequences(c.version, c.length));
        ASSERT_TRUE(load(QStringLiteral("Long"), false));
        // The send and the receive sequence are of the same length, so both must be cut, and to
        // their first elements.
        for (const ClSequence *sequence : { &modSequenceManagement::sendSeqList[0].sequence,
                 &modSequenceManagement::receiveSeqList[0].sequence }) {
            EXPECT_EQ(elementsOf(*sequence), countingElements(c.kept));
        }
        // Two sequences are cut in each such file, but one message covers both.
        EXPECT_EQ(messageTexts(), c.kept < c.length ? QStringList { cut } : QStringList());
        if (!messageBox.shown.empty()) {
            EXPECT_EQ(messageBox.shown[0].icon, MsgBoxIcon::exclamation);
        }
    }
}

TEST_F(ProjectLoad, removedFunctionCharactersAreAskedAboutWhenOpening)
{
    writeFile(QStringLiteral("Masks.ptp"),
        crlfLines({ "VERSION", "8", "SEND", "0", "m", "41 ^^ 0F 01", "0", "5" }));
    const QString question
        = QStringLiteral("This is a Tessaline Scripting project that contains special Function "
                         "Characters not supported by this Tessaline version. Proceed and delete "
                         "the unsupported Function Characters?");

    // Yes removes the mask with its two parameters, so "41 ^^ 0F 01" becomes { 0x41 }. The new
    // name keeps a later Save from replacing the original file with the reduced one.
    messageBox.script = { MsgBoxResult::yes };
    ASSERT_TRUE(load(QStringLiteral("Masks"), false));
    EXPECT_EQ(messageTexts(), QStringList { question });
    EXPECT_EQ(messageBox.shown[0].buttons, MsgBoxButtons::yesNoCancel);
    EXPECT_EQ(messageBox.shown[0].defaultButton, 1);
    EXPECT_EQ(loadedName, QStringLiteral("Masks_UnsupportedFctChr"));
    EXPECT_EQ(ProgramSettings::projectName, QStringLiteral("Masks_UnsupportedFctChr"));
    EXPECT_EQ(elementsOf(modSequenceManagement::sendSeqList[0].sequence), Elements { 0x41 });

    for (const MsgBoxResult answer : { MsgBoxResult::no, MsgBoxResult::cancel }) {
        // Gives the project a name again. Without it the name would already be empty from the
        // round before, and the check below would show nothing.
        setUpOldProject();
        messageBox.script = { answer };
        EXPECT_FALSE(load(QStringLiteral("Masks"), false));
        // The question comes after the old project has been given up, so declining does not bring
        // it back. No and Cancel have the same effect.
        EXPECT_EQ(modSequenceManagement::sendSeqCount, 0) << "an empty project";
        EXPECT_EQ(ProgramSettings::projectName, QString());
    }
}

// Names longer than the editors take are cut, and told with the long sequences in one box.
TEST_F(ProjectLoad, longNamesAreCutAndToldWithTheLongSequences)
{
    const QByteArray longName(300, 'n');
    // Has both faults at once, a name of 300 characters and a sequence of 4097 bytes, so the two
    // notes must share one box, the sequences first.
    writeFile(QStringLiteral("Names.ptp"),
        crlfLines({ "VERSION", "8", "SEND", "0", longName.constData(), sequenceLine(8, 4097).constData(), "0",
            "5", "RECEIVE", "0", longName.constData(), "42", "-1", "1", "COMMENT ", "0", "1", "0", "0" }));
    ASSERT_TRUE(load(QStringLiteral("Names"), false));
    const QString cut = QString(255, QLatin1Char('n'));
    EXPECT_EQ(sendNames(), QStringList { cut });
    EXPECT_EQ(receiveNames(), QStringList { cut });
    EXPECT_EQ(messageTexts(),
        QStringList { QStringLiteral(
            "Non-standard project file which uses sequence sizes > 4096 bytes. The sequences have been "
            "truncated to max. 4096 bytes. Please contact our support for more information.\n\nA longer "
            "sequence could not be sent: a channel transmits at most 4096 bytes at a time.\n\nNon-standard "
            "project file which uses sequence names longer than 255 characters. The names have been "
            "truncated to max. 255 characters.") });
    EXPECT_EQ(messageBox.shown[0].icon, MsgBoxIcon::exclamation);

    // A name of exactly the limit is kept as it is, without a word.
    messageBox.shown.clear();
    writeFile(QStringLiteral("Fits.ptp"),
        crlfLines({ "VERSION", "8", "SEND", "0", QByteArray(255, 'f').constData(), "01", "0", "5" }));
    // Loaded as an import, so the sequence is the last in the list, after those of the project
    // before.
    ASSERT_TRUE(load(QStringLiteral("Fits"), true));
    EXPECT_EQ(sendNames().last(), QString(255, QLatin1Char('f')));
    EXPECT_TRUE(messageBox.shown.empty());
}

// Legacy files keep their special characters: no question, no new name.
TEST_F(ProjectLoad, legacySequencesOpenWithEverySpecialCharacter)
{
    writeFile(QStringLiteral("Old5.ptp"),
        crlfLines({ "VERSION", "5", "SEND", "0", "masked", "65|-94|15|1|-126|66", "RECEIVE", "0", "r",
            "-94|15|1", "1", "1", "COMMENT ", "0", "1" }));
    ASSERT_TRUE(load(QStringLiteral("Old5"), false));
    EXPECT_TRUE(messageBox.shown.empty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ProgramSettings::projectName, QStringLiteral("Old5"));
    EXPECT_EQ(
        elementsOf(modSequenceManagement::sendSeqList[0].sequence), (Elements { 65, Mask, 15, 1, Not, 66 }));
    EXPECT_EQ(elementsOf(modSequenceManagement::receiveSeqList[0].sequence), (Elements { Mask, 15, 1 }));
    // The file says 1, counted from 1, which is position 0.
    EXPECT_EQ(modSequenceManagement::receiveSeqList[0].answerIndex, 0);
}

TEST_F(ProjectLoad, removedFunctionCharactersAreToldWhenImporting)
{
    writeFile(QStringLiteral("Masks.ptp"),
        crlfLines({ "VERSION", "8", "SEND", "0", "m", "41 ^^ 0F 01", "0", "5" }));
    ASSERT_TRUE(load(QStringLiteral("Masks"), true));
    // An import informs instead of asking and adds the sequence without the mask. It also leaves
    // the name alone, since the project keeps its own file.
    EXPECT_EQ(messageTexts(),
        QStringList {
            QStringLiteral("This is a Tessaline Scripting project that contains special Function "
                           "Characters not supported by this Tessaline version. Unsupported Function "
                           "Characters in the added sequences have been removed.") });
    EXPECT_EQ(loadedName, QStringLiteral("Masks"));
    EXPECT_EQ(sendNames().size(), 3);
}

TEST_F(ProjectLoad, channelsThisProgramCannotOpenAreAskedAbout)
{
    writeFile(QStringLiteral("Net.ptp"),
        crlfLines({ "VERSION", "8", "COMMSETTINGS", "0", "SERVER:2000", "COM2", "9600", "2", "63", "4", "0",
            "0" }));
    const QString question = QStringLiteral(
        "This is a Tessaline Scripting project for network communications (TCP/IP, UDP), Named Pipes or USB "
        "HID "
        "connections. This Tessaline version only supports serial COM port connections and the Tessaline "
        "Tap/Tap "
        "Kestro/Tap Lumo accessories. Proceed and reset the communication channels to serial COM ports?");

    // Yes opens the project under a name with a suffix, so the file with the network channels is
    // not the one a Save writes to.
    messageBox.script = { MsgBoxResult::yes };
    ASSERT_TRUE(load(QStringLiteral("Net"), false));
    EXPECT_EQ(messageTexts(), QStringList { question });
    EXPECT_EQ(ProgramSettings::projectName, QStringLiteral("Net_SerialOnly"));
    // Validation, which replaces the channel, runs with the channels as read.
    EXPECT_EQ(services.validatedChannels.last(), QStringLiteral("SERVER:2000 COM2"));

    messageBox.script = { MsgBoxResult::no };
    // Declining returns false and leaves a project without a name, as with the function
    // characters.
    EXPECT_FALSE(load(QStringLiteral("Net"), false));
    EXPECT_EQ(ProgramSettings::projectName, QString());

    // An import reads no channels.
    messageBox.shown.clear();
    // No answer is set here, because the settings block, and with it the channel, plays no part in
    // an import.
    EXPECT_TRUE(load(QStringLiteral("Net"), true));
    EXPECT_TRUE(messageBox.shown.empty());
}

// A channel text that no channel takes is told once, naming what is wrong with it; channel 2
// counts in Monitoring mode only.
TEST_F(ProjectLoad, illegalChannelTextsAreToldOnceWhenOpened)
{
    const struct
    {
        const char *mode;
        const char *channel1;
        const char *channel2;
        QString told;
    } cases[] = {
        { "0", "COM1.5", "COM2",
            QStringLiteral("Channel 1 is \"COM1.5\". Illegal settings for a local serial port (COM). Valid "
                           "ports are COM1 to COM256.") },
        { "0", "COM200:-9600,N,8,1", "COM2",
            QStringLiteral("Channel 1 is \"COM200:-9600,N,8,1\". Illegal settings for a local serial port "
                           "(COM) \"COM200:-9600,N,8,1\": the baud rate \"-9600\" is not a whole number "
                           "above 0.") },
        { "1", "COM3", "TAP1:19200",
            QStringLiteral("Channel 2 is \"TAP1:19200\". Illegal settings for USB Monitoring Tap "
                           "\"TAP1:19200\": the line parameters \"19200\" need a baud rate, parity, data "
                           "bits and stop bits, e.g. 9600,NONE,8,1.") },
        { "0", "COM3", "COM1.5", QString() },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.channel1);
        messageBox.shown.clear();
        writeFile(QStringLiteral("Chan.ptp"),
            crlfLines({ "VERSION", "8", "COMMSETTINGS", c.mode, c.channel1, c.channel2, "9600", "2", "63",
                "4", "0", "0" }));
        // A bad channel does not stop the open: the load succeeds and the note sends the user to
        // the settings.
        ASSERT_TRUE(load(QStringLiteral("Chan"), false));
        if (c.told.isEmpty()) {
            EXPECT_TRUE(messageBox.shown.empty()) << messageTexts().join(QLatin1Char('|')).toStdString();
            continue;
        }
        EXPECT_EQ(messageTexts(),
            QStringList { c.told
                + QStringLiteral("\n\nCorrect the channel in Tools > Project Settings before starting the "
                                 "communication.") });
        EXPECT_EQ(messageBox.shown[0].icon, MsgBoxIcon::exclamation);
        EXPECT_EQ(ProgramSettings::projectName, QStringLiteral("Chan")) << "the project opens";
    }
}

TEST_F(ProjectLoad, notesThatCannotBeReadEndTheRead)
{
    writeFile(QStringLiteral("Demo.ptp"), twoSends);
    writeFile(QStringLiteral("Demo.ptn"), "notes");
    services.notesLoadError = QStringLiteral("This is not an RTF text.");
    const QString message
        = QStringLiteral("Error opening project documentation Demo.ptn - check if file is already "
                         "open in second application, e.g. Word.\n\nThis is not an RTF text.");

    EXPECT_FALSE(load(QStringLiteral("Demo"), true));
    EXPECT_EQ(messageTexts(), QStringList { message });
    // The two sequences of the project and the two of the file. The notes are read last, so their
    // failure comes too late to hold back the import.
    EXPECT_EQ(sendNames().size(), 4) << "an import keeps what it read";
    EXPECT_TRUE(calls.contains(QStringLiteral("EnableSave")));

    messageBox.shown.clear();
    // Run after the import, because it empties the project that the import is checked against.
    EXPECT_FALSE(load(QStringLiteral("Demo"), false));
    EXPECT_EQ(messageTexts(), QStringList { message });
    EXPECT_EQ(modSequenceManagement::sendSeqCount, 0) << "an open ends with an empty project";
    EXPECT_EQ(ProgramSettings::projectName, QString());
}

TEST_F(ProjectLoad, repairsAreToldInOneClosingNote)
{
    // Holds a single send sequence, numbered 4, so answer 3 finds none and is cleared to -1. With
    // the line ends replaced below, the file has two repairs to tell of.
    QByteArray file = crlfLines({ "VERSION", "6", "SEND", "4", "a", "41", "0", "5", "RECEIVE", "0", "r", "42",
        "3", "1", "COMMENT ", "0", "1", "0", "0" });
    file.replace("\r\n", "\n");
    writeFile(QStringLiteral("Unix.ptp"), file);
    ASSERT_TRUE(load(QStringLiteral("Unix"), false));
    // Both repairs share one information box, and the load still counts as successful.
    EXPECT_EQ(messageTexts(),
        QStringList {
            QStringLiteral("The project file ends its lines with LF alone, as files copied through Linux "
                           "tools often do. It was read as usual and will be saved with CR LF.\n\n1 receive "
                           "sequence(s) answered with a send sequence that the file does not hold. Their "
                           "automatic answer has been cleared.") });
    EXPECT_EQ(messageBox.shown[0].icon, MsgBoxIcon::information);
    EXPECT_EQ(modSequenceManagement::receiveSeqList[0].answerIndex, -1);
}

TEST_F(ProjectLoad, filesAreFoundIgnoringCaseWhenTheExactNameIsMissing)
{
    // Project and notes are written with different case. Neither DEMO.ptp nor DEMO.ptn exists
    // exactly, so both are found by the second search, and the notes are passed on under the name
    // they have on disk.
    writeFile(QStringLiteral("DEMO.PTP"), twoSends);
    writeFile(QStringLiteral("Demo.PTN"), "notes");
    ASSERT_TRUE(load(QStringLiteral("DEMO"), false));
    EXPECT_EQ(services.loadedNotes, QStringList { QStringLiteral("Demo.PTN 0 0 0") });
    EXPECT_EQ(sendNames().size(), 2);
}
