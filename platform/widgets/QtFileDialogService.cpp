/*
 * Asks the user for one file to open or to save under, in a modal dialog over the active window.
 * The two public methods differ only in how they set up the dialog; run() then applies filters and
 * a suggested name, shows it and reads the choice.
 */
#include "platform/widgets/QtServices.h"

#include "platform/FileDialogService.h"

#include <QApplication>
#include <QFileDialog>
#include <algorithm>

namespace {

class QtFileDialogService final : public FileDialogService
{
public:
    FileDialogChoice getOpenFileName(const FileDialogRequest &request) override
    {
        QFileDialog dialog(QApplication::activeWindow(), request.title, request.folder);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        return run(dialog, request);
    }

    FileDialogChoice getSaveFileName(const FileDialogRequest &request) override
    {
        QFileDialog dialog(QApplication::activeWindow(), request.title, request.folder);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The option is phrased the other way round from the request, hence the negation.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
        return run(dialog, request);
    }

private:
    static FileDialogChoice run(QFileDialog &dialog, const FileDialogRequest &request)
    {
        if (!request.filters.isEmpty()) {
            dialog.setNameFilters(request.filters);
            dialog.selectNameFilter(request.filters.value(request.filterIndex));
        }
        if (!request.fileName.isEmpty())
            dialog.selectFile(request.fileName);
        // Cancelling gives a default-constructed choice.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        // The index counts from 0. A filter not found in the list, as when the request has none,
        // gives -1, which is raised to 0.
        return { dialog.selectedFiles().constFirst(),
            std::max(0, static_cast<int>(request.filters.indexOf(dialog.selectedNameFilter()))) };
    }
};

} // namespace

namespace QtServices {

FileDialogService &fileDialog()
{
    static QtFileDialogService service;
    return service;
}

} // namespace QtServices
