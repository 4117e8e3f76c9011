/*
 * Composes one line of text on the running system from what QSysInfo reports.
 */
#include "sequence/OsVersion.h"

#include <QRegularExpression>
#include <QSysInfo>

namespace Common_Function {

QString osVersionText()
{
    const QString platform = QSysInfo::kernelType();
    // The pattern takes leading numbers only: "5.15.0-91-generic" gives 5, 15 and 0.
    const QRegularExpressionMatch version
        = QRegularExpression(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"))
              .match(QSysInfo::kernelVersion());
    if (platform.isEmpty() || !version.hasMatch())
        return QStringLiteral("unknown");
    // An absent group captures as empty text and counts as 0, so "6.8" prints as 6.8.0.
    const auto number = [&version](int group) {
        return version.captured(group).isEmpty() ? QStringLiteral("0") : version.captured(group);
    };
    return QStringLiteral("platform=") + platform + QStringLiteral(" version=") + number(1) + QLatin1Char('.')
        + number(2) + QLatin1Char('.') + number(3) + QLatin1Char(' ') + QSysInfo::prettyProductName();
}

} // namespace Common_Function
