/*
 * Checks how project notes and the texts of send and receive sequences are joined into one RTF
 * document and taken apart again, and which sizes the documentation box accepts. The round trips
 * turn plain text into stored text with rtfOf, join the texts with compose, pass the result
 * through the RTF writer and reader in readBack, and hand it to split, whose results plainOf makes
 * comparable. Later tests measure content directly, with sizes derived from the limits themselves
 * so that they follow a changed limit. The tests share the helpers and one constant but no
 * changing state, so their order does not matter.
 */
#include "project/ProjectNotesDocument.h"

#include "platform/RtfReader.h"
#include "platform/StreamSafeText.h"
#include "tests/common/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

using namespace ProjectNotesDocument;

// Every call that stores, composes, writes, normalises or splits gets this same value, so a
// difference between two texts cannot come from the size they were written with.
constexpr int points = 10;

// A text that cannot be read becomes a visible marker instead of an access to an empty optional,
// so the comparison fails with a readable message.
QString plainOf(const QString &text)
{
    const std::optional<RtfContent> content = contentOf(text);
    return content ? content->plainText() : QStringLiteral("<unreadable>");
}

// The result of contentOf is used unchecked, so pass only text that it can read. Text made up of
// blanks and line breaks gives an empty string, not an RTF shell.
QString rtfOf(const QString &plain)
{
    return storedText(*contentOf(plain), points);
}

// Goes through the bytes of a file, so that writer and reader are both exercised. EXPECT is needed
// because ASSERT would return without a value; after a read error the test therefore goes on with
// whatever content the reader returned.
RtfContent readBack(const RtfContent &document)
{
    const RtfReader::Result result = RtfReader::read(fileBytes(document, points));
    EXPECT_TRUE(result.ok()) << result.error.toStdString();
    return result.content;
}

TEST(ProjectNotesDocument, theFileHoldsEveryBlockInListOrderAndReadsBackWhole)
{
    RtfContent notes;
    // The two runs differ in the fourth format member, which makes the later comparison of the
    // whole content sensitive to lost formats, not just to lost words.
    notes.append(QStringLiteral("Pump"), RtfRunFormat { {}, 0, {}, true });
    notes.append(QStringLiteral(" test bench."), {});
    const QString notesText = storedText(notes, points);
    const std::vector<Sequence> send { { QStringLiteral("Ping"), rtfOf(QStringLiteral("Sends PING.")) },
        { QStringLiteral("Reset"), QString() } };
    const std::vector<Sequence> receive { { QStringLiteral("Pong"),
        rtfOf(QStringLiteral("Reply to Ping.")) } };

    const std::optional<RtfContent> document = compose(notesText, send, receive, points);
    ASSERT_TRUE(document);
    const RtfContent read = readBack(*document);
    // Blank paragraphs surround the headers, and the first one makes the project header
    // paragraphs[1]. Indexes start at 0 in each list. Reset has no text, so three line breaks, not
    // a text and four, lead from its header to the next one.
    EXPECT_EQ(read.plainText(),
        QStringLiteral("\n|~~~~ TESSALINE PROJECT DOCUMENTATION\n\nPump test bench.\n\n"
                       "|~~~~ TESSALINE SEND SEQUENCE INDEX= 0    NAME=Ping\n\nSends PING.\n\n"
                       "|~~~~ TESSALINE SEND SEQUENCE INDEX= 1    NAME=Reset\n\n\n"
                       "|~~~~ TESSALINE RECEIVE SEQUENCE INDEX= 0    NAME=Pong\n\nReply to Ping."));
    EXPECT_TRUE(read.paragraphs[1].runs[0].format.underline) << "headers are underlined";
    EXPECT_EQ(read.paragraphs[1].runs[0].format.fontFamily, QStringLiteral("Calibri"));

    const Distribution texts = split(
        read, { QStringLiteral("Ping"), QStringLiteral("Reset") }, { QStringLiteral("Pong") }, 0, 0, points);
    EXPECT_EQ(*contentOf(texts.notes), notes) << "the notes keep their formats";
    // The size is asserted because the lines below index into the vector.
    ASSERT_EQ(texts.send.size(), 2u);
    EXPECT_EQ(plainOf(texts.send[0].value_or(QString())), QStringLiteral("Sends PING."));
    // Comparing with a filled optional tells an empty block that was found from a block that was
    // not found; value_or would make the two look alike.
    EXPECT_EQ(texts.send[1], std::optional<QString>(QString())) << "found, without documentation";
    EXPECT_EQ(plainOf(texts.receive[0].value_or(QString())), QStringLiteral("Reply to Ping."));
}

