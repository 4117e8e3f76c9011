/*
 * Feeds small project files, built in memory line by line, to the reader and checks the records,
 * flags or error text that come back. The cases run from the header through the settings blocks
 * and the send and receive records to refused files, line ends and text encoding. Options passed
 * beside the bytes stand for the state of the open project, such as its present settings, the
 * positions where new records go and the length limit. A refusal is compared as line number and
 * message together, so adding or removing a line in a test file also changes the expected text.
 */
#include "tests/project/reader_test_support.h"

using namespace projecttest;

namespace {

// A version 9 file around the given record lines, settings at their defaults.
QByteArray version9With(std::initializer_list<const char *> records)
{
    QByteArray bytes = crlfLines(
        { "VERSION", "9", "", "COMMSETTINGS", "0", "COM1", "COM2", "9600", "2", "63", "4", "0", "0", "" });
    return bytes + crlfLines(records);
}

} // namespace

// Blanks around the keyword and the number are ignored, but the keyword's case counts. A number
// must first fit into 16 bits and only then be a known version: 10 and 0 fail as unknown versions,
// while 70000 fails earlier as a number and is not of that kind. When a line is missing, the error
// names the last line there is, which is 0 for an empty file.
TEST(ProjectFileReader, theHeaderIsVersionThenANumberFrom1To9)
{
    const struct
    {
        QByteArray file;
        bool unknownVersion;
        // A null pointer marks a file that must be read without an error.
        const char *failure;
    } cases[] = {
        { "  VERSION \r\n9\r\n", false, nullptr },
        { "version\r\n9\r\n", false, "1: The file does not begin with \"VERSION\"; it is no project file." },
        { "", false, "0: The file is empty." },
        { "VERSION\r\n", false, "1: The file ends inside the VERSION block." },
        { "VERSION\r\nnine\r\n", false, "2: \"nine\" is not a number." },
        { "VERSION\r\n 8 \r\n", false, nullptr },
        { "VERSION\r\n10\r\n", true, "2: Version 10 is not a project file version this program knows." },
        { "VERSION\r\n0\r\n", true, "2: Version 0 is not a project file version this program knows." },
        { "VERSION\r\n70000\r\n", false, "2: The number 70000 is outside -32768 to 32767." },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const ProjectFileReader::Result result = readProject(c.file);
        if (!c.failure) {
            EXPECT_FALSE(result.error) << failureOf(result).toStdString();
            continue;
        }
        // This has to stop the test on failure, because the error is dereferenced below.
        ASSERT_TRUE(result.error);
        EXPECT_EQ(failureOf(result), QString::fromLatin1(c.failure));
        EXPECT_EQ(result.error->kind == ProjectFileReader::Error::Kind::unknownVersion, c.unknownVersion);
    }
}

