/*
 * Pins down the text that ProjectFileWriter produces, down to the byte, for versions 6 to 9. Most
 * tests build a project in memory, turn it into text with projectFileText and compare the whole
 * text, its end or a single line found by its index. Others call the helpers for the version
 * choice, the repeat interval and the sequence text directly. The example project and its version
 * 9 bytes are shared: the older versions are derived from the project, and the line break test
 * takes its line count from the bytes.
 */
#include "tests/project/project_test_support.h"

#include "platform/AnsiCodePage.h"
#include "project/ProjectFileWriter.h"

using namespace projecttest;

namespace {

// The project of the version 9 example: one request and the reply that answers it.
ProjectFileContent exampleProject()
{
    ProjectFileContent project;
    SendSequenceRecord &request = project.sendSequences.emplace_back();
    request.name = QStringLiteral("Request");
    request.sequence = sequenceOf({ 0x52, 0x51, 0x0D });
    request.repeatInterval = 500;
    ReceiveSequenceRecord &reply = project.receiveSequences.emplace_back();
    reply.name = QStringLiteral("Reply");
    reply.sequence = sequenceOf({ 0x52, 0x50, Any, 0x0D });
    reply.answerIndex = 0;
    reply.comment = QStringLiteral("reply seen");
    return project;
}

// The index counts from 0, so 0 is "VERSION" and 3 is "COMMSETTINGS". An index beyond the end
// gives an empty string, so a text that is too short fails the comparison and does not crash the
// test.
QString writtenLine(const ProjectFileContent &project, int16_t version, int lineIndex)
{
    return ProjectFileWriter::projectFileText(version, project)
        .split(QStringLiteral("\r\n"))
        .value(lineIndex);
}

} // namespace

const QByteArray version9Example = crlfLines({ "VERSION", "9", "", "COMMSETTINGS", "0", "COM1", "COM2",
    "9600", "2", "63", "4", "0", "0", "", "COMMDISPLAY", "0", "", "WENDELTAP", "0", "", "CHANNELALIAS", "",
    "", "", "SEND", "0", "Request", "52 51 0D", "0", ".5", "CHECKSUM ", "", "RECEIVE", "0", "Reply",
    "52 50 ?? 0D", "0", "1", "COMMENT reply seen", "0", "1", "0", "0", "CHECKSUM ", "0", "" });

TEST(ProjectFileWriter, writesTheVersion9ExampleByteForByte)
{
    EXPECT_EQ(AnsiCodePage::encode(ProjectFileWriter::projectFileText(9, exampleProject())), version9Example);
}

TEST(ProjectFileWriter, writesEachOlderVersionWithItsOwnBlocks)
{
    // Each step down loses something: version 8 has no checksum lines, version 7 also lacks the
    // WENDELTAP and CHANNELALIAS blocks and writes the channels as numbers, and version 6 lacks
    // COMMDISPLAY as well.
    const ProjectFileContent project = exampleProject();
    const QByteArray version8 = crlfLines({ "VERSION", "8", "", "COMMSETTINGS", "0", "COM1", "COM2", "9600",
        "2", "63", "4", "0", "0", "", "COMMDISPLAY", "0", "", "WENDELTAP", "0", "", "CHANNELALIAS", "", "",
        "", "SEND", "0", "Request", "52 51 0D", "0", ".5", "", "RECEIVE", "0", "Reply", "52 50 ?? 0D", "0",
        "1", "COMMENT reply seen", "0", "1", "0", "0", "" });
    const QByteArray version7 = crlfLines({ "VERSION", "7", "", "COMMSETTINGS", "0", "1", "2", "9600", "2",
        "63", "4", "0", "0", "", "COMMDISPLAY", "0", "", "SEND", "0", "Request", "52 51 0D", "0", ".5", "",
        "RECEIVE", "0", "Reply", "52 50 ?? 0D", "0", "1", "COMMENT reply seen", "0", "1", "0", "0", "" });
    const QByteArray version6 = crlfLines({ "VERSION", "6", "", "COMMSETTINGS", "0", "1", "2", "9600", "2",
        "63", "4", "0", "0", "", "SEND", "0", "Request", "52 51 0D", "0", ".5", "", "RECEIVE", "0", "Reply",
        "52 50 ?? 0D", "0", "1", "COMMENT reply seen", "0", "1", "0", "0", "" });
    EXPECT_EQ(AnsiCodePage::encode(ProjectFileWriter::projectFileText(8, project)), version8);
    EXPECT_EQ(AnsiCodePage::encode(ProjectFileWriter::projectFileText(7, project)), version7);
    EXPECT_EQ(AnsiCodePage::encode(ProjectFileWriter::projectFileText(6, project)), version6);
}

