/*
 * Splits a raw command line into arguments, tells by ending or exact text what an argument asks
 * for, and puts the current directory before a bare file name. The three steps share no state and
 * do not call one another.
 */
#include "comm/MdMain.h"

#include "sequence/PathHelpers.h"

bool MdMain::splitCommandLine(const QString &commandLine, QStringList &arguments)
{
    if (commandLine.isEmpty())
        return false;
    QStringList list { QString() };
    bool quoted = false;
    bool started = false;
    for (const QChar character : commandLine) {
        const bool separator = character == QLatin1Char(' ') || character == QLatin1Char('\t');
        if (separator && !quoted) {
            // Only the first separator of a run closes an entry: a, two spaces, b gives two
            // arguments, not three.
            if (started) {
                list.append(QString());
                started = false;
            }
        } else if (character == QLatin1Char('"')) {
            quoted = !quoted;
            // Even an empty pair of quotes starts an entry, so "" gives an empty argument; the
            // quotes themselves are dropped, and x" y"z becomes x yz.
            started = true;
        } else {
            list.last() += character;
            started = true;
        }
    }
    // Trailing separators leave an entry that was never started.
    if (!started && list.size() > 1)
        list.removeLast();
    arguments = list;
    return true;
}

ArgumentKind MdMain::classifyArgument(const QString &argument)
{
    const QString text = argument.trimmed().toLower();
    if (text.endsWith(QLatin1String(".ptp")))
        return ArgumentKind::projectFile;
    if (text.endsWith(QLatin1String(".ptn")))
        return ArgumentKind::notesFile;
    if (text == QLatin1String("-m"))
        return ArgumentKind::startMinimized;
    return ArgumentKind::unsupported;
}

QString MdMain::completeArgumentPath(const QString &argument)
{
    if (!Common_Function::directoryOfPath(argument).isEmpty())
        return argument;
    return Common_Function::curDirWithSlash() + Common_Function::fileNameOfPath(argument);
}
