/*
 * Builds rich text run by run and reads it back as plain text. append() looks back over the end of
 * the last paragraph, passes the new text through StreamSafeText and then extends the last run or
 * starts another.
 */
#include "platform/RtfContent.h"

#include "platform/StreamSafeText.h"

#include <QHashFunctions>
#include <algorithm>

size_t qHash(const RtfRunFormat &format, size_t seed)
{
    // Whether there is a colour is hashed apart from its value, so that no colour and black, both
    // 0 here, differ.
    return qHashMulti(seed, format.fontFamily, format.halfPoints, format.colour.has_value(),
        format.colour.value_or(0), format.bold, format.italic, format.underline);
}

void RtfContent::append(const QString &text, const RtfRunFormat &format)
{
    if (text.isEmpty())
        return;
    std::vector<RtfRun> &runs = paragraphs.back().runs;
    // The combining marks that end the paragraph so far, which the text's leading ones continue:
    // the last 30 characters (60 UTF-16 units) hold as many as count.
    constexpr qsizetype tailUnits = 2 * StreamSafeText::maximumMarks;
    QString tail;
    // Walks back over as many runs as it takes: after a last run of 10 units, up to 50 more come
    // from the runs before it.
    for (auto run = runs.rbegin(); run != runs.rend() && tail.size() < tailUnits; ++run)
        tail.prepend(QStringView(run->text).last(std::min(run->text.size(), tailUnits - tail.size())));
    const int marksBefore = StreamSafeText::trailingMarks(tail);
    const QString safe = StreamSafeText::of(text, marksBefore);
    if (!runs.empty() && runs.back().format == format)
        runs.back().text += safe;
    else
        runs.push_back({ safe, format });
}

QString RtfContent::plainText() const
{
    QString text;
    for (size_t index = 0; index < paragraphs.size(); ++index) {
        // The break goes between paragraphs only, so "a" and "b" give "a\nb" and an empty last
        // paragraph still leaves its break.
        if (index > 0)
            text += QLatin1Char('\n');
        for (const RtfRun &run : paragraphs[index].runs)
            text += run.text;
    }
    return text;
}