// The same record is filled from three layouts of the settings block. Numbers in the file and in
// the record need not agree, so expected values cannot simply be copied from the file lines:
// channel 3 becomes "COM3", and flow control codes are translated.
TEST(ProjectFileReader, settingsOfEachEra)
{
    // Versions 4 and 5 name COM ports by number and have no flow control.
    ProjectFileReader::Result result = readProject(
        crlfLines({ "VERSION", "5", "", "COMMSETTINGS", "1", "3", "7", "115200", "0", "0", "3", "2", "" }));
    ASSERT_FALSE(result.error) << failureOf(result).toStdString();
    CommSettingsRecord settings = result.content.commSettings;
    EXPECT_EQ(settings.CommType, 1);
    EXPECT_EQ(settings.CommChannelA, QStringLiteral("COM3"));
    EXPECT_EQ(settings.CommChannelB, QStringLiteral("COM7"));
    EXPECT_EQ(settings.CommSpeed, 115200);
    EXPECT_EQ(settings.CommParity, 0);
    EXPECT_EQ(settings.CommParErrChar, 0);
    EXPECT_EQ(settings.CommDataBits, 3);
    EXPECT_EQ(settings.CommStopBits, 2);
    EXPECT_EQ(settings.CommFlowControl, 0);

    // Version 7: a COMMCHANNELS block names the channels after all.
    result = readProject(crlfLines({ "VERSION", "7", "", "COMMSETTINGS", "0", "1", "2", "9600", "2", "63",
        "4", "0", "4", "", "COMMDISPLAY", "3", "", "COMMCHANNELS", "TAP0", "COM3", "" }));
    ASSERT_FALSE(result.error) << failureOf(result).toStdString();
    // The COMMSETTINGS block of this file gives the channel numbers 1 and 2. The later
    // COMMCHANNELS block must win over them, or the result would be COM1 and COM2.
    EXPECT_EQ(result.content.commSettings.CommChannelA, QStringLiteral("TAP0"));
    EXPECT_EQ(result.content.commSettings.CommChannelB, QStringLiteral("COM3"));
    EXPECT_EQ(result.content.commSettings.CommFlowControl, 3) << "code 4 reads back as XON/XOFF";
    EXPECT_EQ(result.content.commDisplayMode, 3);

    // Version 9: texts, tap level and aliases.
    result = readProject(
        crlfLines({ "VERSION", "9", "", "COMMSETTINGS", "0", "WTP1", "SERVER:2000", "1", "2", "63", "4", "0",
            "+0", "", "COMMDISPLAY", "2", "", "WENDELTAP", "2", "", "CHANNELALIAS", " DTE", "", "" }));
    ASSERT_FALSE(result.error) << failureOf(result).toStdString();
    settings = result.content.commSettings;
    EXPECT_EQ(settings.CommChannelA, QStringLiteral("WTP1"));
    EXPECT_EQ(settings.CommChannelB, QStringLiteral("SERVER:2000"));
    EXPECT_EQ(settings.CommSpeed, 1) << "validation, not the reader, turns it into None";
    // The flow control line of this file is "+0", which the record holds as 6.
    EXPECT_EQ(settings.CommFlowControl, 6);
    EXPECT_EQ(settings.WendelTapSignalingLevel, 2);
    // The leading blank belongs to the alias and is kept, unlike the blanks around the keyword and
    // number in the header.
    EXPECT_EQ(settings.ChannelAliasA, QStringLiteral(" DTE"));
    EXPECT_EQ(result.content.commDisplayMode, 2);
}

TEST(ProjectFileReader, openingClearsAliasesAndLevelThatTheFileDoesNotHold)
{
    // The options carry what the open project holds before the read. Opening a file resets the
    // alias, the tap level and the display filter even when the file says nothing about them,
    // while the channel stays as it was.
    ProjectFileReader::Options options;
    options.commSettings.ChannelAliasA = QStringLiteral("old");
    options.commSettings.WendelTapSignalingLevel = 1;
    options.commSettings.CommChannelA = QStringLiteral("COM5");
    options.commDisplayMode = 2;
    ProjectFileReader::Result result
        = readProject(crlfLines({ "VERSION", "3", "", "COMMSETTINGS", "1", "", "" }), options);
    ASSERT_FALSE(result.error) << failureOf(result).toStdString();
    EXPECT_EQ(result.content.commSettings.ChannelAliasA, QString());
    EXPECT_EQ(result.content.commSettings.WendelTapSignalingLevel, 0);
    EXPECT_EQ(result.content.commSettings.CommChannelA, QStringLiteral("COM5"))
        << "version 3 holds no settings";
    // The "1" after COMMSETTINGS must not arrive here, since the block is not evaluated in version
    // 3.
    EXPECT_EQ(result.content.commSettings.CommType, 0);
    EXPECT_EQ(result.content.commDisplayMode, 0) << "older files show all data";

    // With readSettings off the read is an import, so the same starting values must come back
    // untouched from a file that holds nothing but its header.
    options.readSettings = false;
    result = readProject(crlfLines({ "VERSION", "9" }), options);
    EXPECT_EQ(result.content.commSettings.ChannelAliasA, QStringLiteral("old")) << "an import keeps them";
    EXPECT_EQ(result.content.commSettings.WendelTapSignalingLevel, 1);
    EXPECT_EQ(result.content.commDisplayMode, 2);
}

