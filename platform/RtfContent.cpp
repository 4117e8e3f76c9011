#include "platform/RtfContent.h"

void RtfContent::append(const QString &text, const RtfRunFormat &format)
{
    if (text.isEmpty())
        return;
    std::vector<RtfRun> &runs = paragraphs.back().runs;
    if (!runs.empty() && runs.back().format == format)
        runs.back().text += text;
    else
        runs.push_back({ text, format });
}

QString RtfContent::plainText() const
{
    QString text;
    for (size_t index = 0; index < paragraphs.size(); ++index) {
        if (index > 0)
            text += QLatin1Char('\n');
        for (const RtfRun &run : paragraphs[index].runs)
            text += run.text;
    }
    return text;
}
