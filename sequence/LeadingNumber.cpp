/*
 * Reads a leading decimal number in one pass without floating point, keeping only what rounding
 * needs: the whole part, the first fraction digit and whether a later one is nonzero.
 */
#include "sequence/LeadingNumber.h"

#include <algorithm>

namespace Common_Function {

namespace {

// Low enough that ten times this value plus a digit still fits in int64_t; once reached, further
// digits leave it unchanged.
constexpr int64_t magnitudeCeiling = int64_t(1) << 32;

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

std::optional<int64_t> roundedLeadingMagnitude(QStringView text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    bool anyDigit = false;
    int64_t magnitude = 0;
    for (; i < n && isDigit(text.at(i)); ++i) {
        anyDigit = true;
        magnitude = std::min(magnitude * 10 + (text.at(i).unicode() - '0'), magnitudeCeiling);
    }
    int firstFractionDigit = 0;
    bool laterFractionDigits = false;
    if (i < n && text.at(i) == QLatin1Char('.')) {
        ++i;
        if (i < n && isDigit(text.at(i))) {
            anyDigit = true;
            firstFractionDigit = text.at(i).unicode() - '0';
            for (++i; i < n && isDigit(text.at(i)); ++i)
                laterFractionDigits = laterFractionDigits || text.at(i) != QLatin1Char('0');
        }
    }
    if (!anyDigit)
        return std::nullopt;
    // "2.5" gives 2 and "3.5" gives 4, while "2.51" is no tie and gives 3.
    const bool tie = firstFractionDigit == 5 && !laterFractionDigits;
    if (firstFractionDigit > 5 || (firstFractionDigit == 5 && laterFractionDigits)
        || (tie && magnitude % 2 == 1))
        ++magnitude;
    return magnitude;
}

} // namespace Common_Function
