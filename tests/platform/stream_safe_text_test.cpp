/*
 * Checks that no run of combining marks grows beyond thirty, because a grapheme joiner is put in
 * before the next mark. of() works on one piece of text and is told how many marks came just
 * before it, a number trailingMarks() gets from the preceding piece. breakingJoiners() counts the
 * joiners that were put in this way. The last test follows the same rule through RtfReader, where
 * one run of marks is spread over several formatted runs.
 */
#include "platform/StreamSafeText.h"

#include "platform/RtfReader.h"
#include "tests/common/combining_marks.h"
#include "tests/common/qstring_printer.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

const QString acute(QChar(0x0301));
const QString joiner(QChar(StreamSafeText::graphemeJoiner));
// MUSICAL SYMBOL COMBINING STEM (U+1D165), a combining mark outside the basic plane.
const QString stem = QString::fromUcs4(U"\U0001D165");

} // namespace

TEST(StreamSafeText, breaksRunsOfMoreThanThirtyMarksWithAJoinerAndKeepsEveryOtherText)
{
    const struct
    {
        const char *name;
        QString text;
        // Length of the run of marks that the text continues. With 29 before it, the first mark
        // makes thirty and the joiner goes before the second.
        int marksBefore;
        QString safe;
    } cases[] = {
        { "plain", QStringLiteral("Pump test bench."), 0, QStringLiteral("Pump test bench.") },
        { "thirty", QLatin1Char('a') + acute.repeated(30) + QLatin1Char('b'), 0,
            QLatin1Char('a') + acute.repeated(30) + QLatin1Char('b') },
        { "thirty-one", QLatin1Char('a') + acute.repeated(31), 0,
            QLatin1Char('a') + acute.repeated(30) + joiner + acute },
        { "ninety-one", QLatin1Char('a') + acute.repeated(91), 0,
            QLatin1Char('a') + (acute.repeated(30) + joiner).repeated(3) + acute },
        { "continues marks before it", acute.repeated(2), 29, acute + joiner + acute },
        { "after a full run", acute, 30, joiner + acute },
        { "a letter ends the run", QLatin1Char('b') + acute.repeated(30), 30,
            QLatin1Char('b') + acute.repeated(30) },
        { "outside the basic plane", stem.repeated(31), 0, stem.repeated(30) + joiner + stem },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString safe = StreamSafeText::of(c.text, c.marksBefore);
        EXPECT_EQ(safe, c.safe);
        // A joiner ends the run and counting starts again after it, so a second pass finds nothing
        // to break.
        EXPECT_EQ(StreamSafeText::of(safe, c.marksBefore), safe) << "stays as it is";
        // breakingJoiners() sees the text alone. A joiner that breaks a run begun in an earlier
        // piece does not follow thirty marks there, so the counts are compared just for texts that
        // start fresh.
        if (c.marksBefore == 0) {
            EXPECT_EQ(StreamSafeText::breakingJoiners(safe), safe.count(joiner));
        }
    }
    EXPECT_EQ(StreamSafeText::trailingMarks(QLatin1Char('a') + acute.repeated(3)), 3);
    // The count stops at thirty: a run that is already full needs a joiner before the next mark,
    // however long it is.
    EXPECT_EQ(StreamSafeText::trailingMarks(acute.repeated(40)), 30);
    EXPECT_EQ(StreamSafeText::trailingMarks(QStringLiteral("ab")), 0);
    // A joiner of the user's own, not after thirty marks, is text like any other.
    EXPECT_EQ(StreamSafeText::breakingJoiners(QLatin1Char('a') + acute + joiner + acute), 0);
}

// Marks that come in pieces of differently formatted text, or as escapes, still form one run.
TEST(StreamSafeText, rtfReadKeepsRunsOfMarksShortAcrossPiecesOfText)
{
    const QByteArray marks20 = QByteArray("\\u769?").repeated(20);
    const RtfReader::Result read = RtfReader::read("{\\rtf1 a" + marks20 + "{\\b " + marks20 + "}{\\i "
        + marks20 + "}\\par b" + QByteArray("\\u769?").repeated(4998) + "}");
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    ASSERT_EQ(read.content.paragraphs.size(), 2u);
    ASSERT_EQ(read.content.paragraphs[0].runs.size(), 3u);
    // The runs are joined before measuring, as no single one of the first paragraph has more than
    // twenty marks of its own text.
    for (const RtfParagraph &paragraph : read.content.paragraphs) {
        QString text;
        for (const RtfRun &run : paragraph.runs)
            text += run.text;
        EXPECT_LE(tess::test::longestRunOfMarks(text), StreamSafeText::maximumMarks);
    }
    const QString plain = read.content.plainText();
    EXPECT_EQ(QString(plain).remove(joiner),
        QLatin1Char('a') + acute.repeated(60) + QLatin1Char('\n') + QLatin1Char('b') + acute.repeated(4998));
    // The first paragraph has 3 x 20 = 60 marks and needs one joiner, after the thirtieth, since
    // no mark follows the sixtieth. The second needs 4998 / 30 = 166, rounded down.
    EXPECT_EQ(plain.count(joiner), 1 + 4998 / 30);
}
