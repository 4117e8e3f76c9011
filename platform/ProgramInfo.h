#pragma once

#include <QString>

// The program's name and version record as shown in reports and dialogs.
namespace ProgramInfo {

// Taken from the project version of the build (CMakeLists.txt), so there is one place to change.
inline constexpr int versionMajor = TESSALINE_VERSION_MAJOR;
inline constexpr int versionMinor = TESSALINE_VERSION_MINOR;
inline constexpr int versionRevision = TESSALINE_VERSION_PATCH;

// The executable's name as the user knows it, independent of the file name on disk.
inline QString executableName()
{
    return QStringLiteral("Tessaline");
}

// Build configuration values: where drivers and updates can be downloaded, and the support mail.
inline constexpr const char *productWebAddress = TESSALINE_PRODUCT_WEB_ADDRESS;
inline constexpr const char *supportMailAddress = TESSALINE_SUPPORT_MAIL_ADDRESS;
// The page that offers the scripting edition.
inline constexpr const char *upgradeWebAddress = TESSALINE_UPGRADE_WEB_ADDRESS;

// The product site's support pages (FAQ and troubleshooting) and its news.
inline QString supportWebAddress()
{
    return QString::fromUtf8(productWebAddress) + QStringLiteral("/support");
}
inline QString newsWebAddress()
{
    return QString::fromUtf8(productWebAddress) + QStringLiteral("/news");
}

// "major.minor.revision" as plain decimal numbers.
inline QString versionText()
{
    return QStringLiteral("%1.%2.%3").arg(versionMajor).arg(versionMinor).arg(versionRevision);
}

} // namespace ProgramInfo
