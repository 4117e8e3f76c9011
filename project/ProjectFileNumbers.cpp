/*
 * Reads a decimal number from the start of a text and ignores what follows it. The characters that
 * belong to the number are first gathered in a plain string, so the conversion sees nothing else
 * and depends on no locale.
 */
#include "project/ProjectFileNumbers.h"

#include <charconv>
#include <limits>
#include <string>

namespace ProjectFileNumbers {

namespace {

bool isDigitAt(QStringView text, qsizetype i)
{
    return i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9');
}

// Appends the run of digits at i to out and moves i behind it; the number of digits taken.
qsizetype takeDigits(QStringView text, qsizetype &i, std::string &out)
{
    const qsizetype start = i;
    for (; isDigitAt(text, i); ++i)
        out += static_cast<char>(text[i].unicode());
    return i - start;
}

} // namespace

float leadingNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    // The sign is kept aside because from_chars accepts no leading plus.
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');

    std::string number;
    qsizetype digits = takeDigits(text, i, number);
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        number += '.';
        ++i;
        digits += takeDigits(text, i, number);
    }
    // Also catches a lone "."; "5." and ".5" each have a digit and go on.
    if (digits == 0)
        return 0.0f;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        // A separate index and string let an unfinished exponent be dropped: "12e+" reads as 12.
        qsizetype j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+'))) {
            negativeExponent = text[j] == QLatin1Char('-');
            exponent += static_cast<char>(text[j++].unicode());
        }
        if (takeDigits(text, j, exponent) > 0)
            number += exponent;
        else
            negativeExponent = false;
    }

    float value = 0.0f;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars reports too large and too small alike, so the exponent's sign decides: 1e50
    // becomes infinity, 1e-50 becomes 0.
    if (error == std::errc::result_out_of_range)
        value = negativeExponent ? 0.0f : std::numeric_limits<float>::infinity();
    return negative ? -value : value;
}

} // namespace ProjectFileNumbers
