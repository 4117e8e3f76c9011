/*
 * Breaks long runs of combining marks with joiners and counts both marks and joiners. Text is
 * walked by code point, since marks beyond U+FFFF take two UTF-16 units. What trailingMarks()
 * finds at the end of one piece is what of() needs as marksBefore for the piece that follows it
 * directly.
 */
#include "platform/StreamSafeText.h"

#include <QChar>
#include <algorithm>

namespace StreamSafeText {
namespace {

bool isMark(char32_t character)
{
    return QChar::combiningClass(character) != 0;
}

// The code point that ends at position end - 1, and where it starts.
char32_t codePointBefore(QStringView text, qsizetype end, qsizetype &start)
{
    // The end must be at least 1. A surrogate without its partner is returned as it is.
    start = end - 1;
    const QChar last = text.at(start);
    if (last.isLowSurrogate() && start > 0 && text.at(start - 1).isHighSurrogate()) {
        --start;
        return QChar::surrogateToUcs4(text.at(start), last);
    }
    return last.unicode();
}

// The code point that starts at position, and how many UTF-16 units it takes.
char32_t codePointAt(QStringView text, qsizetype position, qsizetype &units)
{
    const QChar unit = text.at(position);
    units = unit.isHighSurrogate() && position + 1 < text.size() && text.at(position + 1).isLowSurrogate()
        ? 2
        : 1;
    return units == 2 ? QChar::surrogateToUcs4(unit, text.at(position + 1)) : char32_t(unit.unicode());
}

} // namespace

int trailingMarks(QStringView text)
{
    int marks = 0;
    qsizetype end = text.size();
    while (end > 0 && marks < maximumMarks) {
        qsizetype start = 0;
        if (!isMark(codePointBefore(text, end, start)))
            break;
        ++marks;
        end = start;
    }
    return marks;
}

QString of(const QString &text, int marksBefore)
{
    QString safe;
    qsizetype copied = 0; // text before this is in safe already
    int marks = marksBefore;
    for (qsizetype position = 0, units = 0; position < text.size(); position += units) {
        // The joiner has combining class 0, so one already in the text starts the count afresh and
        // safe text passes unchanged.
        if (!isMark(codePointAt(text, position, units))) {
            marks = 0;
        } else if (marks < maximumMarks) {
            ++marks;
        } else {
            // The joiner goes before the mark that would be one too many, and that mark is the
            // first of the next run: 70 marks get joiners before the 31st and the 61st.
            safe.append(QStringView(text).sliced(copied, position - copied)).append(QChar(graphemeJoiner));
            copied = position;
            marks = 1;
        }
    }
    if (safe.isEmpty())
        return text;
    return safe.append(QStringView(text).sliced(copied));
}

qsizetype breakingJoiners(QStringView text)
{
    qsizetype joiners = 0;
    int marks = 0;
    for (qsizetype position = 0, units = 0; position < text.size(); position += units) {
        const char32_t character = codePointAt(text, position, units);
        if (character == graphemeJoiner && marks == maximumMarks) {
            ++joiners;
            marks = 0;
        } else {
            // The count stays at the maximum, so a joiner after 35 marks is counted too, while one
            // after 29 is not.
            marks = isMark(character) ? std::min(marks + 1, maximumMarks) : 0;
        }
    }
    return joiners;
}

} // namespace StreamSafeText