// The channels and aliases here are called SEND and RECEIVE. An import that skipped the settings
// by looking for the next keyword would start a record at a channel name and take the wrong lines
// as its fields. The blocks therefore have to be passed over by their known number of lines, which
// leaves one send record, "Real", and no receive record.
TEST(ProjectFileReader, anImportPassesOverSettingsValuesThatLookLikeKeywords)
{
    const QByteArray file = crlfLines({ "VERSION", "9", "", "COMMSETTINGS", "0", "SEND", "RECEIVE", "9600",
        "2", "63", "4", "0", "0", "", "COMMDISPLAY", "0", "", "WENDELTAP", "0", "", "CHANNELALIAS", "SEND",
        "RECEIVE", "", "SEND", "0", "Real", "41", "0", "5", "CHECKSUM ", "" });
    // Opening and importing take different ways through the settings blocks but must arrive at the
    // same records.
    for (const bool open : { true, false }) {
        ProjectFileReader::Options options;
        options.readSettings = open;
        const ProjectFileReader::Result result = readProject(file, options);
        ASSERT_FALSE(result.error) << failureOf(result).toStdString();
        ASSERT_EQ(result.content.sendSequences.size(), 1u);
        EXPECT_EQ(result.content.sendSequences[0].name, QStringLiteral("Real"));
        EXPECT_TRUE(result.content.receiveSequences.empty());
    }
}

// A send record gives its index, name, sequence, repeat flag, interval in seconds and checksum. A
// receive record gives its index, name, sequence, answer, active flag, comment, four flags,
// checksum and validation. The lower-case "send" in front is no keyword and is passed over without
// an error.
TEST(ProjectFileReader, recordFieldsAsTheFileGivesThem)
{
    const ProjectFileReader::Result result = readProject(version9With({ "send", "SEND", "0", "A", "41", "1",
        "0", "CHECKSUM", "SEND", "1", "B", "42", "0", "100000", "CHECKSUM ", "SEND", "2", "C", "43", "0",
        ".5", "CHECKSUM MOD256", "SEND", "3", "D", "44", "0", "1.2345x", "CHECKSUM", "RECEIVE", "0", "R",
        "41", "-1", "0", "COMMENT", "1", "0", "1", "1", "CHECKSUM  two blanks", "1", "RECEIVE", "1", "S",
        "42", "-1", "1", "COMMENT x", "0", "1", "0", "0", "CHECKSUM", "2" }));
    ASSERT_FALSE(result.error) << failureOf(result).toStdString();
    const auto &sends = result.content.sendSequences;
    ASSERT_EQ(sends.size(), 4u);
    EXPECT_EQ(sends[0].repeat, 1);
    // The interval is turned from seconds into milliseconds and then held between 10 and 9999000:
    // 0 is raised, 100000 s is lowered, and .5 gives 500. In "1.2345x" the number ends at the x,
    // and the rest is ignored.
    EXPECT_EQ(sends[0].repeatInterval, 10) << "raised to 10 ms";
    EXPECT_EQ(sends[1].repeatInterval, 9999000) << "lowered to 9999 s";
    EXPECT_EQ(sends[2].repeatInterval, 500);
    EXPECT_EQ(sends[3].repeatInterval, 1234) << "single precision, halves to even";
    EXPECT_EQ(sends[0].checksumSpec, QString());
    EXPECT_EQ(sends[1].checksumSpec, QString());
    EXPECT_EQ(sends[2].checksumSpec, QStringLiteral("MOD256"));
    const auto &receives = result.content.receiveSequences;
    ASSERT_EQ(receives.size(), 2u);
    EXPECT_EQ(receives[0].active, 0);
    EXPECT_EQ(receives[0].comment, QString());
    // The file's four flags are 1, 0, 1, 1, so the single 0 shows that snapshotTrigger is taken
    // from the second of them.
    EXPECT_EQ(receives[0].lineBreakAfterComment, 1);
    EXPECT_EQ(receives[0].snapshotTrigger, 0);
    EXPECT_EQ(receives[0].stopCommunication, 1);
    EXPECT_EQ(receives[0].timeStampAfterComment, 1);
    // Just one blank separates the keyword from its text; a second one belongs to the text. A bare
    // "CHECKSUM" and one with a single blank after it both give an empty specification.
    EXPECT_EQ(receives[0].checksumSpec, QStringLiteral(" two blanks"));
    EXPECT_EQ(receives[0].checksumValidation, 1);
    EXPECT_EQ(receives[1].comment, QStringLiteral("x"));
    EXPECT_EQ(receives[1].checksumValidation, 2);
}

