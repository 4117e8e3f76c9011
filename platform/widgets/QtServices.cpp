/*
 * Makes the Qt implementations the services in use, and holds the two smallest, the beep and the
 * busy pointer. Each accessor keeps its service in a function-local static, made on the first
 * call, so the pointers installed stay valid while the program runs.
 */
#include "platform/widgets/QtServices.h"

#include "platform/Beeper.h"
#include "platform/BusyPointer.h"
#include "platform/ClipboardService.h"
#include "platform/ColorPickerService.h"
#include "platform/DesktopService.h"
#include "platform/FileDialogService.h"
#include "platform/HelpViewer.h"
#include "platform/MessageBoxService.h"
#include "platform/PrintDialogService.h"

#include <QApplication>
#include <QCursor>

namespace {

class QtBeeper final : public Beeper
{
public:
    void beep() override { QApplication::beep(); }
};

class QtBusyPointer final : public BusyPointerService
{
public:
    // Qt keeps override cursors on a stack, so each show() needs its own restore(); after two
    // calls, one restore() still leaves the wait cursor.
    void show() override { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    void restore() override { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

namespace QtServices {

Beeper &beeper()
{
    static QtBeeper service;
    return service;
}

BusyPointerService &busyPointer()
{
    static QtBusyPointer service;
    return service;
}

void installAll()
{
    MessageBoxService::install(&messageBox());
    ClipboardService::install(&clipboard());
    DesktopService::install(&desktop());
    FileDialogService::install(&fileDialog());
    ColorPickerService::install(&colorPicker());
    PrintDialogService::install(&printDialog());
    Beeper::install(&beeper());
    HelpViewer::install(&helpViewer());
    BusyPointerService::install(&busyPointer());
}

} // namespace QtServices
