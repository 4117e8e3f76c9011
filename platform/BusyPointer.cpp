/*
 * Hands out the installed pointer service, or one that does nothing.
 */
#include "platform/BusyPointer.h"

namespace {

class UnchangedPointer final : public BusyPointerService
{
public:
    void show() override { }
    void restore() override { }
};

BusyPointerService *installedService = nullptr;

} // namespace

BusyPointerService &BusyPointerService::current()
{
    static UnchangedPointer unchanged;
    return installedService ? *installedService : unchanged;
}

void BusyPointerService::install(BusyPointerService *service)
{
    // Change the service only while no BusyPointer lives: its show and restore each look up the
    // current one.
    installedService = service;
}
