/*
 * Fills in a comment by rewriting one string in passes: expand() first swaps the fixed
 * placeholders one kind after the other, then a left-to-right scan handles the data placeholders.
 * Each pass works on the result of the one before, so their order decides whether inserted text is
 * itself expanded. The data scan comes last and steps over what it has inserted.
 */
#include "comm/CommentPlaceholders.h"

#include "sequence/Common_Function.h"
#include "sequence/LeadingNumber.h"

#include <algorithm>
#include <limits>

namespace CommentPlaceholders {
namespace {

const QString placeholderStart = QStringLiteral("%_");

// A number typed between the brackets: leading blanks and a sign, then the number rounded to
// a whole one; a text that is no number counts as 0.
int32_t bracketNumber(const QString &text)
{
    QStringView rest(text);
    while (!rest.isEmpty() && rest.front() == QLatin1Char(' '))
        rest = rest.mid(1);
    bool negative = false;
    if (!rest.isEmpty() && (rest.front() == QLatin1Char('-') || rest.front() == QLatin1Char('+'))) {
        negative = rest.front() == QLatin1Char('-');
        rest = rest.mid(1);
    }
    // Capping the magnitude before the sign is applied keeps the cast in range: 3000000000 becomes
    // 2147483647, with a minus sign -2147483647.
    const int64_t magnitude = std::min<int64_t>(
        Common_Function::roundedLeadingMagnitude(rest).value_or(0), std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

void replaceFixed(QString &text, const QString &placeholder, const std::function<QString()> &value)
{
    // The test comes first so that value() runs only for a placeholder that is present; it then
    // runs once, and all occurrences get the same text.
    if (text.contains(placeholder))
        text.replace(placeholder, value());
}

// Replaces the data placeholders from the first "%_" on; the search goes on behind each
// inserted text.
void replaceData(QString &text, const ClSequence &captured)
{
    qsizetype pos = text.indexOf(placeholderStart);
    while (pos >= 0) {
        int32_t representation = 0;
        // The search moves on by at least the two characters of "%_", so an unknown letter cannot
        // stall the loop: in "%_%_A" the second "%_" is still found, at 2.
        qsizetype searchFrom = pos + 2;
        if (Common_Function::representationFromLetter(representation, text.mid(pos + 2, 1))) {
            QString inserted;
            bool replaced = true;
            if (text.mid(pos + 3, 1) == QLatin1String("(")) {
                const qsizetype comma = text.indexOf(QLatin1Char(','), pos + 4);
                const qsizetype close = text.indexOf(QLatin1Char(')'), pos + 5);
                if (comma < 0) {
                    replaced = false;
                    searchFrom = pos + 4;
                } else if (close < comma) {
                    // A bracket that never closes gives close = -1, which is less than comma too,
                    // so it also ends up here and the text stays.
                    replaced = false;
                    searchFrom = pos + 5;
                } else {
                    ClSequence part;
                    // For "%_A(2,3)" at pos 0 the comma is at 5 and the bracket at 7: the numbers
                    // are "2" and "3", and the rest of the text starts at 8.
                    captured.getPartAlt(part, bracketNumber(text.mid(pos + 4, comma - pos - 4)),
                        bracketNumber(text.mid(comma + 1, close - comma - 1)));
                    inserted = part.getClipboardText(representation);
                    text = text.left(pos) + inserted + text.mid(close + 1);
                }
            } else {
                inserted = captured.getClipboardText(representation);
                text = text.left(pos) + inserted + text.mid(pos + 3);
            }
            if (replaced)
                searchFrom = pos + inserted.size();
        }
        pos = text.indexOf(placeholderStart, searchFrom);
    }
}

} // namespace

Expansion expand(const QString &comment, const MatchValues &values)
{
    Expansion result { comment, false };
    QString &text = result.text;
    replaceFixed(text, QStringLiteral("%_L"), [] { return QStringLiteral("\r\n"); });
    if (text.contains(QLatin1String("%_S"))) {
        text.remove(QStringLiteral("%_S"));
        result.beep = true;
    }
    replaceFixed(text, QStringLiteral("%_T"), values.stampText);
    replaceFixed(text, QStringLiteral("%_C"),
        [&values] { return values.direction == 0 ? QStringLiteral("1") : QStringLiteral("2"); });
    // The display name goes in before the next two steps, so an alias that holds "%_I" or "%_N"
    // gets these filled in.
    replaceFixed(text, QStringLiteral("%_X"), [&values] { return values.channelDisplayName; });
    replaceFixed(text, QStringLiteral("%_I"), [&values] { return QString::number(values.sequenceIndex); });
    replaceFixed(text, QStringLiteral("%_N"), [&values] { return values.sequenceName; });
    replaceData(text, values.capturedData);
    return result;
}

} // namespace CommentPlaceholders
