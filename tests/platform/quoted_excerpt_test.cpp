/*
 * Checks that a text is cut to a limit that includes the three dots, and that the cut leaves no
 * half of a surrogate pair. Lengths are UTF-16 units, as QString counts them.
 */
#include "platform/QuotedExcerpt.h"

#include <gtest/gtest.h>

TEST(QuotedExcerpt, KeepsShortTextsAndCutsLongOnesToTheLimitWithAnEllipsis)
{
    struct Case
    {
        QString text;
        qsizetype limit;
        QString expected;
    };
    // Nine characters fit a limit of 9. Ten do not, so 9 - 3 = 6 are kept before the dots.
    const Case cases[] = {
        { QString(), 10, QString() },
        { QStringLiteral("COM1:9600"), 9, QStringLiteral("COM1:9600") },
        { QStringLiteral("COM1:96000"), 9, QStringLiteral("COM1:9...") },
        { QString(50'000'000, QLatin1Char('x')), 200,
            QString(197, QLatin1Char('x')) + QStringLiteral("...") },
    };
    for (const Case &c : cases) {
        const QString excerpt = QuotedExcerpt::of(c.text, c.limit);
        EXPECT_EQ(excerpt, c.expected) << c.text.left(20).toStdString();
        EXPECT_LE(excerpt.size(), c.limit);
    }
}

TEST(QuotedExcerpt, NeverSplitsASurrogatePair)
{
    // "ab" + U+1F600 (two UTF-16 units) + "cdef": a cut after 3 units would split the pair.
    const QString text = QStringLiteral("ab") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("cdef");
    // The limit leaves 6 - 3 = 3 units, so the cut moves back to 2 and the result is one unit
    // shorter than allowed.
    const QString excerpt = QuotedExcerpt::of(text, 6);
    EXPECT_EQ(excerpt, QStringLiteral("ab..."));
}
