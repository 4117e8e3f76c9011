#pragma once

#include "platform/InternalErrorReporter.h"

// Shows the internal-error report as a modal message box without an owner window, with the
// operating-system line below the report. The program installs it at start-up; it goes
// through MessageBoxService, so tests see the box through the message-box fake.
class DialogInternalErrorReporter final : public InternalErrorReporter
{
public:
    void showReport(const QString &errDescription) override;

    // The text of the box: heading, the report and the operating-system line.
    static QString boxText(const QString &errDescription);
};
