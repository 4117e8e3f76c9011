/*
 * Builds log file names from a base path and takes them apart again, both by the same table of
 * suffixes.
 */
#include "display/LogFileNames.h"

#include <array>

namespace MdLogFile {
namespace {

constexpr std::array<const char *, 4> suffixes = { "_asc", "_hex", "_dec", "_bin" };
constexpr std::array<const char *, 3> extensions = { ".txt", ".htm", ".rtf" };

} // namespace

QString getLogFileName(int representation, int format, const QString &basePath)
{
    // at() throws on a number outside the tables.
    return basePath.trimmed() + QLatin1String(suffixes.at(static_cast<size_t>(representation)))
        + QLatin1String(extensions.at(static_cast<size_t>(format)));
}

SplitLogFileName splitLogFileName(const QString &path)
{
    // Without a separator both searches give -1, so the name starts at 0.
    const qsizetype nameStart = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1;
    SplitLogFileName split { path.left(nameStart), path.mid(nameStart) };
    QString &name = split.baseName;
    if (name.size() >= 4 && name.at(name.size() - 4) == u'.')
        name.chop(4);
    // "run_hex.txt" is "run_hex" by now and becomes "run"; a bare "_hex" stays, as nothing would
    // be left.
    if (name.size() >= 5) {
        for (const char *suffix : suffixes) {
            if (name.endsWith(QLatin1String(suffix))) {
                name.chop(4);
                break;
            }
        }
    }
    return split;
}

} // namespace MdLogFile