// A bar separates two values, so "65|" holds a second, empty one that counts as 0, as does text
// that is no number. A text that is empty or all blanks gives no elements at all. Values are read
// as floating-point numbers and rounded with ties to even: 13.5 gives 14, 12.5 gives 12, and 1e2
// is 100. Negative codes stand for special characters, here -63 for Any and -35 for Opt.
TEST(ProjectFileReader, legacySequencesAreDecimalNumbersBetweenBars)
{
    const struct
    {
        const char *text;
        Elements elements;
    } cases[] = {
        { "65|", { 65, 0 } },
        { "65", { 65 } },
        { "", {} },
        { "   ", {} },
        { "65|-63|-35| 13.5|12.5", { 65, Any, Opt, 14, 12 } },
        { "1e2|x", { 100, 0 } },
    };
    for (const auto &c : cases) {
        QString reason;
        const std::optional<std::vector<SequenceElement>> elements
            = ProgramSettings::parseLegacySequence(QString::fromLatin1(c.text), reason);
        ASSERT_TRUE(elements) << c.text << ": " << reason.toStdString();
        EXPECT_EQ(*elements, c.elements) << c.text;
    }
}

TEST(ProjectFileReader, answersFollowTheSendRecordsTheyName)
{
    // Legacy answers count from 1, later ones from 0; an import places the records after the
    // project's own and its answers follow them.
    ProjectFileReader::Options options = importOptions();
    // The file's two send records will stand at positions 3 and 4 of the project's list.
    options.sendStart = 3;
    options.receiveStart = 5;
    ProjectFileReader::Result result
        = readProject(crlfLines({ "VERSION", "2", "SEND", "0", "A", "65", "SEND", "1", "B", "66", "RECEIVE",
                          "0", "toB", "1", "2", "1", "RECEIVE", "1", "none", "1", "0", "1" }),
            options);
    ASSERT_FALSE(result.error) << failureOf(result).toStdString();
    // Answer 2, counted from 1, is the second send record of the file, B, so the result is 3 + 1 =
    // 4. Answer 0 means no answer in this layout; it becomes -1 and is not counted as cleared.
    EXPECT_EQ(result.content.receiveSequences[0].answerIndex, 4);
    EXPECT_EQ(result.content.receiveSequences[1].answerIndex, -1);
    EXPECT_EQ(result.clearedAnswers, 0);

    // A receive record may stand before the send record it answers with.
    result = readProject(version9With(
        { "RECEIVE", "0", "early", "41", "1", "1", "COMMENT ", "0", "1", "0", "0", "CHECKSUM ", "0", "SEND",
            "7", "A", "41", "0", "5", "CHECKSUM ", "SEND", "1", "B", "42", "0", "5", "CHECKSUM " }));
    ASSERT_FALSE(result.error) << failureOf(result).toStdString();
    // Answer 1 names the send record whose own index is 1. That is B, the second one in the file,
    // so it ends at position 1. As both send records come after the receive record, the answer can
    // only be settled once they have been read.
    EXPECT_EQ(result.content.receiveSequences[0].answerIndex, 1);
}

TEST(ProjectFileReader, answersThatNameNoSendRecordAreCleared)
{
    // File send indexes 0 and 2: answers 1 (a gap), 2, 500, -5 and -1.
    ProjectFileReader::Options options;
    options.sendStart = 0;
    const ProjectFileReader::Result result = readProject(
        version9With({ "SEND", "0", "A", "41", "0", "5", "CHECKSUM ", "SEND", "2", "B", "42", "0", "5",
            "CHECKSUM ", "RECEIVE", "0", "gap", "41", "1", "1", "COMMENT ", "0", "1", "0", "0", "CHECKSUM ",
            "0", "RECEIVE", "1", "two", "41", "2", "1", "COMMENT ", "0", "1", "0", "0", "CHECKSUM ", "0",
            "RECEIVE", "2", "far", "41", "500", "1", "COMMENT ", "0", "1", "0", "0", "CHECKSUM ", "0",
            "RECEIVE", "3", "negative", "41", "-5", "1", "COMMENT ", "0", "1", "0", "0", "CHECKSUM ", "0",
            "RECEIVE", "4", "none", "41", "-1", "1", "COMMENT ", "0", "1", "0", "0", "CHECKSUM ", "0" }));
    ASSERT_FALSE(result.error) << failureOf(result).toStdString();
    std::vector<int16_t> answers;
    for (const ReceiveSequenceRecord &record : result.content.receiveSequences)
        answers.push_back(record.answerIndex);
    // Answers are matched against the indexes written in the file and then replaced by the
    // position in the list: index 2 belongs to B, which is second and so gives 1.
    EXPECT_EQ(answers, (std::vector<int16_t> { -1, 1, -1, -1, -1 }));
    // The gap, 500 and -5 are counted as lost answers. The -1 is not, because it already says that
    // there is no answer.
    EXPECT_EQ(result.clearedAnswers, 3);
}

