/*
 * Checks the key filter for numeric input, which changes the key code in place: an accepted key
 * keeps its code and a refused one becomes 0.
 */
#include "sequence/KeyFilter.h"

#include <QLocale>
#include <gtest/gtest.h>

using Common_Function::numericKeyPressFilter;

TEST(NumericKeyPressFilter, keepsControlKeysDigitsSignAndSeparator)
{
    // German writes the decimal separator as a comma, so here ',' is kept and '.' is swallowed.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const int16_t kept[] = { 0, 8, 9, 13, 27, 32, '0', '5', '9', '-', ',' };
    for (const int16_t key : kept) {
        int16_t code = key;
        numericKeyPressFilter(code);
        EXPECT_EQ(code, key) << key;
    }
    const int16_t swallowed[] = { '.', 'a', 'E', '+', '/', 127, 0xB2 };
    for (const int16_t key : swallowed) {
        int16_t code = key;
        numericKeyPressFilter(code);
        EXPECT_EQ(code, 0) << key;
    }
    // The default locale is shared by the whole process, so it is set back for the tests that
    // follow.
    QLocale::setDefault(QLocale::c());
}

TEST(NumericKeyPressFilter, decimalSeparatorFollowsTheLocale)
{
    QLocale::setDefault(QLocale::c());
    int16_t point = '.';
    int16_t comma = ',';
    numericKeyPressFilter(point);
    numericKeyPressFilter(comma);
    EXPECT_EQ(point, '.');
    EXPECT_EQ(comma, 0);
}
