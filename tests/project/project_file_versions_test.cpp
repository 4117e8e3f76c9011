/*
 * Checks the reading of project files of versions 1 to 9 against one another and against the
 * writer. Hand-written files, one per version, are read and written again as version 9 text, which
 * must equal the text of the same project built in code. The second test starts from a project
 * with changed values, writes it as versions 6 to 9 and requires that what is read back writes the
 * same text again. Comparing texts covers the fields the writer puts into that version, without
 * comparing record by record.
 */
#include "tests/project/reader_test_support.h"

#include "platform/AnsiCodePage.h"

using namespace projecttest;

namespace {

// One file per version, written by hand from the format, all holding the same project: the
// default settings, a send sequence "Ping" and a receive sequence "Pong" with a wildcard that
// answers with it. Fields a version does not hold have their defaults in the others too.
const struct
{
    int version;
    QByteArray file;
} versionFiles[] = {
    { 1,
        crlfLines({ "VERSION", "1", "", "SEND", "0", "Ping", "80|73", "", "RECEIVE", "0", "Pong", "80|-63",
            "1", "" }) },
    { 2,
        crlfLines({ "VERSION", "2", "", "SEND", "0", "Ping", "80|73", "", "RECEIVE", "0", "Pong", "80|-63",
            "1", "1", "" }) },
    { 3,
        crlfLines({ "VERSION", "3", "", "SEND", "0", "Ping", "80|73", "", "RECEIVE", "0", "Pong", "80|-63",
            "1", "1", "COMMENT ", "" }) },
    { 4,
        crlfLines(
            { "VERSION", "4", "", "COMMSETTINGS", "0", "1", "2", "9600", "2", "63", "4", "0", "", "SEND", "0",
                "Ping", "80|73", "", "RECEIVE", "0", "Pong", "80|-63", "1", "1", "COMMENT ", "0", "" }) },
    { 5,
        crlfLines({ "VERSION", "5", "", "COMMSETTINGS", "0", "1", "2", "9600", "2", "63", "4", "0", "",
            "SEND", "0", "Ping", "80|73", "", "RECEIVE", "0", "Pong", "80|-63", "1", "1", "COMMENT ", "0",
            "1", "" }) },
    { 6,
        crlfLines({ "VERSION", "6", "", "COMMSETTINGS", "0", "1", "2", "9600", "2", "63", "4", "0", "0", "",
            "SEND", "0", "Ping", "50 49", "0", "5", "", "RECEIVE", "0", "Pong", "50 ??", "0", "1", "COMMENT ",
            "0", "1", "0", "0", "" }) },
    { 7,
        crlfLines({ "VERSION", "7", "", "COMMSETTINGS", "0", "1", "2", "9600", "2", "63", "4", "0", "0", "",
            "COMMDISPLAY", "0", "", "SEND", "0", "Ping", "50 49", "0", "5", "", "RECEIVE", "0", "Pong",
            "50 ??", "0", "1", "COMMENT ", "0", "1", "0", "0", "" }) },
    { 8,
        crlfLines({ "VERSION", "8", "", "COMMSETTINGS", "0", "COM1", "COM2", "9600", "2", "63", "4", "0", "0",
            "", "COMMDISPLAY", "0", "", "WENDELTAP", "0", "", "CHANNELALIAS", "", "", "", "SEND", "0", "Ping",
            "50 49", "0", "5", "", "RECEIVE", "0", "Pong", "50 ??", "0", "1", "COMMENT ", "0", "1", "0", "0",
            "" }) },
    { 9,
        crlfLines({ "VERSION", "9", "", "COMMSETTINGS", "0", "COM1", "COM2", "9600", "2", "63", "4", "0", "0",
            "", "COMMDISPLAY", "0", "", "WENDELTAP", "0", "", "CHANNELALIAS", "", "", "", "SEND", "0", "Ping",
            "50 49", "0", "5", "CHECKSUM ", "", "RECEIVE", "0", "Pong", "50 ??", "0", "1", "COMMENT ", "0",
            "1", "0", "0", "CHECKSUM ", "0", "" }) },
};

ProjectFileContent pingPong()
{
    ProjectFileContent project;
    SendSequenceRecord &ping = project.sendSequences.emplace_back();
    ping.name = QStringLiteral("Ping");
    ping.sequence = sequenceOf({ 0x50, 0x49 });
    ReceiveSequenceRecord &pong = project.receiveSequences.emplace_back();
    pong.name = QStringLiteral("Pong");
    pong.sequence = sequenceOf({ 0x50, Any });
    // The position in sendSequences, counted from 0, so this is Ping.
    pong.answerIndex = 0;
    return project;
}

} // namespace