TEST(ProjectFileReader, sequencesAreCutToTheLengthLimitAndFilteredByKind)
{
    ProjectFileReader::Options options;
    // A limit of 3 lets the four-byte sequences below lose just their last byte.
    options.longestSequence = 3;
    ProjectFileReader::Result result
        = readProject(version9With({ "SEND", "0", "long", "01 02 03 04", "0", "5", "CHECKSUM " }), options);
    ASSERT_FALSE(result.error) << failureOf(result).toStdString();
    EXPECT_TRUE(result.truncated);
    EXPECT_FALSE(result.unsupportedFound);
    EXPECT_EQ(elementsOf(result.content.sendSequences[0].sequence), (Elements { 1, 2, 3 }));

    result = readProject(crlfLines({ "VERSION", "5", "SEND", "0", "legacy", "1|2|3|4" }), options);
    ASSERT_FALSE(result.error) << failureOf(result).toStdString();
    EXPECT_TRUE(result.truncated) << "legacy sequences keep the limit too";
    EXPECT_EQ(elementsOf(result.content.sendSequences[0].sequence), (Elements { 1, 2, 3 }));

    result = readProject(
        version9With({ "SEND", "0", "mask", "41 ^^ 0F 01 42", "0", "5", "CHECKSUM ", "RECEIVE", "0", "all",
            "^^ 0F 01 ~~ 15 && 02", "-1", "1", "COMMENT ", "0", "1", "0", "0", "CHECKSUM ", "0" }));
    ASSERT_FALSE(result.error) << failureOf(result).toStdString();
    // This file is read with the default options, so the limit of 3 does not apply to its longer
    // receive sequence.
    EXPECT_FALSE(result.truncated);
    EXPECT_TRUE(result.unsupportedFound);
    // The mask is dropped together with its two bytes, 0F and 01. If those stayed behind, they
    // would be sent as ordinary data between 41 and 42. In the receive record the same mask is
    // allowed and stays.
    EXPECT_EQ(elementsOf(result.content.sendSequences[0].sequence), (Elements { 0x41, 0x42 }));
    EXPECT_EQ(elementsOf(result.content.receiveSequences[0].sequence),
        (Elements { Mask, 0x0F, 0x01, Not, 0x15, Delay, 0x02 }));

    // Legacy sequences keep every special character.
    result = readProject(crlfLines({ "VERSION", "4", "SEND", "0", "legacy", "65|-126|66|-94|15|1" }));
    ASSERT_FALSE(result.error) << failureOf(result).toStdString();
    EXPECT_FALSE(result.unsupportedFound);
    // The codes -126 and -94 become Not and Mask, and the mask stays in a send record here, where
    // the version 9 file above lost it.
    EXPECT_EQ(elementsOf(result.content.sendSequences[0].sequence), (Elements { 65, Not, 66, Mask, 15, 1 }));
}

