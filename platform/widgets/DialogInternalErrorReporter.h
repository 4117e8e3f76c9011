#pragma once

#include "platform/InternalErrorReporter.h"

#include <functional>

// Shows the internal-error report in frmInternalError, modal without an owner window, and once
// the user has closed it, runs the program's end: the report told the user that the program
// terminates, so it does, also where a caller goes on after the error it raises. The program
// installs it at start-up.
class DialogInternalErrorReporter final : public InternalErrorReporter
{
public:
    // endProgram: asks the program to end (its main loop stops and it unloads as usual).
    explicit DialogInternalErrorReporter(std::function<void()> endProgram);

    void showReport(const QString &errDescription) override;

    // True once a report was shown: the program ends with a failure code.
    bool reported() const { return m_reported; }

private:
    std::function<void()> m_endProgram;
    bool m_reported = false;
};
