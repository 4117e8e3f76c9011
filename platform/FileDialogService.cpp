/*
 * Holds the installed file dialogs behind one static pointer; current() reads it at each call, so
 * an install or a reset takes effect from the next call on, and null selects dialogs that return
 * an empty path.
 */
#include "platform/FileDialogService.h"

namespace {

// Without a desktop to ask, every dialog is cancelled.
class NoFileDialog final : public FileDialogService
{
public:
    FileDialogChoice getOpenFileName(const FileDialogRequest &) override { return {}; }
    FileDialogChoice getSaveFileName(const FileDialogRequest &) override { return {}; }
};

FileDialogService *installedService = nullptr;

} // namespace

FileDialogService &FileDialogService::current()
{
    static NoFileDialog noDialog;
    return installedService ? *installedService : noDialog;
}

void FileDialogService::install(FileDialogService *service)
{
    installedService = service;
}