TEST(ProjectNotesDocument, withNothingDocumentedThereIsNoFile)
{
    // Texts of blanks and line breaks are no documentation.
    const QString blank = rtfOf(QStringLiteral("\n \n\t\n"));
    EXPECT_EQ(blank, QString());
    // A sequence name alone does not justify a document, while one text in either list does, even
    // with empty notes.
    EXPECT_FALSE(compose(QString(), { { QStringLiteral("a"), QString() } }, {}, points));
    EXPECT_TRUE(compose(QString(), {}, { { QStringLiteral("r"), rtfOf(QStringLiteral("x")) } }, points));
    EXPECT_EQ(normalised(QStringLiteral("{\\rtf1\\ansi \\par\\par  \\par}"), points), QString());
    // Only the empty paragraphs at both ends go; the break between a and b stays.
    EXPECT_EQ(plainOf(normalised(QStringLiteral("{\\rtf1\\ansi \\par\\par a\\par b\\par\\par}"), points)),
        QStringLiteral("a\nb"));
}

// A file written for the lists [Ping, Reset] / [Pong], read into other lists.
TEST(ProjectNotesDocument, aSequenceTakesTheBlockOfItsIndexAndNameOnly)
{
    const std::vector<Sequence> send { { QStringLiteral("Ping"), rtfOf(QStringLiteral("ping doc")) },
        { QStringLiteral("Reset"), rtfOf(QStringLiteral("reset doc")) } };
    const std::vector<Sequence> receive { { QStringLiteral("Pong"), rtfOf(QStringLiteral("pong doc")) } };
    // Dereferencing the result of compose is sound here because the notes and all three sequences
    // have text.
    const RtfContent document = readBack(*compose(rtfOf(QStringLiteral("notes")), send, receive, points));

    struct Case
    {
        const char *what;
        QStringList sendNames;
        QStringList receiveNames;
        QStringList expectedSend; // "-": not found
        QStringList expectedReceive;
        QString notesContain;
    };
    // The document holds Ping at 0, Reset at 1 and Pong at 0. With the send list swapped to Reset,
    // Ping, header 0 meets the name Reset and header 1 the name Ping, so neither matches. An
    // unmatched block stays in the notes together with its header, which is why the expected
    // excerpts begin with NAME=.
    const std::vector<Case> cases {
        { "same lists", { "Ping", "Reset" }, { "Pong" }, { "ping doc", "reset doc" }, { "pong doc" },
            "notes" },
        { "letter case ignored", { "PING", "reset" }, { "pOnG" }, { "ping doc", "reset doc" }, { "pong doc" },
            "notes" },
        { "renamed sequence", { "Ping", "Restart" }, { "Pong" }, { "ping doc", "-" }, { "pong doc" },
            "NAME=Reset\n\nreset doc" },
        { "other index", { "Reset", "Ping" }, {}, { "-", "-" }, {}, "NAME=Pong\n\npong doc" },
        { "fewer sequences", { "Ping" }, {}, { "ping doc" }, {}, "NAME=Reset\n\nreset doc" },
        { "more sequences", { "Ping", "Reset", "New" }, { "Pong", "Other" }, { "ping doc", "reset doc", "-" },
            { "pong doc", "-" }, "notes" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Distribution texts = split(document, c.sendNames, c.receiveNames, 0, 0, points);
        QStringList foundSend;
        for (const std::optional<QString> &text : texts.send)
            foundSend.append(text ? plainOf(*text) : QStringLiteral("-"));
        QStringList foundReceive;
        for (const std::optional<QString> &text : texts.receive)
            foundReceive.append(text ? plainOf(*text) : QStringLiteral("-"));
        EXPECT_EQ(foundSend, c.expectedSend);
        EXPECT_EQ(foundReceive, c.expectedReceive);
        EXPECT_TRUE(plainOf(texts.notes).contains(c.notesContain)) << plainOf(texts.notes).toStdString();
        // The project header is taken out of the notes even where sequence headers have to stay in
        // them.
        EXPECT_FALSE(plainOf(texts.notes).contains(QStringLiteral("PROJECT DOCUMENTATION")));
    }
}

TEST(ProjectNotesDocument, anAddedListFindsItsBlocksAfterTheOffsets)
{
    const RtfContent document = readBack(*compose(rtfOf(QStringLiteral("added notes")),
        { { QStringLiteral("s0"), rtfOf(QStringLiteral("send zero")) } },
        { { QStringLiteral("r0"), rtfOf(QStringLiteral("receive zero")) } }, points));
    // 5 send and 2 receive sequences before the addition; one of them has the same name.
    const QStringList sendNames { "a", "s0", "c", "d", "e", "s0" };
    const QStringList receiveNames { "r0", "x", "r0" };
    // The offsets are added to the indexes in the document: send 0 looks at position 0 + 5 and
    // receive 0 at 0 + 2. The s0 at position 1 and the r0 at position 0 have the right names but
    // lie before the offsets, so they must stay without a text.
    const Distribution texts = split(document, sendNames, receiveNames, 5, 2, points);
    for (size_t index = 0; index < 5; ++index)
        EXPECT_FALSE(texts.send[index]) << index;
    EXPECT_EQ(plainOf(texts.send[5].value_or(QString())), QStringLiteral("send zero"));
    EXPECT_FALSE(texts.receive[0]);
    EXPECT_EQ(plainOf(texts.receive[2].value_or(QString())), QStringLiteral("receive zero"));
    EXPECT_EQ(plainOf(texts.notes), QStringLiteral("added notes"));
}

TEST(ProjectNotesDocument, headerLinesTypedByTheUserAreNeverStructure)
{
    // The first line is an exact header for a sequence that exists, the second already contains a
    // zero width space that must survive the round trip, and the third has the header words in
    // mid-line.
    const QString typed = QStringLiteral("|~~~~ TESSALINE SEND SEQUENCE INDEX= 1    NAME=B\n"
                                         "|\u200B~~~~ tessaline project documentation\n"
                                         "see |~~~~ TESSALINE");
    const std::vector<Sequence> send { { QStringLiteral("A"), rtfOf(typed) },
        { QStringLiteral("B"), QString() } };
    const RtfContent document = readBack(*compose(rtfOf(typed), send, {}, points));
    // Were the typed line taken for structure, the text of A would end there and B would receive
    // what follows it.
    const Distribution texts
        = split(document, { QStringLiteral("A"), QStringLiteral("B") }, {}, 0, 0, points);
    EXPECT_EQ(plainOf(texts.notes), typed) << "written escaped, read back as typed";
    EXPECT_EQ(plainOf(texts.send[0].value_or(QString())), typed);
    EXPECT_EQ(texts.send[1], std::optional<QString>(QString())) << "B's own block is empty";
}

TEST(ProjectNotesDocument, aDocumentWithoutTheProjectHeaderIsAllNotes)
{
    const RtfReader::Result foreign
        = RtfReader::read("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\b Bold\\b0  words\\par "
                          "|~~~~ TESSALINE SEND SEQUENCE INDEX= 0    NAME=a\\par doc\\par}");
    ASSERT_TRUE(foreign.ok());
    const Distribution texts = split(foreign.content, { QStringLiteral("a") }, {}, 0, 0, points);
    // Compared without plainOf, since the notes come back as plain text here: the bold is gone,
    // and the line break of the last \par is kept.
    EXPECT_EQ(
        texts.notes, QStringLiteral("Bold words\n|~~~~ TESSALINE SEND SEQUENCE INDEX= 0    NAME=a\ndoc\n"));
    EXPECT_FALSE(texts.send[0]) << "sequences keep their documentation";
}

TEST(ProjectNotesDocument, longTextsAreNeverCut)
{
    // Past a million characters of RTF, with escapes that a cut could split.
    const QString longText = QStringLiteral("{x}\\\u00e9\u4e2d").repeated(80000) + QStringLiteral("\nend");
    const QString stored = rtfOf(longText);
    // The text has 80000 times 6 characters plus 4, which is 480004; only the escapes carry it
    // past a million. This check keeps the case from silently becoming a short one.
    ASSERT_GT(stored.size(), 1000000);
    const RtfContent document
        = readBack(*compose(QString(), { { QStringLiteral("big"), stored } }, {}, points));
    const Distribution texts = split(document, { QStringLiteral("big") }, {}, 0, 0, points);
    EXPECT_EQ(plainOf(texts.send[0].value_or(QString())), longText);
}

// The limits of what the documentation box shows, each at its edge: the reason names the first
// limit passed; a line break inside a paragraph begins a line as a paragraph does.
TEST(ProjectNotesDocument, aDocumentTooCostlyToShowIsToldWhy)
{
    const auto paragraphs = [](qsizetype count, const QString &text) {
        RtfContent content;
        for (qsizetype index = 0; index < count; ++index) {
            if (index > 0)
                content.newParagraph();
            content.append(text, {});
        }
        return content;
    };
    const QString lineBreak(QChar::LineSeparator);
    // Neighbouring runs get different formats so that each appended letter counts as a run of its
    // own, which the expected count of maximumRuns + 1 depends on.
    const auto alternating = [](RtfContent &content, qsizetype runs) {
        for (qsizetype index = 0; index < runs; ++index)
            content.append(QStringLiteral("x"), RtfRunFormat { {}, 0, {}, index % 2 == 0 });
    };
    // Stands at the limits of runs and lines at once. The division is exact only while maximumRuns
    // is a multiple of maximumLines; otherwise the content falls short of the edge.
    RtfContent mostRuns;
    for (qsizetype line = 0; line < maximumLines; ++line) {
        if (line > 0)
            mostRuns.newParagraph();
        alternating(mostRuns, maximumRuns / maximumLines);
    }
    RtfContent oneRunMore;
    alternating(oneRunMore, maximumRuns + 1);
    // Repeats the message word for word, so a change of its wording has to be made here as well.
    const auto fault = [](qsizetype count, const char *what, qsizetype limit) {
        return QStringLiteral("The notes hold %1 %2, more than the %3 the documentation box can show.")
            .arg(count)
            .arg(QLatin1String(what))
            .arg(limit);
    };
    // The case past the limit adds a whole paragraph, because a longer paragraph would break the
    // paragraph limit too. Breaks between paragraphs are not counted as characters, whereas n line
    // breaks inside one paragraph make n + 1 lines.
    const qsizetype fullParagraphs = maximumCharacters / maximumParagraphCharacters;
    const struct
    {
        const char *name;
        RtfContent content;
        QString fault;
    } cases[] = {
        { "most characters",
            paragraphs(fullParagraphs, QString(maximumParagraphCharacters, QLatin1Char('a'))), QString() },
        { "one character more",
            paragraphs(fullParagraphs + 1, QString(maximumParagraphCharacters, QLatin1Char('a'))),
            fault((fullParagraphs + 1) * maximumParagraphCharacters, "characters", maximumCharacters) },
        { "most runs", mostRuns, QString() },
        { "one run more", oneRunMore, fault(maximumRuns + 1, "pieces of formatted text", maximumRuns) },
        { "most lines in paragraphs", paragraphs(maximumLines, QString()), QString() },
        { "most lines in one paragraph", paragraphs(1, lineBreak.repeated(maximumLines - 1)), QString() },
        { "one line break more", paragraphs(1, lineBreak.repeated(maximumLines)),
            fault(maximumLines + 1, "lines", maximumLines) },
        { "longest paragraph", paragraphs(2, QString(maximumParagraphCharacters, QLatin1Char('a'))),
            QString() },
        { "longer paragraph", paragraphs(2, QString(maximumParagraphCharacters + 1, QLatin1Char('a'))),
            fault(
                maximumParagraphCharacters + 1, "characters in one paragraph", maximumParagraphCharacters) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sizeFault(c.content), c.fault);
    }
}

// A box shows one text at a time: each text is measured on its own, so that a project may hold
// more in all than one box shows. The text the reader finds too large is named, also where a
// header that matches no sequence leaves its block in the notes.
TEST(ProjectNotesDocument, eachTextOfADocumentIsMeasuredOnItsOwn)
{
    // Each text stays 10 lines below the limit, so one alone fits and two together do not.
    const QString fullText = QStringLiteral("x\n").repeated(maximumLines - 10);
    const QString fullStored = rtfOf(fullText);
    const RtfContent document = readBack(*compose(fullStored,
        { { QStringLiteral("Ping"), fullStored }, { QStringLiteral("Reset"), fullStored } }, {}, points));
    ASSERT_GT(document.paragraphs.size(), size_t(2 * maximumLines));

    const Distribution apart
        = split(document, { QStringLiteral("Ping"), QStringLiteral("Reset") }, {}, 0, 0, points);
    EXPECT_EQ(apart.sizeFault, QString());
    // The last line break is missing because storing drops empty paragraphs at the end.
    EXPECT_EQ(plainOf(apart.send[1].value_or(QString())), fullText.chopped(1));

    // Reset renamed: its block stays in the notes, which then hold more than a box shows.
    const Distribution joined
        = split(document, { QStringLiteral("Ping"), QStringLiteral("Stop") }, {}, 0, 0, points);
    // The exact number of lines is left open, as it also depends on the header and blank lines of
    // the block that stayed behind.
    EXPECT_TRUE(joined.sizeFault.startsWith(QStringLiteral("The notes hold ")));
    EXPECT_TRUE(joined.sizeFault.endsWith(
        QStringLiteral(" lines, more than the %1 the documentation box can show.").arg(maximumLines)));
}

TEST(ProjectNotesDocument, theLongestStretchWithoutALineBreakOpportunity)
{
    const QString accented = QStringLiteral("a\u0301").repeated(3);
    // Lengths count QChar units and include the blank that ends a stretch: "ab cdefg hi" splits
    // into 3, 6 and 2. Three accented letters are 6 units without a break between them.
    const struct
    {
        QString text;
        qsizetype longest;
    } cases[] = {
        { QString(), 0 },
        { QStringLiteral("abc"), 3 },
        // A break may follow the blank.
        { QStringLiteral("ab cdefg hi"), 6 },
        { QStringLiteral("ab") + QChar(QChar::LineSeparator) + QStringLiteral("cdefgh"), 6 },
        // A letter and its accent are never parted.
        { QStringLiteral("x ") + accented, 6 },
        { QString(7000, QLatin1Char('x')) + QStringLiteral(" y"), 7001 },
    };
    for (const auto &c : cases) {
        // Shortened so that the case of 7002 characters does not flood a failure message.
        SCOPED_TRACE(c.text.left(20).toStdString());
        EXPECT_EQ(longestUnbreakable(c.text), c.longest);
    }
    // The appended run continues the last paragraph directly after "six", without a blank between
    // them.
    RtfContent document = *contentOf(QStringLiteral("one two\nthreefourfive six"));
    document.append(QStringLiteral("seven"), RtfRunFormat { {}, 0, {}, true });
    // "threefourfive ", within one paragraph; the bold "sixseven" is a run of its own.
    EXPECT_EQ(longestUnbreakable(document), 14);
}

} // namespace

