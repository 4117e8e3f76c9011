#pragma once

#include <QString>
#include <cstdint>

// The user's special folders. The folder numbers are the shell folder numbers that project
// and settings code passes around; only the documents folder has a counterpart here.
namespace MdGetSpecialFolders {

inline constexpr int32_t personalFolder = 5;

// The folder's path without a closing separator; "" for a folder unknown here, or when it is
// missing and cannot be created (create set).
QString getSpecialFolderPath(int32_t folderId, bool create);

// The user's documents folder (the home folder when the system names none), a closing "/",
// subPath and a closing separator. The last level is created when missing; a folder that
// cannot be created is returned all the same.
QString getDocumentsFolder(const QString &subPath);

// Right-trims the path and appends "/" unless it already ends in "/" or "\".
void addTrailingSeparator(QString &path);

} // namespace MdGetSpecialFolders
