#pragma once

#include <QSizeF>
#include <QString>
#include <cstdint>
#include <optional>

// The flags of the printer dialog as the printouts pass them in and read them back.
namespace PrintDialogFlags {
// In: the dialog comes up with "print the selection" chosen. Out: the user chose it.
constexpr int32_t selection = 1;
// The selection cannot be chosen.
constexpr int32_t noSelection = 4;
// No range of pages can be chosen.
constexpr int32_t noPageNumbers = 8;
// Windows hides its print-to-file box; here printing into a PDF file always stays on offer, as
// on many desktops it is the only printer there is.
constexpr int32_t hidePrintToFile = 256;
} // namespace PrintDialogFlags

// What the user chose in the printer dialog: where the pages go and how.
struct PrintDialogChoice
{
    // The printer; empty when the pages go into outputFile.
    QString printerName;
    // A PDF file to print into; empty when printing on printerName.
    QString outputFile;
    // The paper in millimetres; empty for the printer's own.
    QSizeF paperSize;
    int16_t orientation = 1; // 1 portrait, 2 landscape
    int16_t colorMode = 2; // 1 monochrome, 2 colour
    int32_t flags = 0; // PrintDialogFlags::selection when the selection is to be printed
    int16_t copies = 1; // the program prints each copy itself
};

// The printer dialog. The program installs the QPrintDialog implementation
// (platform/widgets/QtServices.h), which starts each time with the choices of the last; tests
// install a scripted fake; until one is installed every dialog answers as cancelled. GUI thread
// only.
class PrintDialogService
{
public:
    virtual ~PrintDialogService() = default;

    // Shows the dialog with PrintDialogFlags; nothing when the user cancelled.
    virtual std::optional<PrintDialogChoice> showPrinter(int32_t flags) = 0;

    static PrintDialogService &current();
    // Non-owning; nullptr restores the dialog that is always cancelled.
    static void install(PrintDialogService *service);
};
