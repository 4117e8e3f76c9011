// The options text: the user settings written as nested elements "<name>content</name>" CR LF
// for the configuration summary. Positions count from 1, 0 means "not found".
#include "project/settings/ProgramSettings.h"

#include <algorithm>

namespace ProgramSettings {
namespace {

constexpr int deepestNesting = 20;
const QString lineEnd = QStringLiteral("\r\n");

// 1-based position of what in text at or after position from, or 0.
qsizetype positionOf(const QString &text, const QString &what, qsizetype from)
{
    // indexOf counts from 0 and gives -1 for no match, which the +1 turns into 0. A start below 1
    // is raised, since a negative index would count from the end.
    return text.indexOf(what, std::max<qsizetype>(from, 1) - 1) + 1;
}

// The text at a 1-based position.
QStringView textAt(const QString &text, qsizetype position, qsizetype length)
{
    return QStringView(text).mid(position - 1, length);
}

QString closingTag(const QString &name)
{
    return QStringLiteral("</") + name + QLatin1Char('>');
}

} // namespace

qsizetype xmlFindOpenTag(const QString &text, QString &name, qsizetype start)
{
    name.clear();
    // Stops one short of the end, because the character after "<" is read too. In "<ab>x" the ">"
    // is at 4, so name becomes "ab" and the result is 5.
    for (qsizetype position = std::max<qsizetype>(start, 1); position < text.size(); ++position) {
        if (text[position - 1] != QLatin1Char('<') || text[position] == QLatin1Char('/'))
            continue;
        const qsizetype close = positionOf(text, QStringLiteral(">"), position + 2);
        if (close == 0)
            return 0;
        name = text.mid(position, close - position - 1);
        return close + 1;
    }
    return 0;
}

qsizetype xmlFindCloseTag(const QString &text, qsizetype start, const QString &name, int depth)
{
    // xmlTakeElement starts at depth 0 and each nested element adds one, so this bounds the
    // recursion.
    if (depth < 0 || depth > deepestNesting)
        return 0;
    const QString tag = closingTag(name);
    qsizetype position = start;
    for (;;) {
        const qsizetype open = positionOf(text, QStringLiteral("<"), position);
        if (open == 0)
            return 0;
        if (textAt(text, open, tag.size()) == tag)
            return open;
        QString nestedName;
        // A nested element is skipped as a whole, so a closing tag of the same name inside it does
        // not end the outer one: in "<a><a>x</a></a>", searched from 4, the inner tag at 8 is
        // passed and 12 returned.
        const qsizetype nestedContent = xmlFindOpenTag(text, nestedName, open);
        if (nestedContent == 0)
            return 0;
        const qsizetype nestedClose = xmlFindCloseTag(text, nestedContent, nestedName, depth + 1);
        if (nestedClose == 0)
            return 0;
        position = nestedClose + closingTag(nestedName).size();
    }
}

QString xmlTakeElement(QString &text, const QString &name, qsizetype start)
{
    qsizetype position = start;
    while (position <= text.size()) {
        QString foundName;
        const qsizetype content = xmlFindOpenTag(text, foundName, position);
        if (content == 0)
            return QString();
        const qsizetype close = xmlFindCloseTag(text, content, foundName, 0);
        if (close == 0)
            return QString();
        qsizetype end = close + closingTag(foundName).size();
        if (textAt(text, end, 2) == lineEnd)
            end += 2;
        // Stepping over the whole element keeps the search on one level: an element of this name
        // nested in a differently named one is not found.
        if (!name.isEmpty() && foundName != name) {
            position = end;
            continue;
        }
        const QString result = text.mid(content - 1, close - content);
        // Steps back over the name, "<" and ">": for "<ab>x</ab>" content is 5, so the element
        // starts at 1.
        const qsizetype elementStart = content - foundName.size() - 2;
        text.remove(elementStart - 1, end - elementStart);
        return result;
    }
    return QString();
}

void xmlPutElement(QString &text, const QString &name, const QString &value)
{
    // Taking the old element out first means the joined one ends up last: putting "b" under the
    // name k into "<k>a</k>" leaves "<k>ab</k>" and a line end.
    const QString oldContent = xmlTakeElement(text, name, 1);
    text += QLatin1Char('<') + name + QLatin1Char('>') + oldContent + value + closingTag(name) + lineEnd;
}

} // namespace ProgramSettings
