/*
 * Builds the internal error report, shows it and throws it as an exception. raiseInternalError
 * composes the text once, so the user and a catching caller get the same wording.
 */
#include "sequence/InternalError.h"

#include "platform/InternalErrorReporter.h"
#include "platform/ProgramInfo.h"

// m_what is encoded here because what() returns a bare pointer, which stays valid only as long as
// this object holds the bytes.
InternalErrorException::InternalErrorException(
    int32_t reportedNumber, const QString &source, const QString &description, const QString &message)
    : m_reportedNumber(reportedNumber)
    , m_source(source)
    , m_description(description)
    , m_message(message)
    , m_what((source + QStringLiteral(": ") + description + QStringLiteral("\r\n") + message).toUtf8())
{
}

namespace Common_Function {

QString internalErrorReportText(int32_t number, const QString &module)
{
    return ProgramInfo::executableName() + QStringLiteral(" V") + ProgramInfo::versionText()
        + QStringLiteral("\r\nInternal error ") + QString::number(number) + QStringLiteral(" in module ")
        + module;
}

void raiseInternalError(int32_t number, const QString &message, const QString &module)
{
    const QString reportText = internalErrorReportText(number, module);
    // The report comes before the throw, so it is shown even when a caller catches the exception.
    InternalErrorReporter::current().showReport(reportText + QStringLiteral("\r\n") + message);
    throw InternalErrorException(number, QStringLiteral("Tessaline.") + module, reportText, message);
}

} // namespace Common_Function
