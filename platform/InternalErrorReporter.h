#pragma once

#include <QString>

// Shows the fatal internal-error report to the user. showReport returns once the user has
// dismissed it. The default reporter writes the text to the standard error stream so that code
// running without a user (tests, early start-up) never blocks; the program installs the dialog
// reporter at start-up. Reached from the GUI thread only.
class InternalErrorReporter
{
public:
    virtual ~InternalErrorReporter() = default;

    // errDescription: the report text, CR LF and the caller's message.
    virtual void showReport(const QString &errDescription) = 0;

    // The reporter in use: the installed one, else the default.
    static InternalErrorReporter &current();
    // Non-owning; the reporter must outlive its installation. nullptr restores the default.
    static void install(InternalErrorReporter *reporter);
};
