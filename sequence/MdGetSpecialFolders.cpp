/*
 * Finds the user's documents folder through QStandardPaths and builds paths below it that end in a
 * separator.
 */
#include "sequence/MdGetSpecialFolders.h"

#include "sequence/BlankTrim.h"
#include "sequence/PathHelpers.h"

#include <QDir>
#include <QStandardPaths>

namespace MdGetSpecialFolders {

QString getSpecialFolderPath(int32_t folderId, bool create)
{
    if (folderId != personalFolder)
        return {};
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (path.isEmpty() || (create && !QDir().mkpath(path)))
        return {};
    return path;
}

QString getDocumentsFolder(const QString &subPath)
{
    QString folder = getSpecialFolderPath(personalFolder, true);
    if (folder.isEmpty())
        folder = QDir::homePath();
    addTrailingSeparator(folder);
    folder += subPath;
    addTrailingSeparator(folder);
    // mkdir makes a single level: for subPath "a/b" the folder "a" must already exist. It also
    // returns false when the folder is there already, so its result tells nothing here.
    QDir().mkdir(folder);
    return folder;
}

void addTrailingSeparator(QString &path)
{
    path = Common_Function::rightTrimBlanks(path);
    if (path.isEmpty() || !Common_Function::isPathSeparator(path.back()))
        path += QLatin1Char('/');
}

} // namespace MdGetSpecialFolders
