#pragma once

#include <QString>
#include <cstdint>

// The one-line checksum specification that sequence records store and projects carry:
// optional area "(start, end)", specifier, option word, "@ position" and comment. This part
// only cuts the line into its pieces and reads its numbers; ClChecksumCalc gives them meaning.
namespace ChecksumSpec {

// The pieces of a line as typed; empty when absent.
struct LineParts
{
    QString area; // "(2, -5)"
    QString areaStartText;
    QString areaEndText;
    QString specifier; // not upper-cased
    QString optionWord; // "Little"
    QString optionLetter; // "A", "L" or empty, any case
    QString positionPart; // "@ -4"
    QString positionText;
    QString comment; // untrimmed; "#" and "'" marks are dropped
};

// Cuts a line, trimmed of blanks, into its pieces. Every line fits the grammar: text that
// cannot be placed becomes comment. Safe for lines of any length.
LineParts splitLine(const QString &line);

// The line in its stored form: area as typed, upper-cased specifier, option word and
// "@" part as typed, and " # " before the trimmed comment.
QString normalisedLine(const LineParts &parts);

// A number as typed (digits, "-" and "."): its longest leading decimal number, rounded to a
// whole number with halves to the even one and clamped to -9999 .. 9999; 0 when it has none.
int32_t clampedNumber(const QString &text);

// True for a number that reached the clamp of clampedNumber.
bool isOutOfRange(int32_t number);

// 0 to 15 for a hexadecimal digit character of either case, else -1.
int hexDigitValue(QChar c);

} // namespace ChecksumSpec
