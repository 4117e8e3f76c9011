#include "project/SiblingFiles.h"

#include <QDir>
#include <QFileInfo>

namespace SiblingFiles {

std::optional<QString> find(const QString &folder, const QString &name, const QString &ending)
{
    const QString fileName = name + ending;
    const QString exact = folder + fileName;
    if (QFileInfo(exact).isFile())
        return exact;
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    for (const QFileInfo &entry : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (entry.fileName().compare(fileName, Qt::CaseInsensitive) == 0)
            return folder + entry.fileName();
    }
    return std::nullopt;
}

QString pathForWriting(const QString &folder, const QString &name, const QString &ending)
{
    return find(folder, name, ending).value_or(folder + name + ending);
}

} // namespace SiblingFiles
