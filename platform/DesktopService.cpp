#include "platform/DesktopService.h"

#include <QDesktopServices>

namespace {

class QtDesktopService final : public DesktopService
{
public:
    bool openUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

DesktopService *installedService = nullptr;

} // namespace

DesktopService &DesktopService::current()
{
    static QtDesktopService qtService;
    return installedService ? *installedService : qtService;
}

void DesktopService::install(DesktopService *service)
{
    installedService = service;
}
