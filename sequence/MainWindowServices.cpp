/*
 * Holds the one installed main window pointer and falls back to a static do-nothing instance,
 * whose fields keep their values between calls.
 */
#include "sequence/MainWindowServices.h"

namespace {

MainWindowServices *installedServices = nullptr;

} // namespace

MainWindowServices &MainWindowServices::current()
{
    static NullMainWindowServices nullServices;
    return installedServices ? *installedServices : nullServices;
}

void MainWindowServices::install(MainWindowServices *services)
{
    installedServices = services;
}
