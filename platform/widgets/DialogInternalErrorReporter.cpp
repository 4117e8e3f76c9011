/*
 * Blocks in the modal report until it is closed, then calls the end callback if one was given.
 */
#include "platform/widgets/DialogInternalErrorReporter.h"

#include "platform/widgets/frmInternalError.h"

DialogInternalErrorReporter::DialogInternalErrorReporter(std::function<void()> endProgram)
    : m_endProgram(std::move(endProgram))
{
}

void DialogInternalErrorReporter::showReport(const QString &errDescription)
{
    // Set before exec, whose event loop may run code that asks reported().
    m_reported = true;
    frmInternalError dialog;
    dialog.errDescription = errDescription;
    dialog.exec();
    if (m_endProgram)
        m_endProgram();
}
