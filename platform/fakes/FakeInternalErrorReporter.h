#pragma once

#include "platform/InternalErrorReporter.h"

#include <QStringList>

// Records every internal-error report instead of showing it.
class FakeInternalErrorReporter final : public InternalErrorReporter
{
public:
    QStringList reports;

    void showReport(const QString &errDescription) override { reports.append(errDescription); }
};