// Each value is checked as soon as its line is read. Several of these files break off right after
// the bad value, and the error must still name that value rather than the missing lines. A
// sequence value is also reported as it stands: 40000 gets the sequence message, not the 16-bit
// one that the version number gets.
TEST(ProjectFileReader, aCorruptFileIsRefusedNamingTheLine)
{
    const struct
    {
        QByteArray file;
        const char *failure;
    } cases[] = {
        { crlfLines({ "VERSION", "4", "SEND", "0", "bad", "65|-65|66" }),
            "6: The sequence holds the value -65, which is neither a byte (0 to 255) nor a special "
            "character." },
        { crlfLines({ "VERSION", "4", "RECEIVE", "0", "bad", "65|-1", "0", "1", "COMMENT ", "0" }),
            "6: The sequence holds the value -1, which is neither a byte (0 to 255) nor a special "
            "character." },
        { crlfLines({ "VERSION", "4", "SEND", "0", "bad", "256" }),
            "6: The sequence holds the value 256, which is neither a byte (0 to 255) nor a special "
            "character." },
        { crlfLines({ "VERSION", "4", "SEND", "0", "bad", "40000" }),
            "6: The sequence holds the value 40000, which is neither a byte (0 to 255) nor a special "
            "character." },
        { crlfLines({ "VERSION", "9", "SEND", "-3", "bad", "41", "0", "5", "CHECKSUM " }),
            "4: The send sequence index -3 is negative." },
        { crlfLines({ "VERSION", "9", "SEND", "0", "short", "41", "0" }),
            "7: The file ends inside the SEND block." },
        { crlfLines({ "VERSION", "9", "RECEIVE", "0", "x", "41", "yes" }), "7: \"yes\" is not a number." },
        { crlfLines({ "VERSION", "9", "COMMSETTINGS", "2", "COM1" }),
            "4: The value 2 of the communication mode is outside 0 to 1." },
        { crlfLines({ "VERSION", "9", "COMMSETTINGS", "0", "COM1", "COM2", "9600", "7" }),
            "8: The value 7 of the parity is outside 0 to 4." },
        { crlfLines({ "VERSION", "9", "COMMSETTINGS", "0", "COM1", "COM2", "9600", "2", "300" }),
            "9: The value 300 of the parity error character is outside 0 to 255." },
        { crlfLines({ "VERSION", "9", "COMMSETTINGS", "0", "COM1", "COM2", "9600", "2", "63", "5" }),
            "10: The value 5 of the data bits is outside 0 to 4." },
        { crlfLines({ "VERSION", "9", "COMMSETTINGS", "0", "COM1", "COM2", "9600", "2", "63", "4", "-1" }),
            "11: The value -1 of the stop bits is outside 0 to 2." },
        { crlfLines({ "VERSION", "9", "COMMDISPLAY", "4" }),
            "4: The value 4 of the display filter is outside 0 to 3." },
        { crlfLines({ "VERSION", "9", "RECEIVE", "0", "x", "41", "-1", "1", "COMMENT ", "0", "1", "0", "0",
              "CHECKSUM ", "3" }),
            "15: The value 3 of the checksum validation is outside 0 to 2." },
    };
    for (const auto &c : cases) {
        const ProjectFileReader::Result result = readProject(c.file);
        EXPECT_EQ(failureOf(result), QString::fromLatin1(c.failure));
    }
}

TEST(ProjectFileReader, aFullListEndsTheRead)
{
    ProjectFileReader::Options options;
    // The callback writes into this list through a reference, so the list has to outlive the read.
    QList<int32_t> asked;
    options.canAddReceive = [&asked](int32_t read) {
        // The argument is the number of receive records already read from this file, so the third
        // record is the first one refused.
        asked.append(read);
        return read < 2;
    };
    const ProjectFileReader::Result result
        = readProject(crlfLines({ "VERSION", "2", "RECEIVE", "0", "a", "65", "0", "1", "RECEIVE", "1", "b",
                          "66", "0", "1", "RECEIVE", "2", "c", "67", "0", "1" }),
            options);
    EXPECT_EQ(failureOf(result), QStringLiteral("15: No more receive sequences fit into the list."));
    EXPECT_EQ(asked, (QList<int32_t> { 0, 1, 2 }));
}

TEST(ProjectFileReader, linesMayEndInCrCrLfOrLf)
{
    for (const QByteArray &end : { QByteArray("\r\n"), QByteArray("\r"), QByteArray("\n") }) {
        QByteArray file = crlfLines({ "VERSION", "1", "SEND", "0", "A", "65" });
        // The file is built with CR LF and then rewritten. Each pair must count as one line end;
        // if CR and LF counted separately, an empty line would follow VERSION where the number is
        // expected.
        file.replace("\r\n", end);
        const ProjectFileReader::Result result = readProject(file);
        ASSERT_FALSE(result.error) << failureOf(result).toStdString();
        ASSERT_EQ(result.content.sendSequences.size(), 1u);
        EXPECT_EQ(result.content.sendSequences[0].name, QStringLiteral("A"));
        // The flag is set only when the lines end in a bare LF, not for CR LF, although that
        // contains one too.
        EXPECT_EQ(result.lineFeedLineEnds, end == "\n");
    }
}

TEST(ProjectFileReader, textsAreWindows1252)
{
    // The byte 80 tells the encodings apart: Windows-1252 has the euro sign there, while Latin-1
    // has a control character. FC and DF are the same letters in both.
    const ProjectFileReader::Result result
        = readProject("VERSION\r\n1\r\nSEND\r\n0\r\nGr\xFC\xDF \x80\r\n65\r\n");
    ASSERT_FALSE(result.error) << failureOf(result).toStdString();
    EXPECT_EQ(result.content.sendSequences[0].name, QString::fromUtf8("Grüß €"));
}