TEST(ProjectFileWriter, aProjectWithoutSequencesEndsAfterItsAliasBlock)
{
    ProjectFileContent project;
    project.commSettings.ChannelAliasA = QStringLiteral("DTE");
    const QString text = ProjectFileWriter::projectFileText(8, project);
    // After "DTE" come the empty second alias and the blank line that closes the block. Nothing
    // may follow, not even an empty SEND or RECEIVE block.
    EXPECT_TRUE(text.endsWith(QStringLiteral("CHANNELALIAS\r\nDTE\r\n\r\n\r\n"))) << text.toStdString();
}

TEST(ProjectFileWriter, saveChoosesVersion9OnlyWhenASequenceHasAChecksum)
{
    ProjectFileContent project = exampleProject();
    EXPECT_EQ(ProjectFileWriter::automaticVersion(project.sendSequences, project.receiveSequences), 8);
    project.receiveSequences[0].checksumSpec = QStringLiteral("MOD256");
    EXPECT_EQ(ProjectFileWriter::automaticVersion(project.sendSequences, project.receiveSequences), 9);
    // Cleared first, so that the send sequence's checksum alone has to bring about version 9.
    project.receiveSequences[0].checksumSpec.clear();
    project.sendSequences[0].checksumSpec = QStringLiteral("XOR");
    EXPECT_EQ(ProjectFileWriter::automaticVersion(project.sendSequences, project.receiveSequences), 9);
}

TEST(ProjectFileWriter, repeatIntervalsAreSecondsWithoutLeadingOrTrailingZeros)
{
    // The fraction has up to three digits and loses its trailing zeros, and a zero before the
    // point is dropped: 10 ms is .010 s and becomes ".01". Zeros of the whole part stay, as in
    // 100100 to "100.1", and 0 is "0" and not an empty text.
    const struct
    {
        int32_t milliseconds;
        const char *text;
    } cases[] = { { 5000, "5" }, { 500, ".5" }, { 10, ".01" }, { 1234, "1.234" }, { 12500, "12.5" },
        { 9999000, "9999" }, { 1, ".001" }, { 0, "0" }, { 100100, "100.1" } };
    for (const auto &c : cases)
        EXPECT_EQ(ProjectFileWriter::repeatIntervalText(c.milliseconds), QString::fromLatin1(c.text))
            << c.milliseconds;
}

