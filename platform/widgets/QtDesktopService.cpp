/*
 * Hands URLs to the desktop through Qt and returns Qt's answer, from one instance made on first
 * use.
 */
#include "platform/widgets/QtServices.h"

#include "platform/DesktopService.h"

#include <QDesktopServices>

namespace {

class QtDesktopService final : public DesktopService
{
public:
    bool openUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

} // namespace

namespace QtServices {

DesktopService &desktop()
{
    static QtDesktopService service;
    return service;
}

} // namespace QtServices