TEST(ProjectFileVersions, everyVersionReadsToTheSameProject)
{
    const QString expected = ProjectFileWriter::projectFileText(9, pingPong());
    for (const auto &v : versionFiles) {
        SCOPED_TRACE(v.version);
        // The files hold the default settings, so leaving the settings unread must give the same
        // text as reading them.
        for (const bool open : { true, false }) {
            ProjectFileReader::Options options;
            options.readSettings = open;
            const ProjectFileReader::Result result = readProject(v.file, options);
            ASSERT_FALSE(result.error) << failureOf(result).toStdString();
            EXPECT_EQ(result.version, v.version);
            EXPECT_EQ(ProjectFileWriter::projectFileText(9, result.content), expected);
            // A well-formed file of any of these versions must not be reported as cut, repaired or
            // stripped of characters, even if its content came out right.
            EXPECT_FALSE(result.truncated || result.unsupportedFound || result.lineFeedLineEnds);
            EXPECT_EQ(result.clearedAnswers, 0);
        }
    }
}

TEST(ProjectFileVersions, whatEachVersionWritesReadsBack)
{
    ProjectFileContent project = pingPong();
    // The references stay valid because no sequence is added to the project after this; the loop
    // below still writes through them.
    SendSequenceRecord &send = project.sendSequences[0];
    send.repeat = 1;
    send.repeatInterval = 2500;
    send.sequence = sequenceOf({ 0x02, Delay, 10, 0x03, Any });
    ReceiveSequenceRecord &receive = project.receiveSequences[0];
    receive.sequence = sequenceOf({ 0x06, Brk, Mask, 0x0F, 0x01, Not, 0x15, Opt });
    receive.comment = QStringLiteral("ack");
    receive.lineBreakAfterComment = 1;
    receive.snapshotTrigger = 0;
    receive.stopCommunication = 1;
    receive.timeStampAfterComment = 1;
    project.commSettings.CommType = 1;
    project.commSettings.CommChannelA = QStringLiteral("COM3");
    project.commSettings.CommChannelB = QStringLiteral("COM4");
    project.commSettings.CommSpeed = 19200;
    project.commSettings.CommParity = 0;
    project.commSettings.CommParErrChar = 0;
    project.commSettings.CommDataBits = 3;
    project.commSettings.CommStopBits = 2;
    // Mode 6 is written as "+0", so the reader has to tell it from mode 0, which is "0".
    project.commSettings.CommFlowControl = 6;
    project.commDisplayMode = 1;
    for (const int16_t version : { 6, 7, 8, 9 }) {
        SCOPED_TRACE(version);
        // The versions run upwards, so what is set here is still set when version 9 is written.
        if (version == 8) {
            project.commSettings.WendelTapSignalingLevel = 2;
            project.commSettings.ChannelAliasA = QStringLiteral("DTE");
            project.commSettings.ChannelAliasB = QStringLiteral("DCE");
        }
        if (version == 9) {
            send.checksumSpec = QStringLiteral("XOR");
            receive.checksumSpec = QStringLiteral("(1, -2) MOD256");
            receive.checksumValidation = 2;
        }
        const QString written = ProjectFileWriter::projectFileText(version, project);
        const ProjectFileReader::Result result = readProject(AnsiCodePage::encode(written));
        ASSERT_FALSE(result.error) << failureOf(result).toStdString();
        EXPECT_EQ(ProjectFileWriter::projectFileText(version, result.content), written);
    }
}