TEST(ProjectFileWriter, eachVersionKeepsTheSpecialCharactersItCanHold)
{
    // The numbers after a special character are its parameters: one each for Delay, Line and Not,
    // two for Mask. A character that the version cannot hold must take them along, or they would
    // be left behind as data. Version 6 thus turns Delay, 5, 0x41 into "41" and not "05 41".
    const Elements send = { Delay, 5, 0x41, Brk, Line, 2, Any, Opt };
    const Elements receive = { Mask, 0x0F, 0x01, Not, 0x15, Brk, Any, Opt, Delay, 3 };
    const struct
    {
        int16_t version;
        const char *send;
        const char *receive;
    } cases[] = {
        { 6, "41 ?? ##", "?? ##" },
        { 7, "&& 05 41 %% !! 02 ?? ##", "%% ?? ##" },
        { 8, "&& 05 41 %% !! 02 ?? ##", "^^ 0F 01 ~~ 15 %% ?? ## && 03" },
        { 9, "&& 05 41 %% !! 02 ?? ##", "^^ 0F 01 ~~ 15 %% ?? ## && 03" },
    };
    // Both sequences serve all four versions. Were one changed while version 6 is written, the
    // later versions would miss the characters dropped there.
    const ClSequence sendSequence = sequenceOf(send);
    const ClSequence receiveSequence = sequenceOf(receive);
    for (const auto &c : cases) {
        EXPECT_EQ(
            ProgramSettings::sequenceToFileText(sendSequence, c.version, false), QString::fromLatin1(c.send))
            << c.version;
        EXPECT_EQ(ProgramSettings::sequenceToFileText(receiveSequence, c.version, true),
            QString::fromLatin1(c.receive))
            << c.version;
    }
    EXPECT_EQ(elementsOf(sendSequence), send) << "the project's sequence is not changed";
}

TEST(ProjectFileWriter, channelsAndSpeedFollowTheVersion)
{
    ProjectFileContent project;
    // Speed 0 is written as "1" when version 9 names a tap accessory as channel 1, and as "0" for
    // a COM port. Version 7 has only COM numbers: "WTP0" becomes 1, and "COM12:9600" keeps its 12
    // and loses the rest.
    project.commSettings.CommChannelA = QStringLiteral("WTP0");
    project.commSettings.CommChannelB = QStringLiteral("COM12:9600");
    project.commSettings.CommSpeed = 0;
    // Line 5 and 6 are the channels, line 7 the speed.
    EXPECT_EQ(writtenLine(project, 9, 5), QStringLiteral("WTP0"));
    EXPECT_EQ(writtenLine(project, 9, 7), QStringLiteral("1")) << "baud None of a tap accessory";
    EXPECT_EQ(writtenLine(project, 7, 5), QStringLiteral("1")) << "no COM port: COM number 1";
    EXPECT_EQ(writtenLine(project, 7, 6), QStringLiteral("12"));
    EXPECT_EQ(writtenLine(project, 7, 7), QStringLiteral("0"))
        << "a COM number cannot tell the accessory apart";
    project.commSettings.CommChannelA = QStringLiteral("COM1");
    EXPECT_EQ(writtenLine(project, 9, 7), QStringLiteral("0"));
}

TEST(ProjectFileWriter, flowControlModesAreWrittenAsTheirCodes)
{
    // Indexed by the mode, so the loop below must end at the last entry. Modes 5 and 6 are not
    // written as their own number but as "+2" and "+0".
    const char *codes[] = { "0", "1", "2", "3", "4", "+2", "+0" };
    ProjectFileContent project;
    for (int32_t mode = 0; mode <= 6; ++mode) {
        project.commSettings.CommFlowControl = mode;
        EXPECT_EQ(writtenLine(project, 9, 12), QString::fromLatin1(codes[mode])) << mode;
    }
}

TEST(ProjectFileWriter, aLineBreakInATextCannotShiftTheLinesAfterIt)
{
    ProjectFileContent project = exampleProject();
    // CR and LF are replaced one by one, so this pair leaves two spaces, while the lone LF in the
    // comment leaves one.
    project.sendSequences[0].name = QStringLiteral("two\r\nlines");
    project.receiveSequences[0].comment = QStringLiteral("a\nb");
    const QString text = ProjectFileWriter::projectFileText(9, project);
    EXPECT_TRUE(text.contains(QStringLiteral("\r\ntwo  lines\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nCOMMENT a b\r\n")));
    // Name and comment are the only differences from the example project, so an equal number of
    // line ends shows that no line was added.
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), version9Example.count("\r\n"));
}
