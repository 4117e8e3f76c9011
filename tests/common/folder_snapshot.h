#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <sys/stat.h>

namespace tess::test {

// What lies in the folder of a file, each entry by name, kind, inode, time of its last change and
// link target: equal snapshots mean nothing was made, removed, replaced or written there.
inline QString folderSnapshot(const QString &file)
{
    QString snapshot;
    const QDir folder(QFileInfo(file).absolutePath());
    const QStringList names
        = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        struct stat info
        {
        };
        ::lstat(QFile::encodeName(folder.filePath(name)).constData(), &info);
        snapshot += QStringLiteral("%1 %2 %3 %4.%5 %6\n")
                        .arg(name)
                        .arg(info.st_mode, 0, 8)
                        .arg(info.st_ino)
                        .arg(info.st_ctim.tv_sec)
                        .arg(info.st_ctim.tv_nsec)
                        .arg(QFileInfo(folder.filePath(name)).symLinkTarget());
    }
    return snapshot;
}

} // namespace tess::test
