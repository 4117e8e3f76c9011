/*
 * Keeps the pointer to the reporter of fatal errors and falls back to one that prints to the
 * standard error stream while it is null.
 */
#include "platform/InternalErrorReporter.h"

#include <cstdio>

namespace {

class StderrInternalErrorReporter final : public InternalErrorReporter
{
public:
    void showReport(const QString &errDescription) override
    {
        // The named array owns the bytes that constData() points to until the write is done.
        const QByteArray text = errDescription.toLocal8Bit();
        std::fprintf(stderr, "%s\n", text.constData());
        std::fflush(stderr);
    }
};

InternalErrorReporter *installedReporter = nullptr;

} // namespace

InternalErrorReporter &InternalErrorReporter::current()
{
    static StderrInternalErrorReporter fallback;
    return installedReporter ? *installedReporter : fallback;
}

void InternalErrorReporter::install(InternalErrorReporter *reporter)
{
    installedReporter = reporter;
}
