// The repeat interval's text forms: seconds as text in the user's locale, checked, corrected
// and converted to milliseconds.

#include "sequence/RepeatInterval.h"
#include "tests/common/qstring_printer.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

TEST(RepeatInterval, ChecksCorrectsAndConvertsTheSecondsText)
{
    // The default locale belongs to the whole process. It is set before any text is read, because
    // the table uses decimal points, and set back at the end for later tests.
    QLocale::setDefault(QLocale::c());
    struct Case
    {
        const char *typed;
        bool accepted;
        const char *shown;
        int32_t milliseconds;
    };
    // Accepted values run from 0.01 to 9999 seconds. A number outside goes to the nearer limit,
    // and text that is no number becomes "0.01": "10000" is refused, shown as "9999" and converted
    // to 9999000 ms.
    const Case cases[] = {
        { "5", true, "5", 5000 },
        { "1.5", true, "1.5", 1500 },
        { "0.01", true, "0.01", 10 },
        { "9999", true, "9999", 9999000 },
        { "5.000", true, "5", 5000 },
        { " 2.25 ", true, "2.25", 2250 },
        { "0.0125", true, "0.0125", 12 }, // 12.5 ms: the half goes to the even neighbour
        { "0.001", false, "0.01", 10 },
        { "0", false, "0.01", 10 },
        { "10000", false, "9999", 9999000 },
        { "abc", false, "0.01", 10 },
        { "", false, "0.01", 10 },
    };
    for (const Case &c : cases) {
        QString text = QLatin1String(c.typed);
        // check rewrites text in place, so the two lines below see the corrected form: "0.001" is
        // converted as "0.01" and gives 10.
        EXPECT_EQ(RepeatInterval::check(text), c.accepted) << c.typed;
        EXPECT_EQ(text, QLatin1String(c.shown)) << c.typed;
        EXPECT_EQ(RepeatInterval::milliseconds(text), c.milliseconds) << c.typed;
    }
    for (const auto &[milliseconds, shown] : { std::pair { 5000, "5" }, std::pair { 1500, "1.5" },
             std::pair { 10, "0.01" }, std::pair { 20000, "20" }, std::pair { 9999000, "9999" } })
        EXPECT_EQ(RepeatInterval::secondsText(milliseconds), QLatin1String(shown));

    // With a decimal comma the same rules hold in both directions.
    QLocale::setDefault(QLocale(QLocale::German));
    QString german = QStringLiteral("1,5");
    EXPECT_TRUE(RepeatInterval::check(german));
    EXPECT_EQ(RepeatInterval::milliseconds(german), 1500);
    EXPECT_EQ(RepeatInterval::secondsText(10), QStringLiteral("0,01"));
    QLocale::setDefault(QLocale::c());
}

} // namespace
