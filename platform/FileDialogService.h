#pragma once

#include <QString>
#include <QStringList>

struct FileDialogRequest
{
    QString title;
    // The folder shown first; empty for the dialog's own choice.
    QString folder;
    // The file name (or path) filled in when the dialog comes up; empty for none.
    QString fileName;
    // Qt filter syntax, one entry per item, e.g. "Tessaline Project Files (*.ptp)".
    QStringList filters;
    // The entry selected when the dialog comes up.
    int filterIndex = 0;
    // Save dialogs: the dialog itself asks before a chosen file that exists is used. Callers
    // that write other files than the one chosen switch it off and ask themselves.
    bool confirmOverwrite = true;
};

struct FileDialogChoice
{
    // The chosen path; empty when the user cancelled.
    QString path;
    // The filter entry selected when the user chose.
    int filterIndex = 0;

    bool cancelled() const { return path.isEmpty(); }
};

// The common file dialogs. The program installs the QFileDialog implementation
// (platform/widgets/QtServices.h), owned by the active window; tests install a scripted fake;
// until one is installed every dialog answers as cancelled. GUI thread only.
class FileDialogService
{
public:
    virtual ~FileDialogService() = default;

    // An existing file to read.
    virtual FileDialogChoice getOpenFileName(const FileDialogRequest &request) = 0;
    // A file to write; it need not exist.
    virtual FileDialogChoice getSaveFileName(const FileDialogRequest &request) = 0;

    static FileDialogService &current();
    // Non-owning; nullptr restores the dialogs that are always cancelled.
    static void install(FileDialogService *service);
};
