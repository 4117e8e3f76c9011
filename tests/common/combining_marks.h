#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <algorithm>

namespace tess::test {

// The longest run of combining marks in a text.
inline int longestRunOfMarks(const QString &text)
{
    int longest = 0;
    int marks = 0;
    for (const char32_t character : text.toUcs4()) {
        marks = QChar::combiningClass(character) != 0 ? marks + 1 : 0;
        longest = std::max(longest, marks);
    }
    return longest;
}

} // namespace tess::test
