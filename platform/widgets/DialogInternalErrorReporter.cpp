#include "platform/widgets/DialogInternalErrorReporter.h"

#include "platform/MessageBoxService.h"
#include "platform/ProgramInfo.h"
#include "sequence/OsVersion.h"

QString DialogInternalErrorReporter::boxText(const QString &errDescription)
{
    return QStringLiteral("Internal Program Error\r\n\r\nThe following internal error causes ")
        + ProgramInfo::executableName() + QStringLiteral(" to terminate:\r\n\r\n") + errDescription
        + QStringLiteral("\r\nOS: ") + Common_Function::osVersionText() + QStringLiteral("\r\n");
}

void DialogInternalErrorReporter::showReport(const QString &errDescription)
{
    MessageBoxRequest request;
    request.text = boxText(errDescription);
    request.icon = MsgBoxIcon::critical;
    MessageBoxService::current().show(request);
}
