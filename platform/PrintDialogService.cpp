/*
 * Keeps the pointer to the printer dialog in use; while it is null, a static dialog returns no
 * choice, which callers have to take as a cancel.
 */
#include "platform/PrintDialogService.h"

namespace {

// Without a desktop to ask, nothing is printed.
class NoPrintDialog final : public PrintDialogService
{
public:
    std::optional<PrintDialogChoice> showPrinter(int32_t) override { return std::nullopt; }
};

PrintDialogService *installedService = nullptr;

} // namespace

PrintDialogService &PrintDialogService::current()
{
    static NoPrintDialog noDialog;
    return installedService ? *installedService : noDialog;
}

void PrintDialogService::install(PrintDialogService *service)
{
    installedService = service;
}
