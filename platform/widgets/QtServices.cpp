#include "platform/widgets/QtServices.h"

#include "platform/Beeper.h"
#include "platform/ClipboardService.h"
#include "platform/DesktopService.h"
#include "platform/FileDialogService.h"
#include "platform/HelpViewer.h"
#include "platform/MessageBoxService.h"

#include <QApplication>

namespace {

class QtBeeper final : public Beeper
{
public:
    void beep() override { QApplication::beep(); }
};

} // namespace

namespace QtServices {

Beeper &beeper()
{
    static QtBeeper service;
    return service;
}

void installAll()
{
    MessageBoxService::install(&messageBox());
    ClipboardService::install(&clipboard());
    DesktopService::install(&desktop());
    FileDialogService::install(&fileDialog());
    Beeper::install(&beeper());
    HelpViewer::install(&helpViewer());
}

} // namespace QtServices