// What a pasted or dropped text brings into a box, measured before a document is built of it: no
// more than the box will hold after it goes in, so that only what the box would refuse anyway is
// refused early.
TEST(ProjectNotesDocument, aPlainTextBringsTheLeastItsParagraphsAndLinesHold)
{
    const QString joiner(QChar(StreamSafeText::graphemeJoiner));
    const QString acute(QChar(0x0301));
    const QString lineBreak(QChar::LineSeparator);
    // An empty text still has one line, and a final line break opens another: "ab\ncde\n" has 5
    // characters on 3 lines. In the last case 1 + 30 + 5 gives 36 characters, and the joiner is
    // counted in markRunBreaks instead.
    const struct
    {
        const char *what;
        QString text;
        qsizetype characters;
        qsizetype lines;
        qsizetype longestParagraph;
        qsizetype markRunBreaks;
    } cases[] = {
        { "nothing", QString(), 0, 1, 0, 0 },
        { "paragraphs", QStringLiteral("ab\ncde\n"), 5, 3, 3, 0 },
        { "CR LF ends one paragraph", QStringLiteral("ab\r\ncd"), 4, 2, 2, 0 },
        { "a line break is a character and a line", QStringLiteral("ab") + lineBreak + QStringLiteral("c"), 4,
            2, 4, 0 },
        { "joiners are no characters", QLatin1Char('a') + acute.repeated(30) + joiner + acute.repeated(5), 36,
            1, 36, 1 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ProjectNotesDocument::TextSize size = ProjectNotesDocument::sizeBroughtBy(c.text);
        EXPECT_EQ(size.characters, c.characters);
        EXPECT_EQ(size.lines, c.lines);
        EXPECT_EQ(size.longestParagraph, c.longestParagraph);
        EXPECT_EQ(size.markRunBreaks, c.markRunBreaks);
        // Runs and script stretches stay at 0 in every case, the accented one included.
        EXPECT_EQ(size.runs, 0);
        EXPECT_EQ(size.scriptStretches, 0);
    }
}
