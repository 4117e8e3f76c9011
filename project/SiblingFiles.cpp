/*
 * Finds a project's file in a folder although its name may be spelled in another case. findEntry()
 * holds the search; find() and findNonRegular() differ in the entries they list and accept.
 * pathForWriting() builds on find(), so reading and saving settle on the same file.
 */
#include "project/SiblingFiles.h"

#include "platform/QuotedExcerpt.h"

#include <QDir>
#include <QFileInfo>

namespace SiblingFiles {

namespace {

// The exact name when it passes, else the first entry of filters in name order whose name
// matches ignoring case and that passes.
template <typename Passes>
std::optional<QString> findEntry(
    const QString &folder, const QString &fileName, QDir::Filters filters, Passes passes)
{
    // The parts are joined without a separator, so folder must end in one or be empty.
    const QString exact = folder + fileName;
    if (passes(QFileInfo(exact)))
        return exact;
    // An empty folder lists the current directory, but the result stays a bare relative name.
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    for (const QFileInfo &entry : dir.entryInfoList(filters | QDir::Hidden, QDir::Name)) {
        if (entry.fileName().compare(fileName, Qt::CaseInsensitive) == 0 && passes(entry))
            return folder + entry.fileName();
    }
    return std::nullopt;
}

bool isNonRegular(const QFileInfo &info)
{
    // isFile() is also false when nothing is there, hence the exists() test.
    return info.exists() && !info.isFile();
}

} // namespace

std::optional<QString> find(const QString &folder, const QString &name, const QString &ending)
{
    return findEntry(folder, name + ending, QDir::Files, [](const QFileInfo &info) { return info.isFile(); });
}

QString pathForWriting(const QString &folder, const QString &name, const QString &ending)
{
    return find(folder, name, ending).value_or(folder + name + ending);
}

std::optional<QString> findNonRegular(const QString &folder, const QString &name, const QString &ending)
{
    // QDir::System adds pipes, sockets and devices, which AllEntries alone leaves out.
    return findEntry(
        folder, name + ending, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, isNonRegular);
}

QString whatIsWrong(const QString &path)
{
    const QFileInfo info(path);
    // Must come first, because isNonRegular() accepts folders too.
    if (info.isDir())
        return QStringLiteral("is a folder");
    if (isNonRegular(info))
        return QStringLiteral("is not a regular file");
    return QString();
}

QString notReadText(const QString &kind, const QString &path)
{
    return QStringLiteral("The %1 %2 %3 and is not read.")
        .arg(kind, QuotedExcerpt::of(path), whatIsWrong(path));
}

} // namespace SiblingFiles
