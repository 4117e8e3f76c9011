/*
 * Keeps one process-wide pointer to the desktop in use, and while it is null current() answers
 * with a static object that opens nothing.
 */
#include "platform/DesktopService.h"

namespace {

class NoDesktop final : public DesktopService
{
public:
    bool openUrl(const QUrl &) override { return false; }
};

DesktopService *installedService = nullptr;

} // namespace

DesktopService &DesktopService::current()
{
    static NoDesktop noDesktop;
    return installedService ? *installedService : noDesktop;
}

void DesktopService::install(DesktopService *service)
{
    installedService = service;
}
